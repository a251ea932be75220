// The player record's operations: which of them write the save file or the settings, the bounds of the
// currencies, the level entries, live references and the item lists.
#include "RecordTestEnv.h"
#include "app/tables/UserRecordJson.h"
#include "app/tables/dataProp.h"

#include <set>

#include <functional>

namespace {

// One row of the table below: a step to run on a loaded record and the two stores that step may
// touch. Both flags are checked in both directions, so a row with false fails when the operation
// starts to save, just as a row with true fails when it stops. setup and check may be null, while
// op must be set because it is called without a test.
struct SaveCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::function<void()> setup; // runs before the save file is removed
    std::function<void()> op;
    bool writesFile;
    bool writesSettings;
    // Gets the live record after op has run, so it sees changes in memory even when nothing was
    // saved.
    std::function<void(const UserData&)> check;
};

// Joins the record fixture to the table rows. GoogleTest builds a new fixture object for each row,
// and the test body then loads the record itself, so rows don't build on each other's changes.
class SaveContract : public RecordTest, public ::testing::WithParamInterface<SaveCase> {};

// Three opened levels: 1 won with 3 stars, 2 with 1 star, 3 opened and not won.
void threeLevels() {
    // The values are star, time, total and state. The calls must go in ascending order, because
    // insertLevel refuses a number that would leave a gap after the last entry.
    dataUser::insertLevel(1, {3, 0, 1, std::nullopt});
    dataUser::insertLevel(2, {1, 0, 1, std::nullopt});
    dataUser::insertLevel(3, {0, 0, 0, std::nullopt});
}

// Runs one row in a fixed order: load, setup, remove the file, note the flush count, op. What
// setup saves or flushes is thereby kept out of the result.
TEST_P(SaveContract, Cases) {
    const SaveCase& c = GetParam();
    dataUser::load();
    if (c.setup) c.setup();
    // Setup steps such as threeLevels save the file themselves. Without this removal the file
    // would still exist after op, and a row expecting no write would fail.
    std::filesystem::remove(savePath());
    // The count keeps growing through load and setup, so only the difference across op tells
    // whether op flushed.
    const int flushes = settings().flushCount();
    c.op();
    EXPECT_EQ(saveExists(), c.writesFile) << "save file";
    EXPECT_EQ(settings().flushCount() > flushes, c.writesSettings) << "settings";
    if (c.check) c.check(dataUser::user_data());
    // The settings always hold what the record holds.
    const UserData& d = dataUser::user_data();
    // All three currencies are compared, not just the one that changed. This is limited to rows
    // that flush, since a setup may have changed the record directly without passing the value on
    // to the settings.
    if (c.writesSettings) {
        EXPECT_EQ(settings().getInt(GAME_KEY.ENERGY_NUM), d.energy);
        EXPECT_EQ(settings().getInt(GAME_KEY.DIAMOND_NUM), d.diamond);
        EXPECT_EQ(settings().getInt(GAME_KEY.COINS_NUM), d.coins);
    }
    if (c.writesFile) {
        // Compares the whole document, so an operation that wrote the file before finishing its
        // change to the record would fail here.
        EXPECT_EQ(savedJson(), encodeUserData(d));
    }
}

// Gives setups direct access to the fields. A value set this way passes no bounds check and
// triggers no save, which lets a row start from an exact number.
UserData& rec() {
    return dataUser::user_data();
}

