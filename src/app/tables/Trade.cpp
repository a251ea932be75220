// Why two writes can act as one: the currencies live in the user settings and the items in the save
// file, and each file is replaced atomically, but a crash can fall between the two. So the save file is
// written first and carries, besides the item, the settings values of the trade under a number that
// grows with every trade; the settings then take the values and the number. A crash before the save
// file's rename leaves both files as they were (the old state). A crash after it leaves a save file
// whose trade number is ahead of the settings': the next load writes the trade's values into the
// settings (the new state). Once the settings hold the number, the settings win as always.
#include "Trade.h"

#include "UserRecordStore.h"
#include "configofgame.h"
#include "dataUser.h"
#include "engine/Services.h"

#include "engine/Log.h"
#include <cstdio>
#include <set>

namespace {

struct Journal {
    int seq = 0;
    nlohmann::json settings = nlohmann::json::object();
};

Journal& journal() {
    static Journal j;
    return j;
}

engine::UserSettings& settings() {
    return *engine::services().settings;
}

void applyToSettings(const nlohmann::json& values) {
    for (const auto& [key, value] : values.items()) {
        if (value.is_boolean())
            settings().setBool(key, value.get<bool>());
        else if (value.is_number_integer())
            settings().setInt(key, value.get<int>());
    }
}

std::set<std::string> keysOf(const std::map<std::string, EquipmentItem>& m) {
    std::set<std::string> keys;
    for (const auto& [k, v] : m)
        keys.insert(k);
    return keys;
}
std::set<std::string> keysOf(const std::map<std::string, DepotItem>& m) {
    std::set<std::string> keys;
    for (const auto& [k, v] : m)
        keys.insert(k);
    return keys;
}
template <class Map> void dropAdded(Map& m, const std::set<std::string>& before) {
    for (auto it = m.begin(); it != m.end();)
        it = before.count(it->first) ? std::next(it) : m.erase(it);
}

// What a trade may change. Items are only ever added by a grant, so putting the depot back means
// dropping what is new; the items that were there stay the same objects, as handed-out parts must.
struct Before {
    int energy, diamond, coins, boomNum, protectNum, depotCapacity;
    TaskState task;
    std::set<std::string> equipment, resource, material;

    explicit Before(const UserData& u)
        : energy(u.energy), diamond(u.diamond), coins(u.coins), boomNum(u.boomNum), protectNum(u.protectNum),
          depotCapacity(u.depotCapacity), task(u.task), equipment(keysOf(u.depot.equipment)),
          resource(keysOf(u.depot.resource)), material(keysOf(u.depot.material)) {}

    void restore(UserData& u) const {
        u.energy = energy;
        u.diamond = diamond;
        u.coins = coins;
        u.boomNum = boomNum;
        u.protectNum = protectNum;
        u.depotCapacity = depotCapacity;
        u.task = task;
        dropAdded(u.depot.equipment, equipment);
        dropAdded(u.depot.resource, resource);
        dropAdded(u.depot.material, material);
    }
};

} // namespace

namespace tradeJournal {

void reset() {
    journal() = Journal{};
    journal().seq = settings().getInt(SETTINGS_KEY, 0);
}

int seq() {
    return journal().seq;
}

void stamp(nlohmann::json& saveFile) {
    if (journal().seq == 0) return;
    saveFile[FILE_FIELD] = {{"seq", journal().seq}, {"settings", journal().settings}};
}

void recover(const nlohmann::json& saveFile) {
    const int settingsSeq = settings().getInt(SETTINGS_KEY, 0);
    Journal found;
    auto it = saveFile.find(FILE_FIELD);
    if (it != saveFile.end() && it->is_object()) {
        auto s = it->find("seq");
        auto v = it->find("settings");
        if (s != it->end() && s->is_number_integer() && v != it->end() && v->is_object()) {
            found.seq = s->get<int>();
            found.settings = *v;
        }
    }
    if (found.seq > settingsSeq) {
        engine::logWarning("settings: trade %d reached the save file but not the settings; completing it",
                           found.seq);
        applyToSettings(found.settings);
        settings().setInt(SETTINGS_KEY, found.seq);
        settings().flush();
        journal() = found;
    } else {
        // A settings file ahead of the save file (an older save put back) keeps its own values.
        journal() = found;
        journal().seq = settingsSeq;
    }
}

} // namespace tradeJournal

namespace dataUser {

bool trade(const std::function<void(UserData&)>& change, const std::vector<TradeFlag>& flags) {
    UserData& u = user_data();
    const Before before(u);
    const Journal previous = journal();

    change(u);
    Journal next;
    next.seq = previous.seq + 1;
    next.settings = {
        {GAME_KEY.ENERGY_NUM, u.energy}, {GAME_KEY.DIAMOND_NUM, u.diamond}, {GAME_KEY.COINS_NUM, u.coins}};
    for (const TradeFlag& f : flags)
        next.settings[f.key] = f.value;
    journal() = next;

    // The commit point: once this rename is done the trade counts, whatever happens next.
    if (!writePlayerData2File()) {
        engine::logWarning("trade: the save file could not be written; nothing was granted or charged");
        before.restore(u);
        journal() = previous;
        return false;
    }
    applyToSettings(next.settings);
    // saveData writes the trade number with the currencies.
    if (!saveData())
        engine::logWarning("trade: the settings could not be written; the next start completes it");
    return true;
}

} // namespace dataUser
