// The catalogue, shop and lottery tables: the accessors' edge cases, the icon rule, the table checks
// over the real tables and over broken copies, and the price balance.
#include "app/tables/ItemIcon.h"
#include "app/tables/dataLevel.h"
#include "app/tables/dataProp.h"
#include "configofgame.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace {

// One named check. The name becomes part of the test's name, so it must be unique and made of
// letters and digits. The check returns void, which the ASSERT macros inside the lambdas need.
struct EdgeCase {
    const char* name;
    std::function<void()> check;
};

class PropEdge : public ::testing::TestWithParam<EdgeCase> {};
TEST_P(PropEdge, Cases) {
    // An ASSERT that fails inside the check returns from the lambda alone, which is enough here
    // because nothing follows the call.
    GetParam().check();
}

// The lottery's walk: the first entry at which the running sum reaches r.
template <class List> auto walk(const List& list, double r) {
    // The list must not be empty, since the fallback reads its last entry. The result is a copy,
    // so it stays valid after the list is gone.
    double sum = 0;
    for (const auto& e : list) {
        sum += e.probability;
        // The comparison includes equality, so a draw exactly on a boundary belongs to the earlier
        // entry: 0.6 gives the first quality, and anything just above it the second.
        if (sum >= r) return e;
    }
    // Reached when the sum ends below r, for example when rounding leaves a total of 1 slightly
    // short; the draw then still yields an entry.
    return list.back();
}