// Bombs and shields write the file when gained but not when spent, and shields may go below zero.
// Diamonds, coins and energy reach only the settings and stop at their bounds. Fractions are
// dropped from the result, not from the amount: 100 coins less 99.7 leaves 0.3, stored as 0,
// whereas cutting the amount to 99 first would leave 1.
INSTANTIATE_TEST_SUITE_P(
    Table, SaveContract,
    ::testing::Values(
        SaveCase{"BombSpent", nullptr, [] { dataUser::increaseBoomNum(-1); }, false, false,
                 [](const UserData& d) { EXPECT_EQ(d.boomNum, 2); }},
        SaveCase{"BombBought", nullptr, [] { dataUser::increaseBoomNum(1); }, true, false,
                 [](const UserData& d) { EXPECT_EQ(d.boomNum, 4); }},
        SaveCase{"ShieldSpentBelowZero", [] { rec().protectNum = 0; },
                 [] { dataUser::increaseProtectNum(-1); }, false, false,
                 [](const UserData& d) { EXPECT_EQ(d.protectNum, -1); }},
        SaveCase{"ShieldBought", nullptr, [] { dataUser::increaseProtectNum(2); }, true, false,
                 [](const UserData& d) { EXPECT_EQ(d.protectNum, 5); }},
        SaveCase{"DiamondsStopAtZero", [] { rec().diamond = 300; }, [] { dataUser::increaseDiamond(-500); },
                 false, true, [](const UserData& d) { EXPECT_EQ(d.diamond, 0); }},
        SaveCase{"CoinsStopAtZero", [] { rec().coins = 0; }, [] { dataUser::increaseCoins(-1); }, false, true,
                 [](const UserData& d) { EXPECT_EQ(d.coins, 0); }},
        SaveCase{"CoinFractionDropped", [] { rec().coins = 100; }, [] { dataUser::increaseCoins(-99.7); },
                 false, true, [](const UserData& d) { EXPECT_EQ(d.coins, 0); }},
        SaveCase{"EnergyCapsAt100", [] { rec().energy = 90; }, [] { dataUser::increaseEnergy(30); }, false,
                 true, [](const UserData& d) { EXPECT_EQ(d.energy, 100); }},
        SaveCase{"EnergyStopsAt0", [] { rec().energy = 10; }, [] { dataUser::increaseEnergy(-20); }, false,
                 true, [](const UserData& d) { EXPECT_EQ(d.energy, 0); }},
        SaveCase{"EnergyFractionDropped", [] { rec().energy = 50; }, [] { dataUser::increaseEnergy(7.6); },
                 false, true, [](const UserData& d) { EXPECT_EQ(d.energy, 57); }},
        SaveCase{"PassLevelBelowBestStars", threeLevels, [] { dataUser::passLevel(1, 2); }, false, false,
                 [](const UserData& d) {
                     // A weaker result doesn't lower the best one: passing with 2 stars leaves the
                     // stored 3.
                     EXPECT_EQ(d.levels.find(1)->star, 3);
                     // The pass is still counted, from 1 to 2, but only in memory, as this row
                     // expects no file.
                     EXPECT_EQ(d.levels.find(1)->total, 2);
                     EXPECT_FALSE(d.isFirstPass);
                 }},
        SaveCase{"PassLevelFirstWin", threeLevels, [] { dataUser::passLevel(3, 1); }, true, false,
                 [](const UserData& d) {
                     EXPECT_EQ(d.levels.find(3)->star, 1);
                     EXPECT_EQ(d.levels.find(3)->total, 1);
                     // Level 3 was opened with 0 stars, so this pass is its first win and raises
                     // the flag, unlike the repeated win of level 1 above.
                     EXPECT_TRUE(d.isFirstPass);
                 }},
        SaveCase{"PassLevelNextWithoutEntry", threeLevels, [] { dataUser::passLevel(4, 2); }, true, false,
                 [](const UserData& d) {
                     // With three entries, passing level 4 creates the next one, while level 9 in
                     // the following row adds nothing. The assert ends the check before find(4) is
                     // dereferenced if the entry is absent.
                     ASSERT_EQ(d.levels.count(), 4);
                     EXPECT_EQ(d.levels.find(4)->star, 2);
                 }},
        SaveCase{"PassLevelFarPastTheEnd", threeLevels, [] { dataUser::passLevel(9, 3); }, false, false,
                 [](const UserData& d) { EXPECT_EQ(d.levels.count(), 3); }},
        SaveCase{"LevelStateMissingEntry", threeLevels, [] { dataUser::setLevelsState(7, true); }, false,
                 false, [](const UserData& d) { EXPECT_EQ(d.levels.count(), 3); }},
        SaveCase{"LevelStateSavesNothing", threeLevels, [] { dataUser::setLevelsState(1, true); }, false,
                 false,
                 [](const UserData& d) { EXPECT_EQ(d.levels.find(1)->state, std::optional<bool>(true)); }},
        SaveCase{"LevelTimeMissingEntryStillSaves", threeLevels, [] { dataUser::increaseLevelTime(0); }, true,
                 false, [](const UserData& d) { EXPECT_EQ(d.levels.find(1)->time, 0); }},
        SaveCase{"LevelTime", threeLevels, [] { dataUser::increaseLevelTime(2); }, true, false,
                 [](const UserData& d) { EXPECT_EQ(d.levels.find(2)->time, 1); }},
        SaveCase{"InsertAppends", threeLevels, [] { dataUser::insertLevel(4, {}); }, true, false,
                 [](const UserData& d) { EXPECT_EQ(d.levels.count(), 4); }},
        SaveCase{"InsertLeavingAGapIsRefused", threeLevels, [] { dataUser::insertLevel(6, {}); }, false,
                 false, [](const UserData& d) { EXPECT_EQ(d.levels.count(), 3); }},
        SaveCase{"FreshLevelTime",
                 [] {
                     threeLevels();
                     // threeLevels leaves every time at 0, so the reset needs a non-zero value
                     // here to have something to prove.
                     rec().levels.find(2)->time = 4;
                 },
                 [] { dataUser::freshLevelTime(); }, true, false,
                 [](const UserData& d) { EXPECT_EQ(d.levels.find(2)->time, 0); }},
        SaveCase{"SetTaskOneKey", nullptr, [] { dataUser::setTask({.task41 = 2000}); }, true, false,
                 [](const UserData& d) {
                     EXPECT_EQ(d.task.task41, 2000);
                     // Keys left out of the call keep their loaded values: task1 stays 1 although
                     // only task41 was given.
                     EXPECT_EQ(d.task.task1, 1);
                     EXPECT_EQ(d.task.task42, 0);
                     EXPECT_EQ(d.task.task51.num, 0);
                 }},
        SaveCase{"SetTaskCounters", nullptr,
                 [] { dataUser::setTask({.task51_n = 4, .task52_i1 = true, .task53_i3 = true}); }, true,
                 false,
                 [](const UserData& d) {
                     // The flat argument names end up in nested fields: task51_n sets task51.num
                     // and task52_i1 sets task52.isFinish1. The flags not named stay false.
                     EXPECT_EQ(d.task.task51.num, 4);
                     EXPECT_TRUE(d.task.task52.isFinish1);
                     EXPECT_FALSE(d.task.task52.isFinish3);
                     EXPECT_TRUE(d.task.task53.isFinish3);
                 }},
        SaveCase{"SetIsFirstPass", nullptr, [] { dataUser::setIsFirstPass(true); }, true, false, nullptr},
        SaveCase{"SetDaily", nullptr, [] { dataUser::setDaily(2026, 5, 6); }, true, false,
                 [](const UserData& d) { EXPECT_EQ(d.daily.month, 5); }},
        SaveCase{"SetEnergyUpdate", nullptr, [] { dataUser::setEnergyUpdate(2026, 5, 6, 7, 8, 9); }, true,
                 false, [](const UserData& d) { EXPECT_EQ(d.energyUpdate.sec, 9); }},
        SaveCase{"DepotCapacity", nullptr, [] { dataUser::increaseDepotMaxCapacity(); }, false, false,
                 [](const UserData& d) { EXPECT_EQ(d.depotCapacity, 1000000010); }},
        SaveCase{"AddEquipment", nullptr, [] { dataUser::addEquipment(16); }, true, false,
                 [](const UserData& d) {
                     // Must hold before the next line, since begin() of an empty container can't
                     // be dereferenced.
                     ASSERT_EQ(d.depot.equipment.size(), 1u);
                     const EquipmentItem& item = d.depot.equipment.begin()->second;
                     EXPECT_EQ(item.id, 16);
                     EXPECT_EQ(item.level, 40);
                     EXPECT_DOUBLE_EQ(item.attack, 520);
                     EXPECT_EQ(item.tag, 0);
                     // The item carries the same uuid as its key in the depot, so code holding
                     // only the item can find its entry again.
                     EXPECT_EQ(item.uuid, d.depot.equipment.begin()->first);
                 }},
        SaveCase{"AddUnknownEquipment", nullptr, [] { dataUser::addEquipment(40); }, false, false,
                 [](const UserData& d) { EXPECT_TRUE(d.depot.equipment.empty()); }},
        SaveCase{"AddResourceAndMaterial", nullptr, [] { dataUser::addMaterial(15); }, true, false,
                 [](const UserData& d) { EXPECT_EQ(d.depot.material.size(), 1u); }},
        SaveCase{"GiftsSaveNothing", nullptr,
                 [] {
                     dataUser::gift_addEquipment(2);
                     dataUser::gift_addResource(16);
                     dataUser::gift_addMaterial(1);
                 },
                 false, false,
                 [](const UserData& d) {
                     EXPECT_EQ(d.depot.equipment.size(), 1u);
                     // Two, because a freshly loaded record already holds one resource and the
                     // gift adds another. Equipment and material start empty.
                     EXPECT_EQ(d.depot.resource.size(), 2u);
                     EXPECT_EQ(d.depot.material.size(), 1u);
                 }},
        SaveCase{"SellSavesNothing", [] { dataUser::gift_addEquipment(2); },
                 [] { dataUser::sellEquipment(rec().depot.equipment.begin()->first); }, false, false,
                 [](const UserData& d) { EXPECT_TRUE(d.depot.equipment.empty()); }}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.name); });

