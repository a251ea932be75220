// The hangar's arithmetic and trades against the record: strengthen previews and exact prices, the
// advance checks, equip swaps, depot sales and expansion, plane purchases, and the daily counters each
// one raises.
#include "HangarRecordEnv.h"

#include "app/tables/Strengthen.h"

namespace {

using hangar::AdvanceCode;
using hangar::Outcome;
using strengthen::preview;

// Checks the hangar's rules without any screen, first the strengthen arithmetic and then the
// trades that spend money and items. The preview cases feed experience to an item and compare
// level, experience and an exact fractional price. The trade tests set up the shared player
// record, call a hangar function, and compare its outcome with the record, often again after
// dataUser::load() has read the save back. A refused trade must leave money and items as they
// were, so many tests try one coin or diamond too few before the exact sum.
struct PreviewCase {
    const char* name;
    int id, level, experience;
    // Experience points offered to the item, on top of what its current level already holds.
    long long fed;
    // A level filled exactly is not left: 31 points at level 1 stay there as 31 of 31, and the
    // 32nd gives level 2 with 1 point.
    int wantLevel, wantExperience;
    // Kept as a fraction, since rounding level by level could add coins that the table does not
    // ask for.
    Coins wantCoins;
};
// GoogleTest finds this overload by argument lookup and prints the case's name in failures instead
// of its raw bytes.
void PrintTo(const PreviewCase& c, std::ostream* out) {
    *out << c.name;
}

// Body 1: quality 1, levels 1..20 (need(1) 31 for 15 coins, need(2) 62 for 30). Body 2: quality 2 from
// level 20 (need(20) 807 for 194, need(21) 828 for 199).
const PreviewCase PREVIEWS[] = {
    {"ExactlyTheFirstLevelStaysWithAFullBar", 1, 1, 0, 31, 1, 31, Coins::of(15)},
    {"OnePointMoreMovesUp", 1, 1, 0, 32, 2, 1, Coins{15, 1} + Coins::share(30, 1, 62)},
    {"WithinALevelAboveMinLevel", 1, 2, 10, 40, 2, 50, Coins::share(30, 40, 62)},
    {"TheRestOfALevelFromPartWay", 1, 2, 10, 52, 2, 62, Coins::share(30, 52, 62)},
    {"GreenStoneOnBrightStar", 2, 20, 0, 1000, 21, 193, Coins::of(194) + Coins::share(199, 193, 828)},
};

class StrengthenPreview : public HangarRecordTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(StrengthenPreview, LevelExperienceAndExactPrice) {
    const PreviewCase& c = GetParam();
    // For 32 points on body 1, the first 31 fill level 1 for 15 coins and the last buys 1/62 of
    // level 2's 30 coins, so the price is 15 + 30/62.
    const auto p = preview(row(c.id), {"u", c.id, c.level, c.experience, 0, 0}, c.fed);
    EXPECT_EQ(p.level, c.wantLevel);
    EXPECT_EQ(p.experience, c.wantExperience);
    EXPECT_EQ(p.coins, c.wantCoins) << p.coins.num << "/" << p.coins.den;
    EXPECT_DOUBLE_EQ(p.attack, row(c.id).attackAt(c.wantLevel));
}
// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, StrengthenPreview, ::testing::ValuesIn(PREVIEWS),
                         [](const auto& info) { return std::string(info.param.name); });

// This fixture also serves plain tests like this one, which have no parameter and so must not call
// GetParam().
TEST_F(StrengthenPreview, TheGreenStoneCaseShows240AndCharges241) {
    const auto p = preview(row(2), {"u", 2, 20, 0, 0, 0}, 1000);
    // 807 of the 1000 points finish level 20 for 194 coins. The other 193 cost 199 * 193 / 828,
    // about 46.39, so the total is about 240.39: whole() cuts it to 240 and charge() rounds it up
    // to 241.
    EXPECT_EQ(p.coins.whole(), 240);
    EXPECT_EQ(p.coins.charge(), 241);
    EXPECT_TRUE(p.coins.exceeds(240));
    EXPECT_FALSE(p.coins.exceeds(241));
    // 99.7 coins: 99 are too few, 100 pay it.
    const Coins c{997, 10};
    EXPECT_TRUE(c.exceeds(99));
    EXPECT_FALSE(c.exceeds(100));
    EXPECT_EQ(c.charge(), 100);
    EXPECT_EQ(c.whole(), 99);
}

