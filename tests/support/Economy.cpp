#include "support/Economy.h"

#include "app/tables/Strengthen.h"
#include "app/tables/dataBoss.h"
#include "app/tables/datas/CoinsConf.h"
#include "app/tables/datas/EquimentUpConf.h"
#include "app/tables/datas/GameList.h"
#include "app/tables/datas/LeaveChild.h"
#include "app/tables/datas/LevelInfoList.h"
#include "app/tables/datas/LevelLeave.h"
#include "app/tables/datas/PEquip.h"
#include "app/tables/datas/PropConf.h"
#include "app/tables/datas/ShopConf.h"
#include "app/tables/datas/TaskConf.h"

#include <algorithm>
#include <map>
#include <random>

namespace {

constexpr int STAR_POINTS[3] = {1, 5, 20};
constexpr std::array<int, 4> SLOT_KINDS = {KIND_BODY, KIND_ARMOR, KIND_WINGMAN, KIND_WEAPON};
// The dearest coin good a player plans an advance line around; dearer ones are bought only when the
// coins happen to be there.
constexpr int PLANNED_COINS = 50000;
// The free first draw of the lottery.
constexpr int FIRST_DRAW = 4;

bool isElite(int level) {
    for (int l : {8, 15, 18, 25, 28, 35, 38, 45, 48})
        if (l == level) return true;
    return false;
}
bool isBossClass(int level) {
    for (int l : {4, 11, 21, 31, 41, 51})
        if (l == level) return true;
    return false;
}

// Star points of a level when every star that falls is picked up: the pickups' quotas and the boss's
// own burst.
int starPointsOf(int level) {
    int points = 0;
    const LevelDropQuota& quota = LevelLeave.at(level);
    for (int kind = 1; kind <= 3; ++kind) {
        const int row = quota.prop(kind);
        if (row >= 1 && row <= int(LeaveChild.size()))
            points += LeaveChild[std::size_t(row - 1)].num * STAR_POINTS[kind - 1];
    }
    const LevelWaves& waves = GameList.at(level);
    if (!waves.waves.empty() && !waves.waves.back().entries.empty()) {
        const int enemy = waves.waves.back().entries.front().enemyID;
        if (enemy > 100000)
            for (int kind = 1; kind <= 3; ++kind)
                points += dataBoss::dataRewardData(enemy, kind) * STAR_POINTS[kind - 1];
    }
    return points;
}

struct Owned {
    int uid = 0;
    int id = 0;
    int level = 1;
    int experience = 0; // inside the current level
};

struct Player {
    const EconomyOptions& opt;
    std::mt19937 rng;
    std::int64_t coins = 5000, diamonds = 100;
    std::int64_t experience = 5000; // the resource every new player owns, not yet fed
    std::map<int, int> materials;
    std::vector<Owned> items;
    std::array<int, 4> slot{1, 2, 3, 4}; // uids of the equipped items, in SLOT_KINDS order
    int nextUid = 1;
    std::map<int, int> stars; // best stars per won level
    std::map<int, int> winsToday;
    int strengthensToday = 0, advancesToday = 0;
    int chain3 = 201;
    LevelEconomy* current = nullptr; // the level being approached
    EconomyRun run;

    explicit Player(const EconomyOptions& o) : opt(o), rng(o.seed) {
        for (int id : {1, 28, 19, 10})
            add(id);
        add(FIRST_DRAW);
    }

    int add(int id) {
        items.push_back({nextUid, id, PEquip.at(id).minLevel, 0});
        return nextUid++;
    }
    Owned* find(int uid) {
        for (Owned& o : items)
            if (o.uid == uid) return &o;
        return nullptr;
    }
    void remove(int uid) {
        items.erase(
            std::remove_if(items.begin(), items.end(), [uid](const Owned& o) { return o.uid == uid; }),
            items.end());
    }
    static const EquipmentRow& row(const Owned& o) { return PEquip.at(o.id); }
    static double attack(const Owned& o) { return row(o).attackAt(o.level); }
    Owned& equipped(int s) { return *find(slot[std::size_t(s)]); }
    bool isEquipped(int uid) const { return std::find(slot.begin(), slot.end(), uid) != slot.end(); }

    double power() {
        double p = 0;
        for (int s = 0; s < 4; ++s)
            p += attack(equipped(s)) * (SLOT_KINDS[std::size_t(s)] == KIND_ARMOR ? 0.25 : 5);
        return p;
    }

    void earnCoins(std::int64_t c) {
        coins += c;
        if (current) current->coinsEarned += c;
    }
    void spendCoins(std::int64_t c) {
        coins -= c;
        if (current) current->coinsSpent += c;
    }
    void earnDiamonds(std::int64_t d) {
        diamonds += d;
        run.diamondsEarned += d;
    }