// Takes references and pointers into the record, saves in several ways, then checks that the
// addresses are unchanged and that writes through them still reach the file.
TEST_F(RecordTest, PartsHandedOutStayLiveAcrossSaves) {
    dataUser::load();
    TaskState& task = dataUser::getTask();
    LevelList& levels = dataUser::getLevels();
    DailyStamp& daily = dataUser::getDaily();
    EnergyStamp& energy = dataUser::getEnergyUpdate();
    dataUser::gift_addEquipment(7);
    // Passing false leaves out the equipped body, so the first element is the gifted item 7. at()
    // throws if the list is empty.
    EquipmentItem* depotBody = dataUser::getAllBody(false).at(0);
    EquipmentItem* equipped = dataUser::getAllBody().at(0);

    flushJson();
    // This call and setTask each write the save file. The level entry is also needed further down,
    // where its star is changed through the old reference.
    dataUser::insertLevel(1, {});
    dataUser::setTask({.task3 = 202});
    flushData();

    // Compares addresses, not values. A save that replaced the record's parts with equal copies
    // would pass a comparison of values but leave callers holding stale references.
    EXPECT_EQ(&dataUser::getTask(), &task);
    EXPECT_EQ(&dataUser::getLevels(), &levels);
    EXPECT_EQ(&dataUser::getDaily(), &daily);
    EXPECT_EQ(&dataUser::getEnergyUpdate(), &energy);
    EXPECT_EQ(dataUser::getAllBody().at(0), equipped);
    EXPECT_EQ(equipped, &dataUser::user_data().prop.body);
    EXPECT_EQ(dataUser::getAllBody(false).at(0), depotBody);

    // Changes made through the old references reach the next save, as the hangar screens rely on.
    task.task44 = 2;
    levels.find(1)->star = 2;
    depotBody->level = 55;
    equipped->experience = 19;
    // The four assignments above change memory only, so an explicit write is needed before the
    // file is read.
    writePlayerData2File();
    const nlohmann::json saved = savedJson();
    EXPECT_EQ(saved["task"]["task44"], 2);
    EXPECT_EQ(saved["task"]["task3"], 202);
    // The saved levels form an array counted from 0, so level 1 is at index 0.
    EXPECT_EQ(saved["levels"][0]["star"], 2);
    EXPECT_EQ(saved["depot"]["equipment"][depotBody->uuid]["level"], 55);
    EXPECT_EQ(saved["prop"]["body"]["experience"], 19);
}

