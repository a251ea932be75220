// The table check: the game's own tables pass, and each kind of broken table is caught with its table,
// row and rule.
#include "app/tables/validateTables.h"
#include <gtest/gtest.h>

TEST(ValidateTables, TheGamesTablesPass) {
    TableErrors errors = validateTables();
    EXPECT_TRUE(errors.empty()) << errors.text();
}

namespace {

// Copies of the real tables that a case may break; tables() points a check run at them.
struct Fixture {
    // Each member starts as a copy of its global table, so what a case changes here stays out of
    // the globals and out of the cases after it.
    std::map<int, LevelWaves> gameList = GameList;
    std::vector<LevelInfo> levelInfoList = LevelInfoList;
    std::map<int, LevelDropQuota> levelLeave = LevelLeave;
    std::vector<DropQuota> leaveChild = LeaveChild;
    std::map<int, SpecialWave> specialWaves = dataLevel::specialWaves();
    std::map<int, EnemyRow> enemys = Enemys;
    std::map<int, WeaponEntry> eBullets = EBullets;
    std::map<int, std::array<int, 3>> rewardData = RewardData;
    std::map<int, WeaponEntry> pBullets = PBullets;
    std::map<int, EquipWeaponRow> pEquipWeapon = PEquipWeapon;
    std::optional<EquipFacts> catalogueRow; // the catalogue row of equipment 4, when a case sets one
    std::optional<EquipFacts> armorRow;     // the catalogue row of the armor 28, when a case sets one
    std::vector<TurretSlot> boss1Phase1 = turretSlotsOf(1, 1);

    // Starts from the game's own set, so a table without a copy here is still the real one, then
    // points the rest at this fixture's members. The result holds pointers to those members and
    // lambdas that capture the fixture's address, so the fixture must stay alive and in place for
    // as long as the result is used.
    BattleTables tables() {
        BattleTables t = battleTables();
        t.gameList = &gameList;
        t.levelInfoList = &levelInfoList;
        t.levelLeave = &levelLeave;
        t.leaveChild = &leaveChild;
        t.specialWaves = &specialWaves;
        t.enemys = &enemys;
        t.eBullets = &eBullets;
        t.rewardData = &rewardData;
        t.pBullets = &pBullets;
        t.pEquipWeapon = &pEquipWeapon;
        // The explicit return type hands back a reference to the vector; without it the lambda
        // would return a copy. Only boss 1 in phase 1 can be broken, other pairs go on to the real
        // turretSlotsOf.
        t.turretSlots = [this](int boss, int phase) -> const std::vector<TurretSlot>& {
            return boss == 1 && phase == 1 ? boss1Phase1 : turretSlotsOf(boss, phase);
        };
        // Answers for two ids only, in place of the game's own lookup: 4 gives catalogueRow and 28
        // gives armorRow, each empty unless a case sets it, and another id such as 5 gives
        // std::nullopt.
        t.equipment = [this](int id) -> std::optional<EquipFacts> {
            return id == 4 ? catalogueRow : id == 28 ? armorRow : std::nullopt;
        };
        return t;
    }
};

// One way to break the tables and the error it must raise. The table and row are compared whole,
// the rule as a substring. Positions in a row name count from 1 and follow the nesting of the
// table: in GameList, 5/1/1 is level 5, wave 1, entry 1, while 24/11 is a complaint about wave 11
// of level 24 as a whole.
struct BrokenCase {
    const char* what;
    std::function<void(Fixture&)> breakIt;
    const char* table;
    const char* row;
    const char* rule; // a part of the rule's text
};

} // namespace