INSTANTIATE_TEST_SUITE_P(
    Table, PropEdge,
    ::testing::Values(EdgeCase{"FirstBodyAtTopOfItsBand",
                               [] {
                                   auto row = dataProp::getPlayerEquip(1);
                                   ASSERT_TRUE(row);
                                   EXPECT_EQ(row->minLevel, 1);
                                   EXPECT_EQ(row->maxLevel, 20);
                                   EXPECT_DOUBLE_EQ(row->initAttack, 160);
                                   EXPECT_DOUBLE_EQ(row->growthAttack, 8.42);
                                   // Growth counts from minLevel, not from zero: 160 + (20 - 1) *
                                   // 8.42 = 319.98. The tolerance is there because 8.42 has no
                                   // exact binary form.
                                   EXPECT_NEAR(row->attackAt(20), 319.98, 1e-9);
                               }},
                      EdgeCase{"CopiesAreIndependent",
                               [] {
                                   auto prop = dataProp::getProp(24);
                                   prop->name = "changed";
                                   *prop->experience = 1;
                                   EXPECT_EQ(dataProp::getProp(24)->name, "Orange stone");
                                   auto lottery = dataProp::getLottery();
                                   // The pools are nested, so both depths are changed: the entries
                                   // inside pool 5 and the map's own key 2. A copy that shared its
                                   // inner lists would fail the size check.
                                   lottery.at(5).clear();
                                   lottery.erase(2);
                                   EXPECT_EQ(dataProp::getLottery().at(5).size(), 4u);
                                   EXPECT_EQ(dataProp::getLottery().count(2), 1u);
                                   auto odds = dataProp::getLottery2();
                                   odds[0].probability = 0;
                                   EXPECT_DOUBLE_EQ(dataProp::getLottery2()[0].probability, 0.6);
                               }},
                      EdgeCase{"ShopEndsAfterTenRows",
                               [] {
                                   // An empty result past the last row is what ends the shop loop
                                   // in the price balance test, which counts rows upwards until
                                   // getShop finds none.
                                   EXPECT_FALSE(dataProp::getShop(11));
                                   EXPECT_FALSE(dataProp::getShop(0));
                                   ASSERT_TRUE(dataProp::getShop(10));
                                   // goodsID is an item id, not an equipment id: 40 stands for
                                   // equipment 10.
                                   EXPECT_EQ(dataProp::getShop(10)->goodsID, 40);
                                   EXPECT_EQ(dataProp::getShop(1)->diamond, 500);
                               }},
                      EdgeCase{"LastStepAdvancesToItself",
                               [] {
                                   // A line can end in two ways, and callers have to handle both:
                                   // a row whose afterID is its own id, as for 3, or no row at
                                   // all, as for 37 and 39.
                                   EXPECT_EQ(dataProp::getEquimentUp(3)->afterID, 3);
                                   EXPECT_EQ(dataProp::getEquimentUp(1)->afterID, 2);
                                   EXPECT_FALSE(dataProp::getEquimentUp(37));
                                   EXPECT_FALSE(dataProp::getEquimentUp(39));
                               }},
                      EdgeCase{"ItemIdSpace",
                               [] {
                                   // Equipment takes the item ids 31 to 69, its own id plus 30, so
                                   // 40 - 30 = 10. The neighbours 30 and 70 give nothing.
                                   EXPECT_EQ(equipmentIdOfItem(40), std::optional<int>(10));
                                   EXPECT_EQ(equipmentIdOfItem(31), std::optional<int>(1));
                                   EXPECT_EQ(equipmentIdOfItem(69), std::optional<int>(39));
                                   EXPECT_FALSE(equipmentIdOfItem(30));
                                   EXPECT_FALSE(equipmentIdOfItem(70));
                                   auto stone = dataProp::getProp(24);
                                   EXPECT_EQ(stone->name, "Orange stone");
                                   EXPECT_EQ(stone->experience, std::optional<int>(5000));
                                   // The class boundaries from both sides: 15 is the last material
                                   // and 16 the first resource. Ids that belong to no class give
                                   // None, not an error.
                                   EXPECT_EQ(itemClassOf(15), ItemClass::Material);
                                   EXPECT_EQ(itemClassOf(16), ItemClass::Resource);
                                   EXPECT_EQ(itemClassOf(100), ItemClass::Bomb);
                                   EXPECT_EQ(itemClassOf(0), ItemClass::None);
                                   // The bomb has a catalogue row but no type, so type must be
                                   // tested before it is read. Item 31 has no row here because
                                   // equipment is looked up through getPlayerEquip.
                                   EXPECT_FALSE(dataProp::getProp(100)->type);
                                   EXPECT_FALSE(dataProp::getProp(31));
                               }},
                      EdgeCase{"LotteryWalk",
                               [] {
                                   const auto odds = dataProp::getLottery2();
                                   // The running sums start 0.6, 0.85. A draw of 0.7 passes the
                                   // first and stops at the second, which is quality 3.
                                   EXPECT_EQ(walk(odds, 0.7).quality, 3) << "passes 0.6, stops at 0.85";
                                   EXPECT_EQ(walk(odds, 0.6).quality, 2);
                                   // The top draw must give the last quality, whether the sum
                                   // reaches 1 exactly or rounding sends the walk to its fallback.
                                   EXPECT_EQ(walk(odds, 1.0).quality, 5);
                                   // Plain auto copies the pool, so it stays valid whatever
                                   // becomes of the map that getLottery returned.
                                   const auto pool = dataProp::getLottery().at(5);
                                   EXPECT_EQ(walk(pool, 0.81).id, 18);
                                   EXPECT_EQ(walk(pool, 0.82).id, 9) << "entry 9 only above 0.81";
                                   // With every r = k / 100 some entry is reached in every pool.
                                   for (const auto& [quality, list] : dataProp::getLottery()) {
                                       double sum = 0;
                                       for (const auto& e : list)
                                           sum += e.probability;
                                       // The bound is one-sided: a pool may add up to more than 1,
                                       // but less would leave high draws to the fallback. The
                                       // 1e-12 absorbs rounding in the summation.
                                       EXPECT_GE(sum + 1e-12, 1.0) << "pool " << quality;
                                   }
                               }},
                      EdgeCase{"StrengthenRows",
                               [] {
                                   auto r20 = dataProp::getUpgrade(20);
                                   ASSERT_TRUE(r20);
                                   // The experience for the same argument rises from 807 at level
                                   // 20 to 828 at level 21. Rows exist from level 1 to 100, and
                                   // the levels on either side give nothing.
                                   EXPECT_EQ(r20->experienceOf(2), 807);
                                   EXPECT_EQ(r20->priceOf(2), 194);
                                   EXPECT_EQ(dataProp::getUpgrade(21)->experienceOf(2), 828);
                                   EXPECT_EQ(dataProp::getUpgrade(29)->priceOf(5), 638);
                                   EXPECT_TRUE(dataProp::getUpgrade(1));
                                   EXPECT_TRUE(dataProp::getUpgrade(100));
                                   EXPECT_FALSE(dataProp::getUpgrade(0));
                                   EXPECT_FALSE(dataProp::getUpgrade(101));
                               }},
                      EdgeCase{"PickupNames",
                               [] {
                                   EXPECT_EQ(dataProp::getReward(3)->value, 20);
                                   EXPECT_FALSE(dataProp::getReward(8));
                               }}),
    [](const ::testing::TestParamInfo<EdgeCase>& info) { return std::string(info.param.name); });