TEST_F(StrengthenPreview, MoreThanTheItemTakesGivesTheFullItemAtTheRemaindersPrice) {
    const EquipmentRow r = row(1);
    const EquipmentItem item{"u", 1, 7, 20, 0, 0};
    // The points still missing to a full item: the row's whole span less what level 7 with 20
    // points already stands for.
    const long long rest = strengthen::span(r) - strengthen::accumulated(r, item);
    const auto exact = preview(r, item, rest);
    const auto over = preview(r, item, rest + 100000);
    for (const auto& p : {exact, over}) {
        EXPECT_EQ(p.level, r.maxLevel);
        // A full item is reported at the top level with a full bar, not with zero experience.
        EXPECT_EQ(p.experience, strengthen::need(r, r.maxLevel));
    }
    EXPECT_EQ(over.coins, exact.coins);
    // Only the unfilled part of level 7 is paid for, then levels 8 to 19 in full. The top level
    // adds no price, although its bar ends up full.
    Coins sum = Coins::share(strengthen::price(r, 7), strengthen::need(r, 7) - 20, strengthen::need(r, 7));
    for (int l = 8; l < r.maxLevel; ++l)
        sum = sum + Coins::of(strengthen::price(r, l));
    EXPECT_EQ(exact.coins, sum);
    EXPECT_TRUE(strengthen::isFull(r, {"u", 1, exact.level, exact.experience, 0, 0}));
}

// Over every row and quality of the strengthen table: a whole level, and a level and a half then the
// next half, charge exactly the table's coins, never one more through rounding.
TEST_F(StrengthenPreview, WholeLevelsChargeExactlyTheirTableCoinsInEveryRow) {
    int checked = 0;
    for (const auto& [level, up] : UpgradeConf) {
        // The second check reaches into the following level, so that level needs a table entry
        // too.
        if (!dataProp::getUpgrade(level + 1)) continue;
        for (int q = 1; q <= 5; ++q) {
            EquipmentRow r;
            r.id = 1;
            r.quality = q;
            r.minLevel = level;
            r.maxLevel = std::min(level + 2, 100);
            // The level after the start must lie below the maximum, or half of it could not be
            // told from a full item. Starting at 99 is therefore skipped, while 98 with a maximum
            // of 100 is kept.
            if (r.maxLevel <= level + 1) continue;
            const int n1 = up.experienceOf(q), p1 = up.priceOf(q);
            const int n2 = dataProp::getUpgrade(level + 1)->experienceOf(q);
            const int p2 = dataProp::getUpgrade(level + 1)->priceOf(q);
            const EquipmentItem item{"u", 1, level, 0, 0, 0};
            EXPECT_EQ(preview(r, item, n1).coins.charge(), p1) << "level " << level << " quality " << q;
            const int half = n2 / 2;
            const auto across = preview(r, item, n1 + half);
            EXPECT_EQ(across.level, level + 1);
            // The fed points beyond n1 remain as experience in the new level. With 828 points to
            // that level, half is 414.
            EXPECT_EQ(across.experience, half);
            // p1 + p2 * half / n2, rounded up by integers alone.
            EXPECT_EQ(across.coins.charge(), p1 + (static_cast<long long>(p2) * half + n2 - 1) / n2)
                << "level " << level << " quality " << q;
            ++checked;
        }
    }
    // Guards against the loop passing because its skips left almost nothing to check.
    EXPECT_GT(checked, 400);
}

class StrengthenTrade : public HangarRecordTest {};