    // Coins on hand, changing diamonds into coins first when the player spends them.
    bool afford(std::int64_t price) {
        if (coins >= price) return true;
        if (!opt.spendDiamonds) return false;
        const CoinsPack& pack = CoinsConf.back();
        while (coins < price && diamonds >= pack.diamond) {
            diamonds -= pack.diamond;
            run.diamondsSpent += pack.diamond;
            earnCoins(pack.coins);
        }
        return coins >= price;
    }

    // One whole level of strengthening for an item, when experience and coins allow.
    bool strengthenOnce(Owned& o) {
        const EquipmentRow& r = row(o);
        if (o.level >= r.maxLevel) return false;
        const int whole = strengthen::need(r, o.level);
        const int need = whole - o.experience;
        const Coins c = Coins::share(strengthen::price(r, o.level), need, whole);
        if (experience < need || !afford(c.charge())) return false;
        experience -= need;
        if (current) current->experienceSpent += need;
        spendCoins(c.charge());
        o.experience = 0;
        ++o.level;
        ++strengthensToday;
        return true;
    }

    // A spare item of an id in the depot (not equipped, none of `keep`), or 0.
    int spareOf(int id, const std::vector<int>& keep) const {
        for (const Owned& o : items)
            if (o.id == id && !isEquipped(o.uid) && std::find(keep.begin(), keep.end(), o.uid) == keep.end())
                return o.uid;
        return 0;
    }

    // Finds or makes a spare item of an id, leaving the items of `keep` alone: from the depot, from the
    // shop for coins, or by advancing a spare of the step before it. Depth bounds the work.
    int obtainSpare(int id, std::vector<int> keep, int depth) {
        if (int uid = spareOf(id, keep)) return uid;
        for (const auto& [n, good] : ShopConf)
            if (good.goodsID == id + 30 && good.coins > 0 && afford(good.coins)) {
                spendCoins(good.coins);
                return add(id);
            }
        if (depth == 0) return 0;
        for (const auto& [from, up] : EquimentUpConf)
            if (up.afterID == id && up.id != id) {
                int base = spareOf(from, keep);
                if (!base) base = obtainSpare(from, keep, depth - 1);
                if (!base) return 0;
                while (strengthenOnce(*find(base))) {
                }
                keep.push_back(base);
                if (!advance(base, keep, depth - 1)) return 0;
                return base;
            }
        return 0;
    }

    // Advances an item at the top of its band when the spare, the materials and the coins are there.
    bool advance(int uid, std::vector<int> keep, int depth) {
        const auto up = EquimentUpConf.find(find(uid)->id);
        if (up == EquimentUpConf.end() || up->second.afterID == up->second.id) return false;
        const EquipmentUpRow& u = up->second;
        if (find(uid)->level < u.level) return false;
        for (int m : {u.material2, u.material3, u.material4})
            if (materials[m] < 1) return false;
        if (!afford(u.coins)) return false;
        keep.push_back(uid);
        const int spare = obtainSpare(u.material1, keep, depth);
        if (!spare || !afford(u.coins)) return false;
        for (int m : {u.material2, u.material3, u.material4})
            if (materials[m] < 1) return false; // the spare's own advance used them
        for (int m : {u.material2, u.material3, u.material4})
            --materials[m];
        spendCoins(u.coins);
        *find(uid) = {uid, u.afterID, PEquip.at(u.afterID).minLevel, 0};
        remove(spare);
        ++advancesToday;
        return true;
    }

    // Each slot holds the strongest item of its kind.
    void equipBest() {
        for (int s = 0; s < 4; ++s) {
            const int kind = SLOT_KINDS[std::size_t(s)];
            for (const Owned& o : items)
                if (row(o).kind == kind && !isEquipped(o.uid) && attack(o) > attack(equipped(s)))
                    slot[std::size_t(s)] = o.uid;
        }
    }

    // Whether a spare of an id can be had by buying and advancing, without waiting for a drop.
    bool buyable(int id) const {
        for (const auto& [n, good] : ShopConf)
            if (good.goodsID == id + 30 && good.coins > 0 &&
                (good.coins <= PLANNED_COINS || opt.spendDiamonds))
                return true;
        for (const auto& [from, up] : EquimentUpConf)
            if (up.afterID == id && up.id != id) return buyable(from);
        return false;
    }

