// The player record's life across runs: the first run, a restart, and damaged save files.
#include "RecordTestEnv.h"
#include "app/tables/UserRecordJson.h"
#include "app/tables/dataProp.h"
#include "engine/Log.h"

#include <csignal>
#include <functional>
#include <set>
#include <sys/resource.h>
#include <tuple>

namespace {

using nlohmann::json;

int settingsInt(engine::MemoryUserSettings& s, const char* key) {
    return s.getInt(key, -999);
}

// Every field of the template is present and the four equipped items are real items of their kinds.
void expectCompleteRecord(const UserData& d) {
    const json j = encodeUserData(d);
    for (const char* key : {"energy", "diamond", "coins", "boomNum", "protectNum", "depotCapacity",
                            "isFirstPass", "levels", "daily", "energyUpdate", "task", "prop", "depot"})
        EXPECT_TRUE(j.contains(key)) << key;
    struct {
        const EquipmentItem& item;
        int kind;
    } slots[] = {{d.prop.body, KIND_BODY},
                 {d.prop.armor, KIND_ARMOR},
                 {d.prop.wingman, KIND_WINGMAN},
                 {d.prop.weapon, KIND_WEAPON}};
    for (const auto& s : slots) {
        auto row = PEquip.find(s.item.id);
        ASSERT_NE(row, PEquip.end()) << "equipped id " << s.item.id;
        EXPECT_EQ(row->second.kind, s.kind);
        EXPECT_EQ(s.item.tag, 1);
        EXPECT_FALSE(s.item.uuid.empty());
        EXPECT_GE(s.item.level, row->second.minLevel);
        EXPECT_LE(s.item.level, row->second.maxLevel);
    }
    for (const auto& [key, item] : d.depot.equipment) {
        EXPECT_TRUE(PEquip.count(item.id)) << key;
        EXPECT_EQ(item.tag, 0);
        EXPECT_EQ(item.uuid, key);
    }
    for (const auto& [key, item] : d.depot.resource)
        EXPECT_TRUE(item.id >= 16 && item.id <= 30) << key;
    for (const auto& [key, item] : d.depot.material)
        EXPECT_TRUE(item.id >= 1 && item.id <= 15) << key;
}

void expectFirstRunValues(const UserData& d) {
    EXPECT_EQ(d.energy, 100);
    EXPECT_EQ(d.diamond, 100);
    EXPECT_EQ(d.coins, 5000);
    EXPECT_EQ(d.boomNum, 3);
    EXPECT_EQ(d.protectNum, 3);
    EXPECT_EQ(d.depotCapacity, 1000000000);
    EXPECT_FALSE(d.isFirstPass);
    EXPECT_EQ(d.levels.count(), 0);
    ASSERT_EQ(d.depot.resource.size(), 1u);
    EXPECT_EQ(d.depot.resource.begin()->second.id, 24);
    EXPECT_TRUE(d.depot.equipment.empty());
    EXPECT_TRUE(d.depot.material.empty());
    EXPECT_EQ(d.prop.body.id, 1);
    EXPECT_EQ(d.prop.armor.id, 28);
    EXPECT_EQ(d.prop.wingman.id, 19);
    EXPECT_EQ(d.prop.weapon.id, 10);
    EXPECT_DOUBLE_EQ(d.prop.body.attack, 240);
    EXPECT_DOUBLE_EQ(d.prop.armor.attack, 1600);
    EXPECT_DOUBLE_EQ(d.prop.wingman.attack, 240);
    EXPECT_DOUBLE_EQ(d.prop.weapon.attack, 240);
    EXPECT_EQ(d.task.task1, 1);
    EXPECT_EQ(d.task.task2, 101);
    EXPECT_EQ(d.task.task3, 201);
}

TEST_F(RecordTest, FirstRunThenRestartRoundTripsEveryField) {
    dataUser::load();
    UserData& d = dataUser::user_data();
    expectFirstRunValues(d);
    expectCompleteRecord(d);
    EXPECT_FALSE(settings().getBool(FIRST_IN_KEY, true));
    EXPECT_EQ(settingsInt(settings(), GAME_KEY.ENERGY_NUM), 100);
    EXPECT_EQ(settingsInt(settings(), GAME_KEY.DIAMOND_NUM), 100);
    EXPECT_EQ(settingsInt(settings(), GAME_KEY.COINS_NUM), 5000);
    ASSERT_TRUE(saveExists());
    EXPECT_EQ(savedJson(), encodeUserData(d));
    // Four distinct uuids plus the resource's.
    EXPECT_NE(d.prop.body.uuid, d.prop.armor.uuid);
    EXPECT_NE(d.prop.wingman.uuid, d.prop.weapon.uuid);

    // Play a little: every kind of field changes.
    dataUser::insertLevel(1, {});
    dataUser::passLevel(1, 3);
    dataUser::setLevelsState(1, true);
    dataUser::insertLevel(2, {});
    dataUser::passLevel(2, 1);
    dataUser::addEquipment(5);
    dataUser::addMaterial(7);
    dataUser::addResource(30);
    dataUser::setTask({.task2 = 102, .task43 = 1, .task52_n = 2, .task53_i3 = true});
    dataUser::setDaily(2025, 12, 3);
    dataUser::setEnergyUpdate(2025, 12, 3, 4, 5, 6);
    dataUser::increaseDepotMaxCapacity();
    dataUser::increaseDiamond(23);
    dataUser::increaseCoins(-1000);
    dataUser::increaseEnergy(-12);
    dataUser::user_data().prop.weapon.experience = 77; // an in-place change, as the strengthen screen makes
    writePlayerData2File();
    const json before = encodeUserData(d);

    // The file's own currencies are not what a restart takes while the settings hold them.
    json file = savedJson();
    file["energy"] = 1;
    file["diamond"] = 99999;
    file["coins"] = 2;
    std::ofstream(savePath()) << file.dump();

    dataUser::load();
    EXPECT_EQ(&dataUser::user_data(), &d) << "the record is the same object after a reload";
    EXPECT_EQ(encodeUserData(d), before);
    EXPECT_EQ(d.diamond, 123);
    EXPECT_EQ(d.coins, 4000);
    EXPECT_EQ(d.energy, 88);
    EXPECT_EQ(d.levels.find(1)->state, std::optional<bool>(true));
}

// Later runs: which platforms go by the file and which by "FirstIn", and that a save on disk is never
// overwritten by a first-run set-up.
struct PlatformCase {
    engine::TargetPlatform platform;
    bool fileExists;
    std::optional<bool> firstIn; // nothing: the key is absent
    bool expectFirstRunValues;
};

class FirstRunDecision : public RecordTest, public ::testing::WithParamInterface<PlatformCase> {};

TEST_P(FirstRunDecision, Cases) {
    const PlatformCase& c = GetParam();
    engine::services().platform = c.platform;
    if (c.firstIn) settings().setBool(FIRST_IN_KEY, *c.firstIn);
    if (c.fileExists) {
        placeSave("valid.dat");
        setCurrencies(42, 1234, 56789);
    }
    dataUser::load();
    const UserData& d = dataUser::user_data();
    if (c.expectFirstRunValues) {
        expectFirstRunValues(d);
    } else {
        EXPECT_EQ(d.levels.count(), 5);
        EXPECT_EQ(d.diamond, 1234);
    }
    EXPECT_TRUE(saveExists());
    if (c.expectFirstRunValues) {
        EXPECT_FALSE(settings().getBool(FIRST_IN_KEY, true));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FirstRunDecision,
    ::testing::Values(
        // The desktop goes by the file, whatever the settings say.
        PlatformCase{engine::TargetPlatform::Linux, false, false, true},
        PlatformCase{engine::TargetPlatform::Linux, true, true, false},
        PlatformCase{engine::TargetPlatform::Mac, false, false, true},
        // A phone goes by "FirstIn", but a save on disk wins over a lost flag.
        PlatformCase{engine::TargetPlatform::Android, false, std::nullopt, true},
        PlatformCase{engine::TargetPlatform::Android, true, std::nullopt, false},
        PlatformCase{engine::TargetPlatform::IPhone, true, false, false},
        // An interrupted first run (flag stored, file never written) starts anew all the same.
        PlatformCase{engine::TargetPlatform::Android, false, false, true}));

// Damaged save files: each ends with a complete record that keeps what was valid.
struct DamageCase {
    const char* name;
    const char* fixture; // nullptr: no file
    bool settingsDeleted;
    const char* asideFile; // the name the damaged file is kept under, or nullptr
    std::function<void(const UserData&)> check;
};

void expectValidProgress(const UserData& d, int levels) {
    ASSERT_EQ(d.levels.count(), levels);
    EXPECT_EQ(d.levels.find(1)->star, 3);
    EXPECT_EQ(d.levels.find(1)->state, std::optional<bool>(true));
    EXPECT_EQ(d.levels.find(2)->star, 2);
    EXPECT_EQ(d.prop.body.id, 4);
    EXPECT_EQ(d.prop.body.level, 25);
    EXPECT_EQ(d.prop.body.uuid, "b-1");
}

class DamagedSave : public RecordTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedSave, EndsWithACompleteRecord) {
    const DamageCase& c = GetParam();
    settings().setBool(FIRST_IN_KEY, false);
    setCurrencies(42, 1234, 56789);
    if (c.fixture) placeSave(c.fixture);
    if (c.settingsDeleted) engine::services().settings = std::make_unique<engine::MemoryUserSettings>();
    engine::services().platform = engine::TargetPlatform::Android;

