// The load step and the global save functions of the player record.
#include "Trade.h"
#include "UserRecordJson.h"
#include "UserRecordRepair.h"
#include "UserRecordStore.h"
#include "configofgame.h"
#include "dataProp.h"
#include "dataUser.h"
#include "engine/BackgroundWrites.h"
#include "engine/JsonRead.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/UserSettings.h"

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

} // namespace

UserData dataUser::detail::makeTemplate() {
    UserData d;
    d.prop.body = startingItem(1, 240);
    d.prop.armor = startingItem(28, 1600);
    d.prop.wingman = startingItem(19, 240);
    d.prop.weapon = startingItem(10, 240);
    return d;
}

namespace {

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

// A free name beside the save file for a kept copy: data5.dat.damaged-1, -2, ...
std::string asideName(const std::string& path, const char* why) {
    for (int n = 1;; ++n) {
        std::string candidate = path + "." + why + "-" + std::to_string(n);
        std::error_code ec;
        if (!std::filesystem::exists(std::filesystem::symlink_status(candidate, ec))) return candidate;
    }
}

// What the save file read at start holds that this game does not know (a later version's fields, a
// tool's notes): written back with every save, so that playing on this version loses none of it.
nlohmann::json g_unknownKeys = nlohmann::json::object();

// Why the save file must not be written over in this run, or empty. Set when the file on disk could
// neither be read nor kept aside: writing the record would destroy it without a copy.
std::string g_keepOnDisk;

void refuseWrites(const std::string& why) {
    g_keepOnDisk = why;
    engine::logWarning("save file: %s; it stays as it is, and this run does not save over it", why.c_str());
}

// Moves a file that cannot be used out of the way; false when it had to stay.
bool moveAside(const std::string& path, const char* why) {
    const std::string target = asideName(path, why);
    std::error_code ec;
    std::filesystem::rename(path, target, ec);
    if (ec) {
        refuseWrites("could not keep it as " + target + " (" + ec.message() + ")");
        return false;
    }
    engine::logInfo("save file: the original is kept as %s", target.c_str());
    return true;
}

// Keeps a copy of the text read before a repair replaces it. The copy is written atomically, so that a
// full disk leaves no half copy; false when no copy could be made.
bool keepCopy(const std::string& path, const std::string& text, const char* why) {
    const std::string target = asideName(path, why);
    std::string error;
    if (!engine::FileUtils::writeFileAtomic(target, text, &error)) {
        refuseWrites("could not keep a copy as " + target + " (" + error + ")");
        return false;
    }
    engine::logInfo("save file: the original is kept as %s", target.c_str());
    return true;
}

// No save is anywhere near this size; a larger file is not read into memory at all.
constexpr std::size_t MAX_SAVE_BYTES = std::size_t{64} << 20;

// Keeps the settings file as it was before a repair of its currencies, beside it.
void keepSettingsCopy() {
    const auto* file = dynamic_cast<const engine::JsonUserSettings*>(sv().settings.get());
    if (!file) return;
    const engine::FileUtils::ReadResult read =
        engine::FileUtils::readFileWithin(file->path(), MAX_SAVE_BYTES);
    if (read.status != engine::FileUtils::ReadResult::Status::Ok) return;
    const std::string target = asideName(file->path(), "repaired");
    std::string error;
    if (engine::FileUtils::writeFileAtomic(target, read.text, &error))
        engine::logInfo("settings: the original is kept as %s", target.c_str());
    else
        engine::logWarning("settings: could not keep a copy as %s (%s)", target.c_str(), error.c_str());
}

// A later run without a usable file: the template with the first-run values; the currencies the
// settings still hold win, since the settings are where they live.
void startAnew(UserData& d) {
    applyFirstRunValues(d);
    readData();
    writePlayerData2File();
}

// The same for a file that is there but unusable: it is moved aside first, and stays unwritten when it
// cannot be moved.
void startAnewBeside(UserData& d, const std::string& path) {
    if (moveAside(path, "damaged")) {
        startAnew(d);
        return;
    }
    applyFirstRunValues(d);
    readData();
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

std::string unsavedReason() {
    return g_keepOnDisk;
}

void load() {
    g_loading = true;
    tradeJournal::reset();
    UserData& d = detail::record();
    d = detail::makeTemplate();

    g_keepOnDisk.clear();
    g_unknownKeys = nlohmann::json::object();
    // Beside the save, and beside the file it links to, where its saves write their temporaries.
    const std::string target = engine::FileUtils::followLinks(savePath());
    int removed = engine::FileUtils::removeStaleTemporaries(savePath());
    if (target != savePath()) removed += engine::FileUtils::removeStaleTemporaries(target);
    if (removed)
        engine::logInfo("save file: removed %d temporary file(s) left by interrupted saves", removed);
    // Only a file that is known not to exist makes a first run; one that cannot even be looked at
    // (a folder without permission) is read, which reports it and keeps it.
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(savePath(), ec);
    const bool fileExists = status.type() != std::filesystem::file_type::not_found;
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
        engine::logDebug("user_data.diamond=%d", d.diamond);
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
    using Status = engine::FileUtils::ReadResult::Status;
    const engine::FileUtils::ReadResult read = engine::FileUtils::readFileWithin(path, MAX_SAVE_BYTES);
    switch (read.status) {
    case Status::Ok:
        break;
    case Status::Missing:
        engine::logInfo("save file: %s is missing; starting from a new record", path.c_str());
        startAnew(d);
        return false;
    case Status::TooLarge:
        engine::logWarning("save file: %s is %s, far more than any record; starting from a new record",
                           path.c_str(), read.error.c_str());
        startAnewBeside(d, path);
        return false;
    case Status::Failed:
        // Not missing: the record is there but out of reach (permissions, a disk error). Play from a new
        // record in memory and leave the file alone.
        refuseWrites(path + " cannot be read (" + read.error + ")");
        applyFirstRunValues(d);
        readData();
        return false;
    }
    nlohmann::json saved = engine::parseJson(read.text);
    if (saved.is_discarded() || !saved.is_object()) {
        engine::logWarning("save file: %s cannot be decoded; starting from a new record", path.c_str());
        startAnewBeside(d, path);
        return false;
    }
    std::vector<std::string> repairs;
    mergeUserData(saved, d, repairs);
    g_unknownKeys = unknownKeys(saved);
    if (!g_unknownKeys.empty())
        engine::logInfo("save file: keeping %zu field(s) this version does not know", g_unknownKeys.size());
    tradeJournal::recover(saved);
    repairUserData(d, sv().clock->now(), repairs);
    readData();
    if (!repairs.empty()) {
        engine::logInfo("save file: repaired %zu problem(s) in %s:", repairs.size(), path.c_str());
        for (const auto& line : repairs)
            engine::logInfo("  %s", line.c_str());
        if (keepCopy(path, read.text, "repaired")) writePlayerData2File();
    }
    return true;
}

bool writePlayerData2File() {
    const std::string path = dataUser::savePath();
    if (!g_keepOnDisk.empty()) {
        engine::logWarning("save file: not written: %s", g_keepOnDisk.c_str());
        return false;
    }
    nlohmann::json doc = encodeUserData(dataUser::detail::record());
    addUnknownKeys(doc, g_unknownKeys);
    tradeJournal::stamp(doc);
    // In the game the write is done off the main thread, where a slow disk cannot hold a frame.
    return engine::BackgroundWrites::instance().write(path, doc.dump(), [path](const std::string& error) {
        engine::logWarning("save file: could not write %s (%s); the previous file is kept", path.c_str(),
                           error.c_str());
    });
}

void readData() {
    UserData& d = dataUser::detail::record();
    auto& settings = *sv().settings;
    bool missing = false;
    bool repaired = false;
    for (auto [key, field] :
         {std::pair{GAME_KEY.ENERGY_NUM, &d.energy}, std::pair{GAME_KEY.DIAMOND_NUM, &d.diamond},
          std::pair{GAME_KEY.COINS_NUM, &d.coins}}) {
        if (settings.hasInt(key)) {
            *field = settings.getInt(key);
            // No play makes a currency negative; such a value is an edit or damage, repaired as the
            // save's negative counts are.
            if (*field < 0) {
                engine::logInfo("settings: %s %d was below 0; set to 0", key, *field);
                *field = 0;
                repaired = true;
            }
        } else if (settings.has(key)) {
            // A text or a flag is no count: reading it as 0 would wipe the player's purse.
            engine::logWarning("settings: %s holds no whole number; took %d from the save file", key, *field);
            missing = true;
        } else {
            engine::logInfo("settings: %s is missing; took %d from the save file", key, *field);
            missing = true;
        }
    }
    if (repaired) keepSettingsCopy();
    if (missing || repaired) saveData();
}

bool saveData() {
    // A run that could not read the save plays a stand-in record; its purse written into the settings
    // would win over the real one once the save can be read again.
    if (!g_keepOnDisk.empty()) {
        engine::logWarning("settings: the currencies are not written: %s", g_keepOnDisk.c_str());
        return false;
    }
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
