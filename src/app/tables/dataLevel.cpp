/*
 * Looks up levels, drop quotas and coin packs, and builds the bonus-wave table. Tables keyed by id
 * go through one find template; the lists turn a number counted from 1 into an index after a range
 * test, and a miss in either gives nullopt. Bonus waves are put together in code from points and
 * times on the first request, and later requests share that table.
 */
#include "dataLevel.h"
#include "datas/Enemys.h"

namespace dataLevel {

namespace {

using Bonus = std::vector<BonusSpawn>;

// Each point of `points` at each of `times`.
Bonus spawns(int enemyID, std::initializer_list<int> points, std::initializer_list<int> times) {
    // The result is grouped by point, not sorted by time: points {9, 10} with times {60, 72} give
    // 9/60, 9/72, 10/60, 10/72.
    Bonus out;
    for (int p : points)
        for (int t : times)
            out.push_back({enemyID, p, t});
    return out;
}

// Sets only probability2 and the waves; the other two probabilities keep the defaults of
// SpecialWave.
SpecialWave record(double probability2, std::vector<Bonus> waves) {
    SpecialWave s;
    s.probability2 = probability2;
    s.wave = std::move(waves);
    return s;
}

std::map<int, SpecialWave> buildSpecialWaves() {
    std::map<int, SpecialWave> table;
    const Bonus topA = spawns(BONUS_DIVER, {9, 10, 11, 12}, {60, 72});
    const Bonus topB = spawns(BONUS_DIVER, {11, 12, 13, 14}, {60, 72});
    const Bonus left = spawns(BONUS_LEFT, {8, 7, 6}, {60, 72, 84});
    // A wave may be listed more than once, as topB is here; each place holds its own copy.
    table[1] = record(0.5, {topA, topB, left, topB});
    table[2] = record(0.5, {left, left, topB, left});

    // Later bonus waves: stronger carriers, and from the middle of the game a treasure ship.
    auto carriers = [](int diver, int fromLeft, int fromRight, bool treasure) {
        // These three waves hold 8, 9 and 9 spawns; treasure adds a fourth wave with a single
        // spawn at point 12.
        std::vector<Bonus> waves = {spawns(diver, {10, 11, 12, 13}, {60, 72}),
                                    spawns(fromLeft, {8, 7, 6}, {60, 72, 84}),
                                    spawns(fromRight, {17, 18, 19}, {60, 72, 84})};
        if (treasure) waves.push_back(spawns(BONUS_TREASURE, {12}, {60}));
        return waves;
    };
    table[6] = record(0.3, carriers(BONUS_DIVER, BONUS_LEFT, BONUS_RIGHT, false));
    table[13] = record(0.3, carriers(BONUS_DIVER_MID, BONUS_LEFT_MID, BONUS_RIGHT_MID, false));
    table[22] = record(0.3, carriers(BONUS_DIVER_MID, BONUS_LEFT_MID, BONUS_RIGHT_MID, true));
    table[30] = record(0.3, carriers(BONUS_DIVER_MID, BONUS_LEFT_MID, BONUS_RIGHT_MID, true));
    table[39] = record(0.3, carriers(BONUS_DIVER_STRONG, BONUS_LEFT_STRONG, BONUS_RIGHT_STRONG, true));
    table[46] = record(0.3, carriers(BONUS_DIVER_STRONG, BONUS_LEFT_STRONG, BONUS_RIGHT_STRONG, true));
    return table;
}

template <class Map> std::optional<typename Map::mapped_type> find(const Map& table, int id) {
    auto it = table.find(id);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

} // namespace

const std::map<int, LevelWaves>& level = GameList;

const std::map<int, SpecialWave>& specialWaves() {
    // Built once, on the first call, and kept until the program ends, so the returned reference
    // stays valid for callers.
    static const std::map<int, SpecialWave> table = buildSpecialWaves();
    return table;
}

std::optional<LevelWaves> getLevel(int id) {
    return find(GameList, id);
}

int getLevelCnt() {
    return static_cast<int>(LevelInfoList.size());
}

std::optional<LevelInfo> getLevelInfo(int id) {
    // An id is the position in LevelInfoList counted from 1, so taking an entry out of the middle
    // would renumber all the levels after it.
    if (id < 1 || id > getLevelCnt()) return std::nullopt;
    return LevelInfoList[static_cast<std::size_t>(id - 1)];
}

std::optional<LevelDropQuota> getLevelLeave(int id) {
    return find(LevelLeave, id);
}

std::optional<DropQuota> getLeaveChild(int row) {
    // The last valid row equals the list size; with an empty list every row gives nullopt.
    if (row < 1 || row > static_cast<int>(LeaveChild.size())) return std::nullopt;
    return LeaveChild[static_cast<std::size_t>(row - 1)];
}

std::optional<SpecialWave> getSpecialWave(int id) {
    return find(specialWaves(), id);
}

std::vector<CoinsPack> getCoinsConf() {
    return CoinsConf;
}

} // namespace dataLevel