TEST_F(StrengthenTrade, ThePriceRoundedUpIsChargedAndTheFedItemsLeave) {
    equipBody(2, 20);
    const std::string stone = addResource(21);
    const std::string other = addResource(16);
    // A feed cell holds its tick, the resource's uuid and the experience it gives. The second
    // stone is not in the list and must survive.
    std::vector<hangar::FeedCell> cells = {{true, stone, hangar::resourceExperience(21)}};
    ASSERT_EQ(cells[0].experience, 1000);

    // setMoney() takes diamonds first, then coins. The exact price is about 240.39, so 240 coins
    // fall short although 240 is its whole part.
    setMoney(5, 240);
    EXPECT_EQ(hangar::strengthenPlain(rec().prop.body, cells), Outcome::TooFewCoins);
    EXPECT_EQ(rec().prop.body.level, 20);
    EXPECT_EQ(rec().coins, 240);
    EXPECT_TRUE(rec().depot.resource.count(stone));

    setMoney(5, 241);
    const TaskState tasks = rec().task;
    EXPECT_EQ(hangar::strengthenPlain(rec().prop.body, cells), Outcome::Done);
    EXPECT_EQ(rec().coins, 0);
    EXPECT_EQ(rec().diamond, 5);
    EXPECT_EQ(rec().prop.body.level, 21);
    EXPECT_EQ(rec().prop.body.experience, 193);
    EXPECT_FALSE(rec().depot.resource.count(stone));
    EXPECT_TRUE(rec().depot.resource.count(other));
    // "upgrade arms": the first two daily counters only.
    EXPECT_EQ(rec().task.task41, tasks.task41 + 1);
    EXPECT_EQ(rec().task.task42, tasks.task42 + 1);
    EXPECT_EQ(rec().task.task43, tasks.task43);
    EXPECT_EQ(rec().task.task44, tasks.task44);
    EXPECT_EQ(rec().task.task45, tasks.task45);

    const auto saved = savedJson();
    // The fed stone's uuid must be gone from the written file as well, or it would return with the
    // next load.
    EXPECT_EQ(saved.dump().find(stone), std::string::npos);
    EXPECT_EQ(settings().getInt(GAME_KEY.COINS_NUM, -1), 0);
    dataUser::load();
    EXPECT_EQ(rec().prop.body.level, 21);
    EXPECT_EQ(rec().coins, 0);
}

TEST_F(StrengthenTrade, OneKeyReachesTheMaximumForDiamondsAndUsesNothing) {
    equipBody(1, 3);
    const std::string stone = addResource(21);
    const int price = row(1).onekeyConsolidateDiamond;
    // The one-key price comes from the row alone and is paid in diamonds, so the refusal does not
    // depend on coins.
    setMoney(price - 1, 0);
    EXPECT_EQ(hangar::strengthenOneKey(rec().prop.body), Outcome::TooFewDiamonds);
    EXPECT_EQ(rec().prop.body.level, 3);
    setMoney(price, 0);
    EXPECT_EQ(hangar::strengthenOneKey(rec().prop.body), Outcome::Done);
    EXPECT_EQ(rec().diamond, 0);
    EXPECT_EQ(rec().prop.body.level, 20);
    EXPECT_TRUE(rec().depot.resource.count(stone));
    EXPECT_TRUE(strengthen::isFull(row(1), rec().prop.body));
    // A full item cannot be strengthened again.
    setMoney(price, 100000);
    EXPECT_EQ(hangar::strengthenOneKey(rec().prop.body), Outcome::NothingToDo);
    EXPECT_EQ(hangar::strengthenPlain(rec().prop.body, {{true, stone, 1000}}), Outcome::NothingToDo);
    EXPECT_EQ(rec().diamond, price);
}

class AdvanceTrade : public HangarRecordTest {
  protected:
    void addMaterials(std::initializer_list<int> ids) {
        for (int id : ids)
            addMaterial(id);
    }
};