    dataUser::load();
    const UserData& d = dataUser::user_data();
    expectCompleteRecord(d);
    c.check(d);
    // The repaired record is on disk and reads back the same.
    ASSERT_TRUE(saveExists());
    EXPECT_EQ(savedJson(), encodeUserData(d));
    if (c.asideFile) {
        EXPECT_TRUE(std::filesystem::exists(dir_ + c.asideFile)) << c.asideFile;
    } else {
        EXPECT_FALSE(std::filesystem::exists(dir_ + "data5.dat.repaired-1")) << "nothing needed a repair";
    }
    // A second start reads the repaired file without further repairs.
    const json once = encodeUserData(d);
    dataUser::load();
    EXPECT_EQ(encodeUserData(dataUser::user_data()), once);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DamagedSave,
    ::testing::Values(
        DamageCase{"NoFile", nullptr, false, nullptr,
                   [](const UserData& d) {
                       EXPECT_EQ(d.boomNum, 3);
                       EXPECT_EQ(d.depot.resource.size(), 1u);
                       // The settings still hold the currencies: they are kept.
                       EXPECT_EQ(d.diamond, 1234);
                       EXPECT_EQ(d.coins, 56789);
                   }},
        DamageCase{"TruncatedJson", "truncated.dat", false, "data5.dat.damaged-1",
                   [](const UserData& d) {
                       EXPECT_EQ(d.levels.count(), 0);
                       EXPECT_EQ(d.protectNum, 3);
                       EXPECT_EQ(d.diamond, 1234);
                   }},
        DamageCase{"NotAnObject", "not_an_object.dat", false, "data5.dat.damaged-1",
                   [](const UserData& d) { EXPECT_EQ(d.boomNum, 3); }},
        DamageCase{"MissingTask", "no_task.dat", false, "data5.dat.repaired-1",
                   [](const UserData& d) {
                       expectValidProgress(d, 5);
                       EXPECT_EQ(d.task.task1, 1);
                       EXPECT_EQ(d.task.task2, 101);
                       EXPECT_EQ(d.task.task51.num, 0);
                       EXPECT_EQ(d.depot.equipment.size(), 2u);
                       EXPECT_EQ(d.boomNum, 4);
                   }},
        DamageCase{"UnknownItemIds", "unknown_ids.dat", false, "data5.dat.repaired-1",
                   [](const UserData& d) {
                       expectValidProgress(d, 5);
                       EXPECT_EQ(d.depot.equipment.size(), 3u) << "id 99 dropped, ids 3, 13 and 12.0 kept";
                       EXPECT_EQ(d.depot.equipment.count("e-3"), 0u);
                       EXPECT_EQ(d.depot.equipment.at("e-4").id, 12);
                       EXPECT_EQ(d.depot.resource.size(), 2u) << "a material in the resource map dropped";
                       EXPECT_EQ(d.depot.material.size(), 2u);
                       EXPECT_EQ(d.prop.weapon.id, 10)
                           << "a body in the weapon slot gives the starting weapon";
                       EXPECT_EQ(d.task.task1, 5);
                   }},
        DamageCase{"GapInLevels", "levels_gap.dat", false, "data5.dat.repaired-1",
                   [](const UserData& d) {
                       expectValidProgress(d, 2);
                       EXPECT_EQ(d.task.task42, 2000);
                   }},
        DamageCase{"SparseLevelsObject", "levels_sparse.dat", false, "data5.dat.repaired-1",
                   [](const UserData& d) { expectValidProgress(d, 2); }},
        DamageCase{"WrongTypes", "wrong_types.dat", false, "data5.dat.repaired-1",
                   [](const UserData& d) {
                       expectValidProgress(d, 5);
                       EXPECT_EQ(d.boomNum, 0) << "a text where a count belongs takes the template's";
                       EXPECT_FALSE(d.isFirstPass);
                       EXPECT_EQ(d.daily.year, 0);
                       EXPECT_EQ(d.prop.armor.level, 20) << "clamped into the armor's band 1-20";
                       EXPECT_EQ(d.levels.find(5)->star, 3) << "a star count of 9 is clamped";
                       EXPECT_EQ(d.coins, 56789) << "the settings hold the coins";
                   }},
        DamageCase{"ValuesThatStallTheGame", "stalling.dat", false, "data5.dat.repaired-1",
                   [](const UserData& d) {
                       // Each chain's id goes to the nearest it can hold: a row, or one past the last.
                       EXPECT_EQ(d.task.task1, 52);
                       EXPECT_EQ(d.task.task2, 101);
                       EXPECT_EQ(d.task.task3, 211);
                       EXPECT_EQ(d.boomNum, 0);
                       EXPECT_EQ(d.protectNum, 0);
                       EXPECT_EQ(d.depotCapacity, 4) << "a negative capacity holds the 4 items";
                       // Stamps in another century come back to the clock (2026-01-01 12:00:00).
                       EXPECT_EQ(std::tie(d.daily.year, d.daily.month, d.daily.day),
                                 std::make_tuple(2026, 1, 1));
                       const EnergyStamp& e = d.energyUpdate;
                       EXPECT_EQ(std::vector<int>({e.year, e.month, e.day, e.hour, e.min, e.sec}),
                                 std::vector<int>({2026, 1, 1, 12, 0, 0}));
                       // One uuid, one item: the first holder keeps it.
                       std::set<std::string> uuids;
                       size_t items = 0;
                       for (const EquipmentItem* i :
                            {&d.prop.body, &d.prop.armor, &d.prop.wingman, &d.prop.weapon}) {
                           uuids.insert(i->uuid);
                           ++items;
                       }
                       for (const auto& [key, i] : d.depot.equipment) {
                           EXPECT_EQ(key, i.uuid);
                           uuids.insert(key);
                           ++items;
                       }
                       for (const auto* map : {&d.depot.resource, &d.depot.material})
                           for (const auto& [key, i] : *map) {
                               EXPECT_EQ(key, i.uuid);
                               uuids.insert(key);
                               ++items;
                           }
                       EXPECT_EQ(uuids.size(), items);
                       EXPECT_EQ(items, 4u + 2u + 2u + 2u) << "no item is lost to a repair";
                       EXPECT_EQ(d.prop.body.uuid, "b-1");
                       EXPECT_NE(d.prop.armor.uuid, "b-1");
                       EXPECT_EQ(d.prop.wingman.uuid, "w-1");
                       EXPECT_EQ(d.depot.equipment.count("w-1"), 0u);
                       EXPECT_EQ(d.depot.resource.count("g-1"), 0u);
                   }},
        DamageCase{"StampsOutOfRange", "stamps_out_of_range.dat", false, "data5.dat.repaired-1",
                   [](const UserData& d) {
                       expectValidProgress(d, 5);
                       // Each field to its nearest: February 2025 has 28 days.
                       EXPECT_EQ(std::vector<int>({d.daily.year, d.daily.month, d.daily.day}),
                                 std::vector<int>({2025, 2, 28}));
                       const EnergyStamp& e = d.energyUpdate;
                       EXPECT_EQ(std::vector<int>({e.year, e.month, e.day, e.hour, e.min, e.sec}),
                                 std::vector<int>({2025, 12, 31, 23, 59, 0}));
                   }},
        DamageCase{"SettingsDeleted", "valid.dat", true, nullptr,
                   [](const UserData& d) {
                       expectValidProgress(d, 5);
                       // The file's currencies stand in for the lost settings, and go back into them.
                       EXPECT_EQ(d.energy, 42);
                       EXPECT_EQ(d.diamond, 1234);
                       EXPECT_EQ(d.coins, 56789);
                       EXPECT_EQ(engine::services().settings->getInt(GAME_KEY.DIAMOND_NUM), 1234);
                       EXPECT_FALSE(engine::services().settings->getBool(FIRST_IN_KEY, true));
                   }}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// The diamond count of every load and purchase is a debug line: quiet unless debug lines are asked for.
TEST_F(RecordTest, TheDiamondLineIsADebugLine) {
    std::vector<std::string> lines;
    engine::setLogSink([&](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
    const engine::LogLevel saved = engine::logLevel();
    auto diamondLines = [&] {
        return std::count_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.rfind("user_data.diamond=", 0) == 0; });
    };
    dataUser::load(); // the first run writes the file
    for (engine::LogLevel level : {engine::LogLevel::Info, engine::LogLevel::Debug}) {
        lines.clear();
        engine::setLogLevel(level);
        dataUser::load();
        dataUser::increaseDiamond(5);
        EXPECT_EQ(diamondLines(), level == engine::LogLevel::Debug ? 2 : 0) << static_cast<int>(level);
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), "user_data.diamond=110"), lines.end());
    engine::setLogLevel(saved);
    engine::setLogSink({});
}

TEST_F(RecordTest, AFailedWriteIsReportedAndTheOldFileStays) {
    dataUser::load();
    const json before = savedJson();
    dataUser::user_data().boomNum = 50;
    // Make the temporary file impossible to create: the folder becomes a plain file's path.
    const std::string real = dir_;
    engine::services().files.setWritablePath(dir_ + "data5.dat/");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(writePlayerData2File());
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("could not write"), std::string::npos) << out;
    engine::services().files.setWritablePath(real);
    EXPECT_EQ(savedJson(), before);
    // No temporary file is left beside the save after ordinary saves.
    dataUser::increaseBoomNum(1);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// A save file that is there but cannot be read is no missing file: it is kept as it is, and nothing in
// the run writes over it, however the game saves.
TEST_F(RecordTest, AnUnreadableSaveIsKeptAndNeverWrittenOver) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> make;
        std::function<bool(const std::string&)> untouched;
    };
    const Case cases[] = {
        // Reading it fails with an I/O error, as a failing disk does.
        {"io_error", [](const std::string& p) { std::filesystem::create_symlink("/proc/self/mem", p); },
         [](const std::string& p) {
             return std::filesystem::is_symlink(p) && std::filesystem::read_symlink(p) == "/proc/self/mem";
         }},
        {"folder", [](const std::string& p) { std::filesystem::create_directories(p + "/inside"); },
         [](const std::string& p) { return std::filesystem::is_directory(p + "/inside"); }},
    };
    for (const Case& c : cases) {
        SetUp();
        settings().setBool(FIRST_IN_KEY, false);
        setCurrencies(42, 1234, 56789);
        c.make(savePath());
        testing::internal::CaptureStdout();
        dataUser::load();
        const UserData& d = dataUser::user_data();
        dataUser::increaseBoomNum(1);
        dataUser::passLevel(1, 3);
        EXPECT_FALSE(writePlayerData2File());
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_TRUE(c.untouched(savePath())) << c.name;
        EXPECT_NE(out.find("cannot be read"), std::string::npos) << c.name << ": " << out;
        EXPECT_NE(out.find("does not save over it"), std::string::npos) << c.name << ": " << out;
        EXPECT_EQ(out.find("is missing"), std::string::npos) << c.name << ": " << out;
        // The run goes on with a complete record and the settings' currencies.
        expectCompleteRecord(d);
        EXPECT_EQ(d.diamond, 1234) << c.name;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 1)
            << c.name << ": no copies, no temporaries";
        TearDown();
    }
}