// The expected strings are held as plain pointers, so the image and text tables they come from
// have to outlive the test cases.
struct IconCase {
    int itemId;
    const char* frame;
    const char* quality;
    const char* kind;
};

class IconRule : public ::testing::TestWithParam<IconCase> {};

TEST_P(IconRule, Cases) {
    const IconCase& c = GetParam();
    auto icon = itemIcon(c.itemId);
    // Stops the case before the empty result would be dereferenced below.
    ASSERT_TRUE(icon) << c.itemId;
    EXPECT_EQ(icon->frame, c.frame);
    EXPECT_EQ(icon->qualityFrame, c.quality);
    EXPECT_EQ(icon->kindText, c.kind);
}

INSTANTIATE_TEST_SUITE_P(
    Table, IconRule,
    ::testing::Values(
        // Materials take the advance-material pictures of PROPS_RESOUCE_IMG, resources those of
        // PROPS_MATERIAL_IMG, each drawn in the colour of its quality: the two tables are crossed against
        // their names.
        IconCase{1, PROPS_RESOUCE_IMG.at(1), N_EQUIMENT_QUARITY_IMG.at(1), GAME_TEXT.CAILIAO},
        IconCase{15, PROPS_RESOUCE_IMG.at(3), N_EQUIMENT_QUARITY_IMG.at(5), GAME_TEXT.CAILIAO},
        IconCase{21, "icon_resource_stone_1.png", N_EQUIMENT_QUARITY_IMG.at(1), GAME_TEXT.ZIYUAN},
        IconCase{30, "icon_resource_gem_5.png", N_EQUIMENT_QUARITY_IMG.at(5), GAME_TEXT.ZIYUAN},
        IconCase{31, EQUIMENT_PLANE_IMG.at(1), N_EQUIMENT_QUARITY_IMG.at(1), GAME_TEXT.JITI},
        IconCase{40, EQUIMENT_WEAPON_IMG.at(1), N_EQUIMENT_QUARITY_IMG.at(1), GAME_TEXT.FASHEQI},
        IconCase{55, EQUIMENT_WINGMAN_IMG.at(3), N_EQUIMENT_QUARITY_IMG.at(3), GAME_TEXT.FUJI},
        IconCase{64, EQUIMENT_ARMOR_IMG.at(3), N_EQUIMENT_QUARITY_IMG.at(3), GAME_TEXT.HUJIA},
        IconCase{67, EQUIMENT_PLANE_IMG.at(4), N_EQUIMENT_QUARITY_IMG.at(4), GAME_TEXT.JITI},
        IconCase{100, "anniu.png", N_EQUIMENT_QUARITY_IMG.at(3), GAME_TEXT.ZADN},
        IconCase{101, "hudunanniu_1.png", N_EQUIMENT_QUARITY_IMG.at(3), GAME_TEXT.HUDN}));

// Covers the contiguous ids 1 to 69. The bomb and the shield, 100 and 101, lie apart from them and
// are covered by the cases above.
TEST(IconRule, EveryCatalogueItemHasAPictureAndTheWinScreenShortcutsAgree) {
    for (int id = 1; id <= 69; ++id) {
        auto icon = itemIcon(id);
        ASSERT_TRUE(icon) << id;
        EXPECT_FALSE(icon->frame.empty()) << id;
    }
    EXPECT_FALSE(itemIcon(0));
    EXPECT_FALSE(itemIcon(70));
    // The win screen picks a material's picture by ItemId mod 3 and a resource's by its range of five.
    for (int id = 1; id <= 15; ++id) {
        // The remainder 0 stands for the third picture: 4 gives 1, 5 gives 2 and 15 gives 3.
        const int byMod = id % 3 == 0 ? 3 : id % 3;
        EXPECT_EQ(itemIcon(id)->frame, PROPS_RESOUCE_IMG.at(byMod)) << id;
    }
    // Integer division groups the ids by five: 16 to 20 give 1, 21 to 25 give 2, 26 to 30 give 3.
    // The quality then selects the picture within the group.
    for (int id = 16; id <= 30; ++id)
        EXPECT_EQ(itemIcon(id)->frame, resourcePicture((id - 16) / 5 + 1, dataProp::getProp(id)->quality)) << id;
}