TEST(ValidateTables, BrokenTablesAreNamedWithTableRowAndRule) {
    // gameList is keyed by level number, while levelInfoList and leaveChild are vectors indexed
    // from 0. So levelInfoList[4] is level 5, and leaveChild[9] is row 10, which must hold num 9
    // and is given 4.
    const std::vector<BrokenCase> cases = {
        {"a wave names a missing enemy", [](Fixture& f) { f.enemys.erase(12203); }, "GameList", "24/1/2",
         "has no Enemys row"},
        {"a boss in an early wave",
         [](Fixture& f) { f.gameList.at(5).wave(1).entries.front().enemyID = 100001; }, "GameList", "5/1/1",
         "first entry of the last wave"},
        {"a boss behind another entry",
         [](Fixture& f) {
             auto& e = f.gameList.at(24).wave(11).entries;
             // The comma makes the insert happen first, so the second e.front() is the new copy
             // and not the boss. The copy becomes the ordinary enemy 12601 and the boss moves to
             // second place.
             e.insert(e.begin(), e.front()), e.front().enemyID = 12601;
         },
         "GameList", "24/11", "last wave starts with its boss"},
        {"a boss level without its boss", [](Fixture& f) { f.levelInfoList[4].bossTexture = "x101"; },
         "GameList", "5/8", "last wave starts with its boss"},
        {"a boss wave without factors", [](Fixture& f) { f.gameList.at(24).wave(11).hpFactor.reset(); },
         "GameList", "24/11", "carries hpFactor and bulletAttackFactor"},
        {"a second form as a wave's boss",
         [](Fixture& f) { f.gameList.at(24).wave(11).entries.front().enemyID = 110002; }, "GameList", "24/11",
         "opens a fight"},
        {"a level of three entries",
         [](Fixture& f) {
             auto& lv = f.gameList.at(7);
             // One wave of three entries leaves the level one short of the minimum of four.
             lv.waves.resize(1);
             lv.wave(1).entries.resize(3);
         },
         "GameList", "7", "at least four entries"},
        {"a spawn point off the field",
         [](Fixture& f) { f.gameList.at(2).wave(1).entries[0].positionID = 25; }, "GameList", "2/1/1",
         "positionID is 1..24"},
        {"a right-side dart spawned on the left, flying off unseen",
         [](Fixture& f) {
             // Position 2 lies within 1..24, so the range rule for positionID holds and the path
             // rule is what has to catch this.
             WaveEntry& e = f.gameList.at(5).wave(1).entries[0];
             e.enemyID = 10511; // flies down and to the left
             e.positionID = 2;  // beyond the left edge
         },
         "GameList", "5/1/1", "straight flyer's path"},
        {"a bonus carrier from the right spawned on the left",
         [](Fixture& f) {
             BonusSpawn& s = f.specialWaves.at(1).wave[0][0];
             s.enemyID = 20021;
             s.positionID = 1;
         },
         "SpecialWave", "1/1/1", "straight flyer's path"},
        {"bonus waves on a level of one wave",
         [](Fixture& f) {
             f.gameList.at(1).waves.resize(1);
             f.levelLeave.erase(1); // its quotas would not fit either; keep the case to one rule
         },
         "SpecialWave", "1", "at least two waves"},
        {"a win drop outside the level drops", [](Fixture& f) { f.levelInfoList[3].prop[0].propID = 100; },
         "LevelInfoList", "4/prop 1", "ItemId 1..69"},
        {"a tutorial level stronger than a new player",
         [](Fixture& f) { f.levelInfoList[1].enemyPower = 4000; }, "LevelInfoList", "2",
         "below a new player's power"},
        {"a gap in the level numbers", [](Fixture& f) { f.levelInfoList[9].id = 11; }, "LevelInfoList", "10",
         "without gaps"},
        {"a quota too large for the level's enemies", [](Fixture& f) { f.levelLeave.at(1).props[0] = 200; },
         "LevelLeave", "1/prop_1", "can be spread over the level's"},
        {"a quota naming no LeaveChild row", [](Fixture& f) { f.levelLeave.at(30).props[6] = 201; },
         "LevelLeave", "30/prop_7", "names a LeaveChild row"},
        {"a LeaveChild row out of step", [](Fixture& f) { f.leaveChild[9].num = 4; }, "LeaveChild", "10",
         "row r holds num r - 1"},
        {"a firing row whose timer starts off its frequency", [](Fixture& f) { f.eBullets.at(622).time = 5; },
         "EBullets", "622", "time equals shootFrequence"},
        {"a one-volley burst that holds its owner", [](Fixture& f) { f.eBullets.at(624).shootQuantity = 1; },
         "EBullets", "624", "at least two volleys"},
        {"a fan that fires nothing", [](Fixture& f) { f.pBullets.at(130).bulletQueue.radius = 5; },
         "PBullets", "130", "fan's interval"},
        {"an enemy naming a missing weapon",
         [](Fixture& f) { f.enemys.at(10104).weaponids = std::string("622;99999;624"); }, "Enemys", "10104",
         "weapon 99999 names an EBullets row"},
        {"an id list with a word in it",
         [](Fixture& f) { f.enemys.at(10105).weaponids = std::string("622;abc"); }, "Enemys", "10105",
         "not a number"},
        {"an ordinary enemy without art", [](Fixture& f) { f.enemys.at(12601).textureid.reset(); }, "Enemys",
         "12601", "has a textureid"},
        {"a two-form boss without its second form", [](Fixture& f) { f.enemys.erase(110002); }, "Enemys",
         "110001", "second form 110002"},
        {"a turret without its enemy row", [](Fixture& f) { f.enemys.erase(811002); }, "TurretTable",
         "1/1/w2 (2)", "turret 811002"},
        {"a turret slot keyed by a second form",
         [](Fixture& f) {
             auto& ids = f.boss1Phase1[0].id;
             // Moves the slot's id from key 100001, which fits X00001 for boss 1, to 100002, which
             // fits none of the three patterns. The value is copied before the old key is erased.
             ids[100002] = ids.at(100001), ids.erase(100001);
         },
         "TurretTable", "1/1/w1 (1)", "keyed by X00001, X10001 and X10101"},
        {"a fought boss without its stars", [](Fixture& f) { f.rewardData.erase(210102); }, "RewardData",
         "210102", "has a star entry"},
        {"an item naming a missing bullet row", [](Fixture& f) { f.pBullets.erase(44); }, "PEquipWeapon",
         "10/1", "bullet 44 names a PBullets row"},
        {"a bullet skill on a beam body",
         [](Fixture& f) {
             // The untouched fixture below passes with EquipFacts{1, 1}; only the second number,
             // the skill, differs here.
             f.catalogueRow = EquipFacts{1, 4};
         },
         "PEquip", "4", "bullet skill sits on an item that fires bullets"},
        {"an armor with a skill the plane does not know",
         [](Fixture& f) {
             f.armorRow = EquipFacts{4, 99};
         },
         "PEquip", "28", "avoid or Courage"},
        {"an armor with a bullet skill",
         [](Fixture& f) {
             // A skill that belongs to bullets must fail on an armor by the same rule as the
             // unknown 99 above.
             f.armorRow = EquipFacts{4, 5};
         },
         "PEquip", "28", "avoid or Courage"},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        c.breakIt(f);
        TableErrors errors;
        validateBattleTables(f.tables(), errors);
        bool found = false;
        // One break may raise several errors, as a missing enemy row can be named from more than
        // one place, so the wanted one only has to be among them. Table, row and rule text must
        // all match within the same error.
        for (const TableError& e : errors.all())
            found |= e.table == c.table && e.row == c.row && e.rule.find(c.rule) != std::string::npos;
        EXPECT_TRUE(found) << "wanted " << c.table << " row " << c.row << ": ..." << c.rule << "...\ngot:\n"
                           << errors.text();
    }
}

TEST(ValidateTables, AnUntouchedFixturePasses) {
    // The cases above differ from the game's tables only by what they break.
    Fixture f;
    // Without these two rows the equipment lookup would return nothing, and the skill rules would
    // not be tried on rows that must pass.
    f.catalogueRow = EquipFacts{1, 1}; // a beam skill on the beam body 4 fits
    f.armorRow = EquipFacts{4, 24};    // and a Courage skill on an armor
    TableErrors errors;
    validateBattleTables(f.tables(), errors);
    EXPECT_TRUE(errors.empty()) << errors.text();
}