// A run that finds both files unreadable plays a new record and keeps the settings aside, but writes no
// purse of its own: once the files can be read again, the save's coins come back, not a new player's.
TEST_F(RecordTest, BothFilesUnreadableInOneRunLeaveThePurseToTheSave) {
    const std::string settingsPath = dir_ + "settings.json";
    const auto useSettingsFile = [&] {
        engine::services().settings = std::make_unique<engine::JsonUserSettings>(settingsPath);
    };
    useSettingsFile();
    engine::services().platform = engine::TargetPlatform::Android;
    placeSave("valid.dat"); // its currencies: energy 42, diamonds 1234, coins 56789
    dataUser::load();
    ASSERT_EQ(dataUser::getCoins(), 56789);
    const std::filesystem::path saveKept = dir_ + "kept.dat";
    std::filesystem::rename(savePath(), saveKept);

    // Both out of reach: reading either fails with an I/O error.
    std::filesystem::remove(settingsPath);
    std::filesystem::create_symlink("/proc/self/mem", settingsPath);
    std::filesystem::create_symlink("/proc/self/mem", savePath());
    useSettingsFile();
    dataUser::load();
    EXPECT_EQ(dataUser::getCoins(), 5000) << "this run plays a new record";
    dataUser::increaseCoins(300);
    EXPECT_FALSE(saveData());

    // The files can be read again (the broken settings stay aside): the save's purse is the player's.
    std::filesystem::remove(savePath());
    std::filesystem::rename(saveKept, savePath());
    if (std::filesystem::is_symlink(settingsPath)) std::filesystem::remove(settingsPath);
    useSettingsFile();
    dataUser::load();
    EXPECT_EQ(dataUser::getCoins(), 56789);
    EXPECT_EQ(dataUser::getDiamond(), 1234);
    EXPECT_EQ(dataUser::getEnergy(), 42);
}

