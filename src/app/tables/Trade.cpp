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
#include "engine/Log.h"
#include "engine/Services.h"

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

template <class Map> void restoreMap(Map& now, const Map& before) {
    for (auto it = now.begin(); it != now.end();)
        it = before.count(it->first) ? std::next(it) : now.erase(it);
    for (const auto& [key, value] : before)
        now[key] = value;
}

// The record before a trade. Putting it back assigns into the same objects (the equipped items, the
// task state, the items still in the depot), so that the parts handed out before stay live.
struct Before {
    UserData copy;

    explicit Before(const UserData& u) : copy(u) {}

    void restore(UserData& u) const {
        u.energy = copy.energy;
        u.diamond = copy.diamond;
        u.coins = copy.coins;
        u.boomNum = copy.boomNum;
        u.protectNum = copy.protectNum;
        u.depotCapacity = copy.depotCapacity;
        u.isFirstPass = copy.isFirstPass;
        u.levels = copy.levels;
        u.daily = copy.daily;
        u.energyUpdate = copy.energyUpdate;
        u.task = copy.task;
        u.prop.body = copy.prop.body;
        u.prop.armor = copy.prop.armor;
        u.prop.wingman = copy.prop.wingman;
        u.prop.weapon = copy.prop.weapon;
        restoreMap(u.depot.equipment, copy.depot.equipment);
        restoreMap(u.depot.resource, copy.depot.resource);
        restoreMap(u.depot.material, copy.depot.material);
    }
};

} // namespace

namespace tradeJournal {

int nextSeq(int seq) {
    return seq >= 1 && seq < SEQ_SPAN ? seq + 1 : 1;
}

bool isLater(int a, int b) {
    if (a == 0) return false;
    if (b == 0) return true;
    const long long span = SEQ_SPAN;
    const long long d = ((static_cast<long long>(a) - b) % span + span) % span;
    return d > 0 && d < span / 2;
}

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
    if (isLater(found.seq, settingsSeq)) {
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

bool trade(const std::function<void(UserData&)>& change, const std::vector<TradeSetting>& extra) {
    UserData& u = user_data();
    const Before before(u);
    const Journal previous = journal();

    change(u);
    Journal next;
    next.seq = tradeJournal::nextSeq(previous.seq);
    next.settings = {
        {GAME_KEY.ENERGY_NUM, u.energy}, {GAME_KEY.DIAMOND_NUM, u.diamond}, {GAME_KEY.COINS_NUM, u.coins}};
    for (const TradeSetting& s : extra)
        std::visit([&](auto v) { next.settings[s.key] = v; }, s.value);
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
