// The load step and the global save functions of the player record.
#include "Trade.h"
#include "UserRecordJson.h"
#include "UserRecordStore.h"
#include "configofgame.h"
#include "dataProp.h"
#include "dataUser.h"
#include "engine/Services.h"

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

bool g_loaded = false;
bool g_loading = false;

engine::Services& sv() {
    return engine::services();
}

std::string newUuid() {
    return sv().uuid->generate();
}

EquipmentItem startingItem(int equipmentId, double attack) {
    EquipmentItem item;
    item.uuid = newUuid();
    item.id = equipmentId;
    item.level = 1;
    item.experience = 0;
    item.attack = attack;
    item.tag = 1;
    return item;
}

UserData makeTemplate() {
    UserData d;
    d.prop.body = startingItem(1, 240);
    d.prop.armor = startingItem(28, 1600);
    d.prop.wingman = startingItem(19, 240);
    d.prop.weapon = startingItem(10, 240);
    return d;
}

// The changes of a first run over the template, except the saves.
void applyFirstRunValues(UserData& d) {
    d.diamond = 100;
    d.coins = 5000;
    const std::string uuid = newUuid();
    d.depot.resource[uuid] = DepotItem{uuid, 24};
    d.boomNum = 3;
    d.protectNum = 3;
}

// The desktop builds keep no reliable first-run flag (settings may be deleted beside the save), so they
// go by the save file alone; the phones go by "FirstIn".
bool decidesFirstRunByFile(engine::TargetPlatform p) {
    return p == engine::TargetPlatform::Linux || p == engine::TargetPlatform::Mac;
}

// A free name beside the save file for a damaged copy: data5.dat.damaged-1, -2, ...
std::string asideName(const std::string& path, const char* why) {
    for (int n = 1;; ++n) {
        std::string candidate = path + "." + why + "-" + std::to_string(n);
        std::error_code ec;
        if (!std::filesystem::exists(candidate, ec)) return candidate;
    }
}

void setAside(const std::string& path, const char* why, bool move) {
    const std::string target = asideName(path, why);
    std::error_code ec;
    if (move)
        std::filesystem::rename(path, target, ec);
    else
        std::filesystem::copy_file(path, target, ec);
    if (ec)
        std::printf("save file: could not keep a copy as %s: %s\n", target.c_str(), ec.message().c_str());
    else
        std::printf("save file: the original is kept as %s\n", target.c_str());
}

// A later run without a usable file: the template with the first-run values; the currencies the
// settings still hold win, since the settings are where they live.
void startAnew(UserData& d) {
    applyFirstRunValues(d);
    readData();
    writePlayerData2File();
}

} // namespace

namespace dataUser::detail {

UserData& record() {
    static UserData instance;
    return instance;
}

void ensureLoaded() {
    if (!g_loaded && !g_loading) dataUser::load();
}

} // namespace dataUser::detail

namespace dataUser {

std::string savePath() {
    return sv().files.writablePath() + SAVE_FILE_NAME;
}

void load() {
    g_loading = true;
    tradeJournal::reset();
    UserData& d = detail::record();
    d = makeTemplate();

    std::error_code ec;
    const bool fileExists = std::filesystem::exists(savePath(), ec);
    const bool firstIn = sv().settings->getBool(FIRST_IN_KEY, true);
    // A save file on disk always wins over a lost or reset "FirstIn".
    const bool firstRun = !fileExists && (decidesFirstRunByFile(sv().platform) || firstIn);

    if (firstRun) {
        sv().settings->setBool(FIRST_IN_KEY, false);
        sv().settings->flush();
        applyFirstRunValues(d);
        flushData();
        writePlayerData2File();
    } else {
        // A phone whose settings were lost still has its save: the flag follows the file.
        if (fileExists && firstIn) {
            sv().settings->setBool(FIRST_IN_KEY, false);
            sv().settings->flush();
        }
        readPlayerDataFromFile();
        std::printf("user_data.diamond=%d\n", d.diamond);
    }
    g_loading = false;
    g_loaded = true;
}

UserData& user_data() {
    detail::ensureLoaded();
    return detail::record();
}

} // namespace dataUser

bool readPlayerDataFromFile() {
    UserData& d = dataUser::detail::record();
    const std::string path = dataUser::savePath();
    auto text = engine::FileUtils::readFile(path);
    if (!text) {
        std::printf("save file: %s is missing; starting from a new record\n", path.c_str());
        startAnew(d);
        return false;
    }
    nlohmann::json saved = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (saved.is_discarded() || !saved.is_object()) {
        std::printf("save file: %s cannot be decoded; starting from a new record\n", path.c_str());
        setAside(path, "damaged", /*move=*/true);
        startAnew(d);
        return false;
    }
    std::vector<std::string> repairs;
    mergeUserData(saved, d, repairs);
    tradeJournal::recover(saved);
    readData();
    if (!repairs.empty()) {
        std::printf("save file: repaired %zu problem(s) in %s:\n", repairs.size(), path.c_str());
        for (const auto& line : repairs)
            std::printf("  %s\n", line.c_str());
        setAside(path, "repaired", /*move=*/false);
        writePlayerData2File();
    }
    return true;
}

bool writePlayerData2File() {
    const std::string path = dataUser::savePath();
    nlohmann::json doc = encodeUserData(dataUser::detail::record());
    tradeJournal::stamp(doc);
    const std::string text = doc.dump();
    std::string error;
    if (!engine::FileUtils::writeFileAtomic(path, text, &error)) {
        std::printf("save file: could not write %s (%s); the previous file is kept\n", path.c_str(),
                    error.c_str());
        return false;
    }
    return true;
}

void readData() {
    UserData& d = dataUser::detail::record();
    auto& settings = *sv().settings;
    bool missing = false;
    for (auto [key, field] :
         {std::pair{GAME_KEY.ENERGY_NUM, &d.energy}, std::pair{GAME_KEY.DIAMOND_NUM, &d.diamond},
          std::pair{GAME_KEY.COINS_NUM, &d.coins}}) {
        if (settings.has(key)) {
            *field = settings.getInt(key);
        } else {
            std::printf("settings: %s is missing; took %d from the save file\n", key, *field);
            missing = true;
        }
    }
    if (missing) saveData();
}

bool saveData() {
    const UserData& d = dataUser::detail::record();
    auto& settings = *sv().settings;
    settings.setInt(GAME_KEY.ENERGY_NUM, d.energy);
    settings.setInt(GAME_KEY.DIAMOND_NUM, d.diamond);
    settings.setInt(GAME_KEY.COINS_NUM, d.coins);
    // Any settings write also takes the last trade, whose values the record already holds.
    if (tradeJournal::seq() > 0) settings.setInt(tradeJournal::SETTINGS_KEY, tradeJournal::seq());
    return settings.flush();
}

void flushData() {
    saveData();
    readData();
}

void flushJson() {
    writePlayerData2File();
    readData();
}