TEST_F(AdvanceTrade, CodesForTheLevelTheLineAndTheMissingParts) {
    equipBody(1, 19);
    setMoney(0, 100000);
    // Level 19 is one below body 1's maximum. The level is judged before the parts, since none
    // have been added yet, and one-key does not get round it.
    EXPECT_EQ(hangar::advanceCheck(1, rec().prop.body, false), AdvanceCode::TooLow);
    EXPECT_EQ(hangar::advanceCheck(1, rec().prop.body, true), AdvanceCode::TooLow);
    equipBody(3, 60);
    EXPECT_EQ(hangar::advanceCheck(1, rec().prop.body, false), AdvanceCode::EndOfLine);
    equipBody(37, row(37).maxLevel);
    EXPECT_EQ(hangar::advanceCheck(1, rec().prop.body, false), AdvanceCode::EndOfLine);

    equipBody(1, 20);
    EXPECT_EQ(hangar::advanceCheck(1, rec().prop.body, false), AdvanceCode::Missing);
    // The duplicate may have a lower level than the target; level 5 is enough here.
    addEquipment(1, 5);
    addMaterials({4, 5});
    EXPECT_EQ(hangar::advanceCheck(1, rec().prop.body, false), AdvanceCode::Missing) << "material 6 missing";
    addMaterials({6});
    EXPECT_EQ(hangar::advanceCheck(1, rec().prop.body, false), AdvanceCode::Ready);
    // The parts are still there because advanceCheck() only looks and takes nothing. Only the
    // coins, one below the price of 2000, change the answer.
    setMoney(0, 1999);
    EXPECT_EQ(hangar::advanceCheck(1, rec().prop.body, false), AdvanceCode::TooFewCoins);
}

TEST_F(AdvanceTrade, ADepotTargetNeedsAnotherDepotDuplicateNeverTheEquippedOne) {
    equipBody(1, 20);
    EquipmentItem& target = addEquipment(1, 20);
    addMaterials({4, 5, 6});
    setMoney(0, 5000);
    // The equipped body has the same id but must not count as a duplicate, or an advance would eat
    // what the player is flying.
    EXPECT_EQ(hangar::advanceDuplicate(1, target), nullptr);
    EXPECT_EQ(hangar::advanceCheck(1, target, false), AdvanceCode::Missing);
    // With the equipped body as target, the depot one is its duplicate.
    EXPECT_EQ(hangar::advanceDuplicate(1, rec().prop.body), &target);
    EquipmentItem& second = addEquipment(1, 3);
    // Copied now because advance() removes the duplicate from the depot, after which the reference
    // second must not be read.
    const std::string secondUuid = second.uuid;
    EXPECT_EQ(hangar::advanceDuplicate(1, target), &second);
    EXPECT_EQ(hangar::advance(1, target, false), AdvanceCode::Ready);
    EXPECT_EQ(target.id, 2);
    EXPECT_EQ(rec().prop.body.id, 1) << "the equipped body is untouched";
    EXPECT_FALSE(rec().depot.equipment.count(secondUuid));
    // Only the advanced target is left in the depot.
    EXPECT_EQ(rec().depot.equipment.size(), 1u);
}

TEST_F(AdvanceTrade, TheBodyOfLineOneAdvancesForTwoThousandCoins) {
    // The 31 experience points show below that an advance drops them: the new body starts at level
    // 20 with none.
    equipBody(1, 20, 31);
    const std::string uuid = rec().prop.body.uuid;
    EquipmentItem& duplicate = addEquipment(1, 8);
    const std::string dupUuid = duplicate.uuid;
    addMaterials({4, 5, 6, 5});
    const std::string keptStone = addResource(21);
    setMoney(7, 2500);
    const TaskState tasks = rec().task;
    bool saved = false;
    EXPECT_EQ(hangar::advance(1, rec().prop.body, false, &saved), AdvanceCode::Ready);
    EXPECT_TRUE(saved);
    const EquipmentItem& b = rec().prop.body;
    // The item is changed in place, so its uuid and tag stay while id, level, experience and
    // attack become those of the next body.
    EXPECT_EQ(b.uuid, uuid);
    EXPECT_EQ(b.tag, 1);
    EXPECT_EQ(b.id, 2);
    EXPECT_EQ(b.level, 20);
    EXPECT_EQ(b.experience, 0);
    EXPECT_DOUBLE_EQ(b.attack, 340);
    // 2500 coins less the price of 2000.
    EXPECT_EQ(rec().coins, 500);
    EXPECT_EQ(rec().diamond, 7);
    EXPECT_FALSE(rec().depot.equipment.count(dupUuid));
    // One of the two materials of id 5 is used.
    std::multiset<int> left;
    for (const auto& [k, m] : rec().depot.material)
        left.insert(m.id);
    EXPECT_EQ(left, std::multiset<int>{5});
    EXPECT_TRUE(rec().depot.resource.count(keptStone));
    // "advanced arms": the third and fourth daily counters; the lottery's is left alone.
    EXPECT_EQ(rec().task.task41, tasks.task41);
    EXPECT_EQ(rec().task.task42, tasks.task42);
    EXPECT_EQ(rec().task.task43, tasks.task43 + 1);
    EXPECT_EQ(rec().task.task44, tasks.task44 + 1);
    EXPECT_EQ(rec().task.task45, tasks.task45);
    dataUser::load();
    EXPECT_EQ(rec().prop.body.id, 2);
    EXPECT_EQ(rec().coins, 500);
}