    // The attack at the top of the last step that an item's line can be advanced to.
    double ceiling(const Owned& o) const {
        int id = o.id;
        for (;;) {
            const auto up = EquimentUpConf.find(id);
            if (up == EquimentUpConf.end() || up->second.afterID == id) break;
            if (!buyable(id) && !spareOf(id, {o.uid})) break;
            id = up->second.afterID;
        }
        const EquipmentRow& r = PEquip.at(id);
        return r.attackAt(r.maxLevel);
    }

    // The item of a kind the player works towards: the highest ceiling, then the strongest now.
    int workingItem(int s) {
        const int kind = SLOT_KINDS[std::size_t(s)];
        const Owned* best = &equipped(s);
        double bestCeiling = ceiling(*best);
        for (const Owned& o : items) {
            if (row(o).kind != kind) continue;
            const double c = ceiling(o);
            if (c > bestCeiling || (c == bestCeiling && attack(o) > attack(*best))) {
                best = &o;
                bestCeiling = c;
            }
        }
        return best->uid;
    }

    // Spends what the player holds on the plane: advances first, then one level at a time on the slot
    // that lags most, the attack slots before the armor on a tie.
    void improve() {
        equipBest();
        for (bool again = true; again;) {
            again = false;
            // The equipped items and the ones worked towards, weapon, wingman, body, armor on a tie.
            std::vector<int> order;
            for (int s : {3, 2, 0, 1}) {
                const int w = workingItem(s);
                if (w != slot[std::size_t(s)]) {
                    std::vector<int> keep(slot.begin(), slot.end());
                    if (advance(w, keep, 2)) again = true;
                }
                if (advance(slot[std::size_t(s)], {}, 2)) again = true;
                equipBest();
                order.push_back(slot[std::size_t(s)]);
                if (workingItem(s) != slot[std::size_t(s)]) order.push_back(workingItem(s));
            }
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                const Owned &x = *find(a), &y = *find(b);
                return x.level - row(x).minLevel < y.level - row(y).minLevel;
            });
            for (int uid : order)
                if (strengthenOnce(*find(uid))) {
                    again = true;
                    break;
                }
        }
        claimChainThree();
    }

    void claimChainThree() {
        int top = 0;
        for (const Owned& o : items)
            top = std::max(top, o.level);
        while (Task3Conf.count(chain3) && Task3Conf.at(chain3).level < top) {
            earnCoins(Task3Conf.at(chain3).coins);
            earnDiamonds(Task3Conf.at(chain3).diamond);
            ++chain3;
        }
    }

    // The win screen's settlement of a three-star win, and the tasks it completes.
    void win(const LevelInfo& info, int& energy, std::array<int, 3>& battleWins) {
        const bool first = !stars.count(info.id);
        std::vector<int> won;
        std::uniform_real_distribution<double> u(0, 1);
        for (const LevelProp& p : info.prop)
            if (p.propProbability > u(rng)) won.push_back(p.propID);
        std::stable_partition(won.begin(), won.end(), [](int id) { return id > 30; });
        won.resize(std::min<std::size_t>(won.size(), std::size_t(info.leaveLimit)));
        for (int id : won) {
            if (id <= 15) {
                ++materials[id];
            } else if (id <= 30) {
                const int x = PropConf.at(id).experience.value_or(0);
                experience += x;
                if (current) current->experienceEarned += x;
            } else if (spares(id - 30) < 2) {
                add(id - 30);
            } else {
                // Beyond two spares of an id the player feeds the item away.
                const int x = PEquip.at(id - 30).experience;
                experience += x;
                if (current) current->experienceEarned += x;
            }
        }
        if (first) {
            earnCoins(starPointsOf(info.id)); // three stars pay the first time only
            earnCoins(Task1Conf.at(info.id).coins);
            earnDiamonds(Task2Conf.at(100 + info.id).diamond);
        }
        stars[info.id] = 3;
        energy -= info.engine;
        if (current) current->energy += info.engine;
        run.energy += info.engine;
        ++winsToday[info.id];
        // Daily battle tasks, paid in energy once their count is reached.
        const int cls = isElite(info.id) ? 1 : isBossClass(info.id) ? 2 : 0;
        const ChallengeTaskRow& task = Task5Conf.at(601 + cls);
        if (++battleWins[std::size_t(cls)] == task.num) energy += task.energy;
    }

    int spares(int id) const {
        int n = 0;
        for (const Owned& o : items)
            n += o.id == id && !isEquipped(o.uid);
        return n;
    }

    void dailyTasks() {
        // Three small feeds a day complete the strengthen tasks while any item owned can grow.
        for (const Owned& o : items)
            if (o.level < row(o).maxLevel && experience > 0) strengthensToday = std::max(strengthensToday, 3);
        for (const auto& [id, t] : Task4Conf) {
            const int done = id <= 502 ? strengthensToday : id <= 504 ? advancesToday : 0;
            if (done >= t.num) {
                earnCoins(t.coins);
                earnDiamonds(t.diamond);
            }
        }
    }

    void play() {
        const int count = int(LevelInfoList.size());
        run.levels.resize(std::size_t(count));
        for (int l = 1; l <= count; ++l) {
            run.levels[std::size_t(l - 1)].level = l;
            run.levels[std::size_t(l - 1)].asked = LevelInfoList[std::size_t(l - 1)].enemyPower;
        }
        int next = 1;
        current = &run.levels[0];
        bool arrived = false;
        int energy = 100 - ENERGY_PER_DAY; // the first day starts with a full bar
        int day = 0;
        for (; day < opt.maxDays && next <= count; ++day) {
            energy += ENERGY_PER_DAY;
            winsToday.clear();
            strengthensToday = advancesToday = 0;
            std::array<int, 3> battleWins{};
            for (;;) {
                improve();
                const LevelInfo& info = LevelInfoList[std::size_t(next - 1)];
                if (!arrived) {
                    current->reachable = power();
                    arrived = true;
                }
                int starsHeld = 0;
                for (const auto& [l, s] : stars)
                    starsHeld += s;
                if (power() >= info.enemyPower && starsHeld >= info.condition) {
                    if (energy < info.engine || winsToday[next] >= info.timeLimit) break;
                    recordPlane(*current);
                    win(info, energy, battleWins);
                    current->won = true;
                    current->day = day + 1;
                    if (++next > count) break;
                    current = &run.levels[std::size_t(next - 1)];
                    arrived = false;
                    continue;
                }
                const int replay = replayLevel(next);
                if (replay < 1) break;
                const LevelInfo& again = LevelInfoList[std::size_t(replay - 1)];
                if (energy < again.engine) break;
                win(again, energy, battleWins);
                ++current->replays;
            }
            dailyTasks();
            energy = std::min(energy, 100); // what is left waits in the bar overnight
        }
        if (next <= count) recordPlane(*current);
        run.finished = next > count;
        run.days = day;
        run.experienceUnused = experience;
    }

    // The drops that hold up the plane: the advance materials of the next advance of the items worked
    // on and of the advance that would make its spare, the spare itself when it can only drop, and any
    // equipment the player lacks whose top is above what the slot's line can reach.
    std::vector<int> wantedDrops() {
        std::vector<int> out;
        auto need = [&](int id) {
            const auto up = EquimentUpConf.find(id);
            if (up == EquimentUpConf.end() || up->second.afterID == id) return;
            for (int m : {up->second.material2, up->second.material3, up->second.material4})
                if (materials[m] < 2) out.push_back(m);
        };
        for (int s = 0; s < 4; ++s) {
            const Owned& o = *find(workingItem(s));
            const double top = ceiling(o);
            for (const auto& [id, r] : PEquip)
                if (r.kind == row(o).kind && r.attackAt(r.maxLevel) > top && !owns(id))
                    out.push_back(id + 30);
            if (o.level < row(o).maxLevel) continue;
            need(o.id);
            for (const auto& [from, up] : EquimentUpConf)
                if (up.afterID == o.id && up.id != o.id) need(from);
            const auto up = EquimentUpConf.find(o.id);
            if (up != EquimentUpConf.end() && up->second.afterID != o.id && !buyable(o.id) &&
                !spareOf(o.id, {o.uid}))
                out.push_back(o.id + 30);
        }
        return out;
    }

    bool owns(int id) const {
        return std::any_of(items.begin(), items.end(), [id](const Owned& o) { return o.id == id; });
    }

    // A replay: the highest won level with wins left today that drops something wanted, else the highest
    // won level with wins left.
    int replayLevel(int next) {
        const std::vector<int> wanted = wantedDrops();
        int fallback = 0;
        for (int l = next - 1; l >= 1; --l) {
            const LevelInfo& info = LevelInfoList[std::size_t(l - 1)];
            if (winsToday[l] >= info.timeLimit) continue;
            if (!fallback) fallback = l;
            for (const LevelProp& p : info.prop)
                if (std::find(wanted.begin(), wanted.end(), p.propID) != wanted.end()) return l;
        }
        return fallback;
    }

    void recordPlane(LevelEconomy& e) {
        for (int s = 0; s < 4; ++s)
            e.plane[std::size_t(s)] = {equipped(s).id, equipped(s).level};
    }
};

} // namespace

EconomyRun simulateEconomy(const EconomyOptions& options) {
    Player p(options);
    p.play();
    return p.run;
}