// Also the baseline for the broken copies below: since the untouched tables raise no error, an
// error found there comes from the planted change.
TEST(PropTables, RealTablesPass) {
    TableErrors errors;
    dataProp::validatePropTables(errors);
    EXPECT_TRUE(errors.empty()) << errors.text();
}

// Looks for one error with this table and row and ignores others, because a single planted fault
// may trip more than one check. The message text is not compared.
bool hasError(const TableErrors& errors, const std::string& table, const std::string& row) {
    for (const auto& e : errors.all())
        if (e.table == table && e.row == row) return true;
    return false;
}

// Each planted fault is caught and named by its table and row.
struct BrokenCase {
    const char* name;
    std::function<void(TableErrors&)> run;
    const char* table;
    // Kept as text because it is not always a plain id: the lottery pools use quality/position,
    // and a fault of a whole table uses "all".
    const char* row;
};

class BrokenPropTable : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenPropTable, IsCaughtWithItsRow) {
    const BrokenCase& c = GetParam();
    TableErrors errors;
    // Each run changes a local copy of a table and hands that to the check, so the shared tables
    // stay intact for the other tests.
    c.run(errors);
    EXPECT_TRUE(hasError(errors, c.table, c.row)) << "got:\n" << errors.text();
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenPropTable,
    ::testing::Values(BrokenCase{"QualityOffItsLine",
                                 [](TableErrors& e) {
                                     auto t = PEquip;
                                     t.at(12).quality = 4;
                                     dataProp::checkEquipTable(t, e);
                                 },
                                 "PEquip", "12"},
                      BrokenCase{"MissingEquipmentRow",
                                 [](TableErrors& e) {
                                     auto t = PEquip;
                                     // With the row gone there is nothing in the map to inspect,
                                     // so the check has to go by the ids it expects in order to
                                     // name 38.
                                     t.erase(38);
                                     dataProp::checkEquipTable(t, e);
                                 },
                                 "PEquip", "38"},
                      BrokenCase{"AdvanceSkipsAStep",
                                 [](TableErrors& e) {
                                     auto t = EquimentUpConf;
                                     // The link jumps over 21. The error belongs to row 20, which
                                     // holds the link, not to the row it points at.
                                     t.at(20).afterID = 22;
                                     dataProp::checkAdvanceTable(t, PEquip, e);
                                 },
                                 "EquimentUpConf", "20"},
                      BrokenCase{"AdvanceWithWrongMaterials",
                                 [](TableErrors& e) {
                                     auto t = EquimentUpConf;
                                     t.at(35).material3 = 11;
                                     dataProp::checkAdvanceTable(t, PEquip, e);
                                 },
                                 "EquimentUpConf", "35"},
                      BrokenCase{"StrengthenLevelMissing",
                                 [](TableErrors& e) {
                                     auto t = UpgradeConf;
                                     // A gap in the middle of the levels, which looking at the
                                     // first and last row would not reveal.
                                     t.erase(50);
                                     dataProp::checkUpgradeTable(t, e);
                                 },
                                 "UpgradeConf", "50"},
                      BrokenCase{"StrengthenCostFalls",
                                 [](TableErrors& e) {
                                     auto t = UpgradeConf;
                                     // The price drops below that of level 69 in the same column,
                                     // and the error is reported at the level where the fall
                                     // occurs.
                                     t.at(70).price[3] = 1;
                                     dataProp::checkUpgradeTable(t, e);
                                 },
                                 "UpgradeConf", "70"},
                      BrokenCase{"ShopGoodsWithoutRow",
                                 [](TableErrors& e) {
                                     auto t = ShopConf;
                                     // 70 is one past the last equipment item, so no row stands
                                     // behind the goods.
                                     t.at(3).goodsID = 70;
                                     dataProp::checkShopTable(t, e);
                                 },
                                 "ShopConf", "3"},
                      BrokenCase{"ShopPricedTwice",
                                 [](TableErrors& e) {
                                     auto t = ShopConf;
                                     // A shop row is priced in coins or in diamonds, not both; the
                                     // price balance test below relies on this when it takes 0
                                     // coins to mean a row to skip.
                                     t.at(8).diamond = 5;
                                     dataProp::checkShopTable(t, e);
                                 },
                                 "ShopConf", "8"},
                      BrokenCase{"LotteryEntryOfTheWrongQuality",
                                 [](TableErrors& e) {
                                     auto pools = Lottery;
                                     // Index 2 is the third entry, and the reported row counts
                                     // from 1: pool 4, entry 3 gives "4/3".
                                     pools.at(4)[2].id = 34; // a quality-3 armor in the quality-4 pool
                                     dataProp::checkLotteryTables(Lottery2, pools, PEquip, e);
                                 },
                                 "Lottery", "4/3"},
                      BrokenCase{"LotteryOddsDoNotAddUp",
                                 [](TableErrors& e) {
                                     auto odds = Lottery2;
                                     // Lowers the second chance from 0.25, so the total falls
                                     // short by 0.05. No single row is to blame for a wrong total,
                                     // hence the row "all".
                                     odds[1].probability = 0.2;
                                     dataProp::checkLotteryTables(odds, Lottery, PEquip, e);
                                 },
                                 "Lottery2", "all"},
                      BrokenCase{"ResourceWithoutExperience",
                                 [](TableErrors& e) {
                                     auto t = PropConf;
                                     // Resources are the items 16 to 30, and each must state its
                                     // experience; an unset value is a fault here, though the
                                     // field is optional.
                                     t.at(22).experience.reset();
                                     dataProp::checkPropTable(t, e);
                                 },
                                 "PropConf", "22"}),
    [](const ::testing::TestParamInfo<BrokenCase>& info) { return std::string(info.param.name); });