TEST_F(AdvanceTrade, OneKeyNeedsNoPartsButChecksBothPricesFirst) {
    equipBody(1, 20);
    const int diamonds = row(1).onekeyUpdradeDiamond;
    // Each refusal has just one currency one short. Both balances are then compared, so diamonds
    // must not be taken before the coins are known to suffice.
    setMoney(diamonds - 1, 2000);
    EXPECT_EQ(hangar::advance(1, rec().prop.body, true), AdvanceCode::TooFewDiamonds);
    setMoney(diamonds, 1999);
    EXPECT_EQ(hangar::advance(1, rec().prop.body, true), AdvanceCode::TooFewCoins);
    EXPECT_EQ(rec().diamond, diamonds);
    EXPECT_EQ(rec().coins, 1999);
    EXPECT_EQ(rec().prop.body.id, 1);
    setMoney(diamonds, 2000);
    EXPECT_EQ(hangar::advance(1, rec().prop.body, true), AdvanceCode::Ready);
    EXPECT_EQ(rec().diamond, 0);
    EXPECT_EQ(rec().coins, 0);
    EXPECT_EQ(rec().prop.body.id, 2);
    // Body 2 starts at level 20, below its own maximum, so it must be strengthened before it can
    // advance again.
    EXPECT_EQ(hangar::advanceCheck(1, rec().prop.body, false), AdvanceCode::TooLow);
}

TEST_F(HangarRecordTest, EquipSwapsContentsAndKeepsUuidsAndTags) {
    EquipmentItem& weapon = rec().prop.weapon;
    weapon.id = 11;
    weapon.level = 30;
    weapon.experience = 9;
    // Uuid and tag belong to the place, slot or depot entry, and stay there; only id, level and
    // experience change sides.
    const std::string slotUuid = weapon.uuid;
    EquipmentItem& chosen = addEquipment(10, 12);
    chosen.experience = 4;
    const std::string depotUuid = chosen.uuid;
    auto items = hangar::slotItems(hangar::SLOT_WEAPON);
    // The equipped item comes first in the slot's list, as a pointer into the record itself, so
    // equipping through it changes the slot.
    ASSERT_EQ(items.front(), &weapon);
    EXPECT_EQ(hangar::equip(*items.front(), chosen), Outcome::Done);
    EXPECT_EQ(hangar::equip(weapon, weapon), Outcome::NothingToDo);
    EXPECT_EQ(weapon.uuid, slotUuid);
    EXPECT_EQ(weapon.tag, 1);
    EXPECT_EQ(weapon.id, 10);
    EXPECT_EQ(weapon.level, 12);
    EXPECT_EQ(weapon.experience, 4);
    EXPECT_EQ(chosen.uuid, depotUuid);
    EXPECT_EQ(chosen.tag, 0);
    EXPECT_EQ(chosen.id, 11);
    EXPECT_EQ(chosen.level, 30);
    EXPECT_NE(savedJson().dump().find(depotUuid), std::string::npos);
    dataUser::load();
    EXPECT_EQ(rec().prop.weapon.id, 10);
    EXPECT_EQ(rec().depot.equipment.at(depotUuid).level, 30);
}