// The findings of the save-record fuzzer, kept as its corpus: each is repaired once, on its first load,
// and the repaired record then reads back the same without repairs (no new copy at every start).
TEST_F(RecordTest, FuzzFindingsAreRepairedOnceAndTheRepairSticks) {
    const std::filesystem::path corpus = std::string(HALVORINTH_SOURCE_DIR) + "/tests/fuzz/seeds/save_record";
    int cases = 0;
    for (const auto& seed : std::filesystem::directory_iterator(corpus)) {
        SCOPED_TRACE(seed.path().filename().string());
        ++cases;
        SetUp();
        settings().setBool(FIRST_IN_KEY, false);
        setCurrencies(42, 1234, 56789);
        std::filesystem::copy_file(seed.path(), savePath());
        dataUser::load();
        expectCompleteRecord(dataUser::user_data());
        const json once = encodeUserData(dataUser::user_data());
        for (int start = 0; start < 2; ++start) {
            dataUser::load();
            EXPECT_EQ(encodeUserData(dataUser::user_data()), once);
        }
        EXPECT_FALSE(std::filesystem::exists(dir_ + "data5.dat.repaired-2")) << "repaired more than once";
        TearDown();
    }
    EXPECT_GT(cases, 0);
}

TEST_F(RecordTest, ASaveFarLargerThanAnyRecordIsSetAsideUnread) {
    settings().setBool(FIRST_IN_KEY, false);
    setCurrencies(42, 1234, 56789);
    const std::uintmax_t size = (std::uintmax_t{64} << 20) + 1;
    std::ofstream(savePath()) << "{";
    std::filesystem::resize_file(savePath(), size); // sparse: costs no disk and no time
    testing::internal::CaptureStdout();
    dataUser::load();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("far more than any record"), std::string::npos) << out;
    ASSERT_TRUE(std::filesystem::exists(dir_ + "data5.dat.damaged-1"));
    EXPECT_EQ(std::filesystem::file_size(dir_ + "data5.dat.damaged-1"), size);
    const UserData& d = dataUser::user_data();
    expectCompleteRecord(d);
    EXPECT_EQ(d.boomNum, 3) << "a new record";
    EXPECT_EQ(d.diamond, 1234) << "with the settings' currencies";
    EXPECT_EQ(savedJson(), encodeUserData(dataUser::user_data()));
}