// Items are gifted out of quality order, so a list that merely kept the order of arrival would
// fail.
TEST_F(RecordTest, ItemListsByQualityWithTheEquippedItemFirst) {
    dataUser::load();
    dataUser::gift_addEquipment(3);  // body, quality 3
    dataUser::gift_addEquipment(9);  // body, quality 5
    dataUser::gift_addEquipment(5);  // body, quality 3
    dataUser::gift_addEquipment(18); // weapon, quality 5: not a body
    dataUser::gift_addMaterial(13);  // quality 5
    dataUser::gift_addMaterial(1);   // quality 1
    dataUser::gift_addMaterial(7);   // quality 3

    const auto all = dataUser::getAllBody();
    // Three gifted bodies plus the equipped one. The weapon is left out.
    ASSERT_EQ(all.size(), 4u);
    EXPECT_EQ(all[0], &dataUser::user_data().prop.body);
    EXPECT_EQ(all[1]->id, 9);
    // Items 3 and 5 share quality 3 and their order isn't fixed, so they are compared as a set.
    std::set<int> rest{all[2]->id, all[3]->id};
    EXPECT_EQ(rest, (std::set<int>{3, 5}));
    const auto depotOnly = dataUser::getAllBody(false);
    ASSERT_EQ(depotOnly.size(), 3u);
    EXPECT_EQ(depotOnly[0]->id, 9);
    for (auto* item : depotOnly)
        EXPECT_EQ(item->tag, 0);

    const auto weapons = dataUser::getAllWeapon();
    ASSERT_EQ(weapons.size(), 2u);
    EXPECT_EQ(weapons[0], &dataUser::user_data().prop.weapon);
    EXPECT_EQ(weapons[1]->id, 18);

    const auto everything = dataUser::getDepotEquiment();
    // The four gifted items only, without the equipped ones. Qualities run 5, 5, 3, 3, so the test
    // checks the two ends by quality and leaves the order within ties open.
    ASSERT_EQ(everything.size(), 4u);
    EXPECT_EQ(PEquip.at(everything[0]->id).quality, 5);
    EXPECT_EQ(PEquip.at(everything[3]->id).quality, 3);
    const auto materials = dataUser::getDepotMaterial();
    ASSERT_EQ(materials.size(), 3u);
    // The qualities 5, 3 and 1 all differ, so here the exact order of ids can be checked.
    EXPECT_EQ(materials[0]->id, 13);
    EXPECT_EQ(materials[1]->id, 7);
    EXPECT_EQ(materials[2]->id, 1);

    // 4 equipment items and 1 resource count; the 3 materials do not.
    EXPECT_EQ(dataUser::getPropCount(), 5);
    EXPECT_EQ(dataUser::getMaxLevel(), 80);
}