// No way from coins to diamonds pays: what the depot pays for an item stays below the cheapest way to get
// it for coins (the shop at the best exchange rate, then one-key advances along its line). The original
// rows 1-5 are left as they are although body 1 (shop 10000 coins, sells for 200 diamonds) and its line
// already break this; they are not checked.
TEST(PriceBalance, NoCoinsToDiamondsLoopInTheAuthoredRows) {
    // The highest rate over the packs makes coins as cheap as they can be, which is the hardest
    // case for the test. The cast keeps the division from dropping the fraction.
    double coinsPerDiamond = 0;
    for (const CoinsPack& pack : dataLevel::getCoinsConf())
        coinsPerDiamond = std::max(coinsPerDiamond, double(pack.coins) / pack.diamond);
    // The rate is a divisor below, so an empty pack table has to stop the test here.
    ASSERT_GT(coinsPerDiamond, 0);
    const std::set<int> original{1, 2, 3, 4, 5};
    int checked = 0;
    // The loop ends at the first row number without a row, so a gap in the shop numbering would
    // hide the rows after it; the count at the end would then be off.
    for (int row = 1; auto shop = dataProp::getShop(row); ++row) {
        if (shop->coins == 0) continue;
        auto id = equipmentIdOfItem(shop->goodsID);
        ASSERT_TRUE(id);
        // Costs are kept in diamonds so that they compare directly with sell. At a rate of 100
        // coins per diamond, for example, 10000 coins would count as 100.
        double cost = shop->coins / coinsPerDiamond;
        for (int step = 0; step < 3; ++step) {
            // The result is dereferenced unchecked, so each id reached along a line needs an
            // equipment row.
            const EquipmentRow item = *dataProp::getPlayerEquip(*id);
            if (!original.count(*id)) {
                // Strictly less: a sale that merely returns the cost fails as well.
                EXPECT_LT(item.sell, cost) << "equipment " << *id << " sells for more diamonds than it costs";
                ++checked;
            }
            auto up = dataProp::getEquimentUp(*id);
            // Ends the line in both of its forms, no advance row or a row that leads to itself.
            if (!up || up->afterID == *id) break;
            // The cost adds up along the line. It has to be increased before the id moves on,
            // because both prices belong to the step being left.
            cost += item.onekeyUpdradeDiamond + up->coins / coinsPerDiamond;
            *id = up->afterID;
        }
    }
    // Guards against a loop that passes because it compared nothing: 6 lines * 3 steps = 18.
    // Adding or repricing a coin-priced row changes this number.
    EXPECT_EQ(checked, 18) << "six coin-priced lines of three steps";
    // The showcase sells bodies 9 and 37 for diamonds; the depot must pay less for them.
    for (int id : {9, 37})
        EXPECT_LT(PEquip.at(id).sell, PEquip.at(id).pay) << id;
}

} // namespace