TEST_F(RecordTest, TemporariesOfInterruptedSavesAreRemovedAtStart) {
    dataUser::load();
    const std::string stale[] = {"data5.dat.tmp-Ab3xYz", "data5.dat.tmp-000000",
                                 "data5.dat.repaired-2.tmp-Qw12er"};
    const std::string others[] = {"data5.dat.tmp-longer1", "data5.dat.repaired-1", "other.dat.tmp-Ab3xYz",
                                  "data5.datx.tmp-Ab3xYz"};
    for (const auto& name : stale)
        std::ofstream(dir_ + name) << "half a record";
    for (const auto& name : others)
        std::ofstream(dir_ + name) << "not ours to remove";
    testing::internal::CaptureStdout();
    dataUser::load();
    const std::string out = testing::internal::GetCapturedStdout();
    for (const auto& name : stale)
        EXPECT_FALSE(std::filesystem::exists(dir_ + name)) << name;
    for (const auto& name : others)
        EXPECT_TRUE(std::filesystem::exists(dir_ + name)) << name;
    EXPECT_NE(out.find("removed 3 temporary file(s)"), std::string::npos) << out;
}

// On a full disk the repaired copy cannot be made: no half copy is left, and since the original would
// then be the only copy, the run does not write over it.
TEST_F(RecordTest, ARepairCopyThatCannotBeWrittenLeavesNothingHalfWritten) {
    settings().setBool(FIRST_IN_KEY, false);
    setCurrencies(42, 1234, 56789);
    placeSave("no_task.dat");
    const std::string original = [&] {
        std::ifstream in(savePath());
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    // Files may not grow past 512 bytes while the record loads: writes beyond fail as on a full disk.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    testing::internal::CaptureStdout();
    dataUser::load();
    dataUser::increaseBoomNum(1);
    const std::string out = testing::internal::GetCapturedStdout();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_NE(out.find("could not keep a copy"), std::string::npos) << out;
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"data5.dat"}) << "no half copy and no temporary file";
    std::ifstream in(savePath());
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), original);
    EXPECT_EQ(dataUser::user_data().task.task1, 1) << "the run plays on with the repaired record";
}