TEST_F(RecordTest, EquipmentViewsComeFromTheCatalogue) {
    dataUser::load();
    UserData& d = dataUser::user_data();
    // Changes the level alone and leaves the stored attack as it was, so the view shows whether it
    // computes attack or copies it.
    d.prop.body.level = 20;
    const EquipmentInfo body = dataUser::getBodyData();
    // Level 20 means 19 steps above level 1: 19 x 8.42 is 159.98, and 160 more gives 319.98. The
    // small tolerance is there because 8.42 has no exact binary form.
    EXPECT_NEAR(body.attack, 319.98, 1e-9) << "160 + 19 x 8.42, not the stored 240";
    EXPECT_NEAR(body.maxAttack, 319.98, 1e-9);
    EXPECT_EQ(body.name, "Dawn Star");
    EXPECT_FALSE(body.skill);
    // An equip swap moves id, level, experience and attack; the view follows the new id.
    d.prop.body.id = 5;
    d.prop.body.level = 42;
    const EquipmentInfo glory = dataUser::getBodyData();
    // 660 + 36 gives 696 at level 42.
    EXPECT_DOUBLE_EQ(glory.attack, 660 + 2 * 18);
    // Stops the test before skill is dereferenced if the view has none, as was the case for the
    // previous id.
    ASSERT_TRUE(glory.skill);
    EXPECT_EQ(glory.skill->id, 2);
    EXPECT_EQ(glory.type, 2);
    // The uuid is taken from the record and not from the catalogue, so it stays the same when the
    // id changes.
    EXPECT_EQ(glory.uuid, d.prop.body.uuid);
    EXPECT_DOUBLE_EQ(dataUser::getArmorData().attack, 1600);
}

} // namespace