TEST_F(HangarRecordTest, DepotSaleAndExpansion) {
    // Only the uuids are kept, since the sale removes the items themselves.
    const std::string body = addEquipment(1).uuid;
    const std::string stone = addResource(24);
    const std::string kept = addResource(21);
    const int count = dataUser::getPropCount();
    setMoney(3, 0);
    EXPECT_EQ(hangar::sellPrice({body}, {stone}), 1000);
    EXPECT_EQ(hangar::sell({body}, {stone}), Outcome::Done);
    EXPECT_EQ(rec().diamond, 1003);
    EXPECT_EQ(dataUser::getPropCount(), count - 2);
    EXPECT_TRUE(rec().depot.resource.count(kept));
    // Uuids no longer in the depot are worth nothing, so repeating a sale pays no second time.
    EXPECT_EQ(hangar::sell({body}, {stone}), Outcome::NothingToDo) << "sold items cannot be sold again";
    EXPECT_EQ(rec().diamond, 1003);
    dataUser::load();
    EXPECT_EQ(rec().diamond, 1003);
    EXPECT_FALSE(rec().depot.equipment.count(body));

    const int capacity = dataUser::getDepotMaxCapacity();
    setMoney(19999, 0);
    EXPECT_EQ(hangar::expandDepot(), Outcome::TooFewDiamonds);
    EXPECT_EQ(dataUser::getDepotMaxCapacity(), capacity);
    setMoney(20000, 0);
    EXPECT_EQ(hangar::expandDepot(), Outcome::Done);
    EXPECT_EQ(rec().diamond, 0);
    dataUser::load();
    // One expansion costs 20000 diamonds and adds 10 places, both read back from the save.
    EXPECT_EQ(dataUser::getDepotMaxCapacity(), capacity + 10);
    EXPECT_EQ(rec().diamond, 0);
}

TEST_F(HangarRecordTest, PlanePurchasesExactOneShortAndTwice) {
    const int pay = row(4).pay;
    ASSERT_EQ(pay, 400);
    setMoney(pay - 1, 0);
    EXPECT_EQ(hangar::buyEquipment(4), Outcome::TooFewDiamonds);
    EXPECT_TRUE(rec().depot.equipment.empty());
    setMoney(2 * pay, 0);
    EXPECT_EQ(hangar::buyEquipment(4), Outcome::Done);
    EXPECT_EQ(hangar::buyEquipment(4), Outcome::Done);
    EXPECT_EQ(rec().diamond, 0);
    // Each purchase makes its own depot entry, so buying the same row twice gives two items, not
    // one with a count.
    ASSERT_EQ(rec().depot.equipment.size(), 2u);
    for (const auto& [k, item] : rec().depot.equipment) {
        EXPECT_EQ(item.id, 4);
        EXPECT_EQ(item.level, 20);
    }
}

// A save that fails undoes removals and changes as well as the currencies.
TEST_F(HangarRecordTest, AFailedSaveChangesNothing) {
    equipBody(1, 20);
    const std::string stone = addResource(24);
    addEquipment(1, 4);
    for (int id : {4, 5, 6})
        addMaterial(id);
    setMoney(0, 5000);
    // One good save comes first, so the later failures are due to the blocked path and not to the
    // record.
    ASSERT_TRUE(writePlayerData2File());
    std::filesystem::remove(savePath());
    // A directory in the place of the save file makes writing it fail.
    std::filesystem::create_directory(savePath());
    const std::size_t equipment = rec().depot.equipment.size();
    EXPECT_EQ(hangar::strengthenPlain(rec().prop.body, {{true, stone, 5000}}), Outcome::NotSaved);
    bool saved = true;
    // Ready only says that the checks passed; whether the advance was kept is told by the saved
    // flag.
    EXPECT_EQ(hangar::advance(1, rec().prop.body, false, &saved), AdvanceCode::Ready);
    EXPECT_FALSE(saved);
    EXPECT_EQ(hangar::sell({}, {stone}), Outcome::NotSaved);
    EXPECT_EQ(rec().coins, 5000);
    EXPECT_EQ(rec().diamond, 0);
    EXPECT_EQ(rec().prop.body.id, 1);
    EXPECT_EQ(rec().prop.body.level, 20);
    EXPECT_TRUE(rec().depot.resource.count(stone));
    // The advance had already used up the duplicate and three materials, so both counts show that
    // removals are put back too.
    EXPECT_EQ(rec().depot.equipment.size(), equipment);
    EXPECT_EQ(rec().depot.material.size(), 3u);
    // Removes the blocking directory so that later saves to this path can work.
    std::filesystem::remove(savePath());
}

} // namespace