// A currency the settings hold as a text or a flag is no count: it is taken from the save file, said so,
// and written back as a number.
TEST_F(RecordTest, ACurrencyOfTheWrongTypeInTheSettingsIsTakenFromTheSave) {
    settings().setBool(FIRST_IN_KEY, false);
    placeSave("valid.dat");
    settings().setInt(GAME_KEY.ENERGY_NUM, 77);
    settings().setString(GAME_KEY.DIAMOND_NUM, "lots");
    settings().setBool(GAME_KEY.COINS_NUM, true);
    testing::internal::CaptureStdout();
    dataUser::load();
    const std::string out = testing::internal::GetCapturedStdout();
    const UserData& d = dataUser::user_data();
    EXPECT_EQ(d.energy, 77);
    EXPECT_EQ(d.diamond, 1234);
    EXPECT_EQ(d.coins, 56789);
    EXPECT_EQ(settingsInt(settings(), GAME_KEY.DIAMOND_NUM), 1234);
    EXPECT_EQ(settingsInt(settings(), GAME_KEY.COINS_NUM), 56789);
    for (const char* key : {GAME_KEY.DIAMOND_NUM, GAME_KEY.COINS_NUM})
        EXPECT_NE(out.find(std::string(key) + " holds no whole number"), std::string::npos) << out;
}

} // namespace
