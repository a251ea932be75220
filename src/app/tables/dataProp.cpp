/*
 * Sorts item ids into classes, hands out copies of the item, upgrade, shop, lottery and reward
 * rows, and checks these tables against each other. Equipment has two numberings: its own ids
 * 1-39, and the item ids 31-69, which differ by ITEM_EQUIPMENT_OFFSET. The checks report to
 * TableErrors and carry on, leaving out only the rules that need an absent row. validatePropTables
 * runs them all on the program's own tables.
 */
#include "dataProp.h"

#include <cmath>
#include <set>
#include <string>

namespace {

// A miss gives nullopt and not a default row, so callers can tell an unknown id from a row of
// zeros.
template <class Map> auto copyRow(const Map& table, int id) -> std::optional<typename Map::mapped_type> {
    auto it = table.find(id);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

std::string str(int v) {
    return std::to_string(v);
}

// The level band of a quality: 1 is levels 1-20, then twenty levels per step.
int bandLow(int quality) {
    // From quality 2 on, a band starts at the top of the one below: quality 2 is 20-40 and shares
    // level 20 with quality 1.
    return quality == 1 ? 1 : (quality - 1) * 20;
}
int bandHigh(int quality) {
    return quality * 20;
}

// Decimal odds such as 0.1 have no exact binary form, so ten of them need not add up to exactly 1;
// the margin absorbs that rounding.
bool nearOne(double sum) {
    return std::fabs(sum - 1.0) < 1e-9;
}

} // namespace

// Numbers in the gaps, such as 0 or 70, come out as None, which the shop check reports as not
// being an item.
ItemClass itemClassOf(int itemId) {
    if (itemId >= 1 && itemId <= 15) return ItemClass::Material;
    if (itemId >= 16 && itemId <= 30) return ItemClass::Resource;
    if (itemId >= 31 && itemId <= 69) return ItemClass::Equipment;
    if (itemId == ITEM_BOMB) return ItemClass::Bomb;
    if (itemId == ITEM_SHIELD) return ItemClass::Shield;
    return ItemClass::None;
}

std::optional<int> equipmentIdOfItem(int itemId) {
    if (itemClassOf(itemId) != ItemClass::Equipment) return std::nullopt;
    return itemId - ITEM_EQUIPMENT_OFFSET;
}

// Equipment takes its quality from PEquip and every other item from PropConf. An id without a row
// gives 0, which lies below the 1..5 that equipment may have.
int qualityOfItem(int itemId) {
    if (auto equipmentId = equipmentIdOfItem(itemId)) {
        auto row = PEquip.find(*equipmentId);
        return row == PEquip.end() ? 0 : row->second.quality;
    }
    auto row = PropConf.find(itemId);
    return row == PropConf.end() ? 0 : row->second.quality;
}

namespace dataProp {

std::optional<EquipmentRow> getPlayerEquip(int equipmentId) {
    return copyRow(PEquip, equipmentId);
}
std::optional<PropRow> getProp(int itemId) {
    return copyRow(PropConf, itemId);
}
std::optional<UpgradeRow> getUpgrade(int level) {
    return copyRow(UpgradeConf, level);
}
std::optional<EquipmentUpRow> getEquimentUp(int equipmentId) {
    return copyRow(EquimentUpConf, equipmentId);
}
std::optional<ShopRow> getShop(int row) {
    return copyRow(ShopConf, row);
}
// Copies every pool on each call, so changes made by the caller do not reach the table.
std::map<int, std::vector<LotteryEntry>> getLottery() {
    return Lottery;
}
std::vector<QualityOdds> getLottery2() {
    return Lottery2;
}
std::optional<RewardRow> getReward(int id) {
    return copyRow(RewardConf, id);
}

// The first loop finds ids without a row and the second judges the rows that exist, so a stray key
// such as 40 shows up only in the second.
void checkEquipTable(const std::map<int, EquipmentRow>& table, TableErrors& errors) {
    const char* T = "PEquip";
    for (int id = 1; id <= 39; ++id)
        if (!table.count(id)) errors.add(T, str(id), "row is missing (equipment ids 1-39 all have rows)");
    for (const auto& [key, r] : table) {
        const std::string row = str(key);
        if (r.id != key) errors.add(T, row, "id " + str(r.id) + " differs from the row's key");
        if (key < 1 || key > 39) errors.add(T, row, "equipment ids run from 1 to 39");
        if (r.name.empty()) errors.add(T, row, "name is empty");
        if (r.quality < 1 || r.quality > 5) errors.add(T, row, "quality must be 1..5");
        if (r.kind < KIND_BODY || r.kind > KIND_ARMOR) errors.add(T, row, "kind must be 1..4");
        // A band needs at least two levels, as equal minLevel and maxLevel are reported.
        if (r.minLevel < 1 || r.maxLevel > 100 || r.minLevel >= r.maxLevel)
            errors.add(T, row, "level band must lie within 1..100 with minLevel below maxLevel");
        // The limits differ: initAttack must be above 0, while a growthAttack of 0 passes.
        if (r.initAttack <= 0 || r.growthAttack < 0) errors.add(T, row, "attack figures must be positive");
        if (r.sell < 0 || r.pay < 0) errors.add(T, row, "prices must not be negative");
        if (r.icontype < 1 || r.icontype > 4) errors.add(T, row, "icontype must name one of the 4 icons");
        // Ids 37-39 follow no line pattern, so they get only the general rules above, plus the
        // kind rule for 37 below.
        if (key >= 1 && key <= 36) {
            // Three lines of three advance steps per kind; quality = line + step.
            const int kind = (key - 1) / 9 + 1;
            const int line = (key - 1) % 9 / 3 + 1;
            const int step = (key - 1) % 3;
            const int quality = line + step;
            if (r.kind != kind) errors.add(T, row, "kind must be " + str(kind) + " for this id");
            if (r.type != line) errors.add(T, row, "type must be the line number " + str(line));
            if (r.quality != quality)
                errors.add(T, row, "quality must be " + str(quality) + " (line + step)");
            if (r.minLevel != bandLow(quality) || r.maxLevel != bandHigh(quality))
                errors.add(T, row,
                           "level band must be " + str(bandLow(quality)) + "-" + str(bandHigh(quality)) +
                               " for quality " + str(quality));
        }
        if (key == 37 && r.kind != KIND_BODY) errors.add(T, row, "equipment 37 must be a body");
    }
}

void checkPropTable(const std::map<int, PropRow>& table, TableErrors& errors) {
    const char* T = "PropConf";
    for (int id : {ITEM_BOMB, ITEM_SHIELD})
        if (!table.count(id)) errors.add(T, str(id), "row is missing");
    for (int id = 1; id <= 30; ++id) {
        auto it = table.find(id);
        if (it == table.end()) {
            errors.add(T, str(id), "row is missing (ItemIds 1-30 all have rows)");
            continue;
        }
        const PropRow& r = it->second;
        // Three ids share a tier: id 8 gives 7 % 15 / 3 + 1 = 3. Only materials are held to it;
        // the quality of a resource is not tested here.
        const int tier = (id - 1) % 15 / 3 + 1;
        if (r.id != id) errors.add(T, str(id), "id differs from the row's key");
        // A missing type is as wrong as one out of range, and the presence test must come before
        // the value is read.
        if (!r.type || *r.type < 1 || *r.type > 3)
            errors.add(T, str(id), "type must name one of the 3 pictures");
        if (id <= 15 && r.quality != tier) errors.add(T, str(id), "a material's quality must be its tier");
        // Both figures must be present on a resource, but experience has to be above 0 while a
        // sell price of 0 passes.
        if (id > 15 && (!r.experience || *r.experience <= 0))
            errors.add(T, str(id), "a resource must give experience");
        if (id > 15 && (!r.sell || *r.sell < 0)) errors.add(T, str(id), "a resource needs a sell price");
    }
    // Catches surplus rows, which the loop above cannot see because it looks up only the ids it
    // expects. Equipment items 31-69 are rejected as well, since their rows belong in PEquip.
    for (const auto& [key, r] : table)
        if (itemClassOf(key) != ItemClass::Material && itemClassOf(key) != ItemClass::Resource &&
            key != ITEM_BOMB && key != ITEM_SHIELD)
            errors.add(T, str(key), "not an item id of this table (1-30, 100, 101)");
}

void checkUpgradeTable(const std::map<int, UpgradeRow>& table, TableErrors& errors) {
    const char* T = "UpgradeConf";
    // The row of the level before, for the comparison below. It points into the map, whose
    // elements stay in place while the loop runs.
    const UpgradeRow* prev = nullptr;
    for (int level = 1; level <= 100; ++level) {
        auto it = table.find(level);
        if (it == table.end()) {
            errors.add(T, str(level), "row is missing (levels 1-100 all have rows)");
            // Forgets the older row, so a gap gives one error and no comparison across it: with
            // level 7 absent, level 8 is not measured against level 6.
            prev = nullptr;
            continue;
        }
        const UpgradeRow& r = it->second;
        if (r.id != level) errors.add(T, str(level), "id differs from the row's key");
        for (int q = 1; q <= 5; ++q) {
            if (r.experienceOf(q) <= 0 || r.priceOf(q) <= 0)
                errors.add(T, str(level),
                           "experience" + str(q) + " and price" + str(q) + " must be positive");
            // Equal values pass, only a drop is reported; level 1 has no previous row and skips
            // the test.
            if (prev && (r.experienceOf(q) < prev->experienceOf(q) || r.priceOf(q) < prev->priceOf(q)))
                errors.add(T, str(level), "column " + str(q) + " must not fall below the previous level");
        }
        prev = &r;
    }
}

void checkAdvanceTable(const std::map<int, EquipmentUpRow>& table, const std::map<int, EquipmentRow>& equip,
                       TableErrors& errors) {
    const char* T = "EquimentUpConf";
    for (int id = 1; id <= 36; ++id) {
        auto it = table.find(id);
        if (it == table.end()) {
            errors.add(T, str(id), "row is missing (equipment ids 1-36 all advance)");
            continue;
        }
        const EquipmentUpRow& r = it->second;
        const std::string row = str(id);
        const bool lastStep = (id - 1) % 3 == 2;
        if (r.id != id) errors.add(T, row, "id differs from the row's key");
        if (r.afterID != (lastStep ? id : id + 1))
            errors.add(T, row,
                       lastStep ? "the last step of a line must advance to itself"
                                : "afterID must be the next step of the line");
        if (r.material1 != id) errors.add(T, row, "material1 must be the row's own equipment id");
        if (r.diamond != 0) errors.add(T, row, "diamond must be 0");
        if (r.coins <= 0) errors.add(T, row, "coins must be positive");
        auto self = equip.find(id);
        auto after = equip.find(r.afterID);
        // The level and material rules below read both rows, so neither iterator may be end() past
        // this point. For the last step of a line both lookups should find the same row.
        if (self == equip.end() || after == equip.end()) {
            errors.add(T, row, "id or afterID has no PEquip row");
            continue;
        }
        // ties the advance to the end of the item's own band: a quality 2 item with the band 20-40
        // needs level 40 here.
        if (r.level != self->second.maxLevel) errors.add(T, row, "level must be the top of the item's band");
        // The quality is that of the item after the advance, not before it. Quality 3 asks for 3 *
        // 3 - 2 = 7, 8 and 9, which are the three materials of tier 3 in checkPropTable.
        const int q = after->second.quality;
        if (r.material2 != 3 * q - 2 || r.material3 != 3 * q - 1 || r.material4 != 3 * q)
            errors.add(T, row, "materials must be the tier of afterID's quality " + str(q));
    }
    // The loop above never visits keys outside 1..36, so a row for equipment 37, for example, is
    // found only here.
    for (const auto& [key, r] : table)
        if (key < 1 || key > 36) errors.add(T, str(key), "only equipment ids 1-36 advance");
}

void checkShopTable(const std::map<int, ShopRow>& table, TableErrors& errors) {
    const char* T = "ShopConf";
    int expected = 1;
    for (const auto& [key, r] : table) {
        const std::string row = str(key);
        if (key != expected) errors.add(T, row, "rows must be numbered 1, 2, ... without a gap");
        // Continues from the key just seen, so a gap is reported once: keys 1, 2, 4, 5 give a
        // single error at 4. This relies on std::map walking its keys in rising order.
        expected = key + 1;
        if (r.id != key) errors.add(T, row, "id differs from the row's key");
        const ItemClass c = itemClassOf(r.goodsID);
        if (c == ItemClass::None) errors.add(T, row, "goodsID " + str(r.goodsID) + " is not an ItemId");
        // Looks in the program's own PEquip and not in a table passed in, unlike the advance and
        // lottery checks, so the result depends on PEquip whatever shop table is given.
        if (c == ItemClass::Equipment && !PEquip.count(r.goodsID - ITEM_EQUIPMENT_OFFSET))
            errors.add(T, row, "goodsID " + str(r.goodsID) + " names no PEquip row");
        // The comparison is true when both prices are above 0 or neither is. The tests for
        // negative values are still needed: 5 coins with -1 diamond would pass the comparison
        // alone.
        if ((r.coins > 0) == (r.diamond > 0) || r.coins < 0 || r.diamond < 0)
            errors.add(T, row, "exactly one of coins and diamond must be the price");
    }
}

// Odds must add up to 1 twice over: across the qualities, and within each pool. An empty list sums
// to 0 and is therefore reported too.
void checkLotteryTables(const std::vector<QualityOdds>& qualities,
                        const std::map<int, std::vector<LotteryEntry>>& pools,
                        const std::map<int, EquipmentRow>& equip, TableErrors& errors) {
    double sum = 0;
    for (size_t i = 0; i < qualities.size(); ++i) {
        sum += qualities[i].probability;
        if (!pools.count(qualities[i].quality))
            errors.add("Lottery2", str(int(i + 1)), "quality " + str(qualities[i].quality) + " has no pool");
    }
    if (!nearOne(sum)) errors.add("Lottery2", "all", "probabilities must add up to 1");
    for (const auto& [quality, list] : pools) {
        double poolSum = 0;
        std::set<int> ids;
        for (size_t i = 0; i < list.size(); ++i) {
            const LotteryEntry& e = list[i];
            const std::string row = str(quality) + "/" + str(int(i + 1));
            poolSum += e.probability;
            // Every listed id is noted, even one that fails the tests below, so that the search
            // for absent equipment after the loop does not report it as lacking.
            ids.insert(e.id);
            auto it = equip.find(e.id);
            if (it == equip.end())
                errors.add("Lottery", row, "equipment id " + str(e.id) + " has no PEquip row");
            else if (it->second.quality != quality)
                errors.add("Lottery", row, "equipment " + str(e.id) + " is not of the pool's quality");
            if (e.quality != quality) errors.add("Lottery", row, "quality must be the pool's key");
        }
        if (!nearOne(poolSum)) errors.add("Lottery", str(quality), "probabilities must add up to 1");
        // The opposite direction: each equipment up to id 36 must appear in the pool of its
        // quality. Ids 37-39 may be left out of the pools, and a quality that has no pool is not
        // visited here.
        for (const auto& [id, r] : equip)
            if (id <= 36 && r.quality == quality && !ids.count(id))
                errors.add("Lottery", str(quality), "pool lacks equipment " + str(id) + " of its quality");
    }
}

// No check relies on an earlier one having passed, since each deals with absent rows itself; the
// order decides only the order of the errors.
void validatePropTables(TableErrors& errors) {
    checkEquipTable(PEquip, errors);
    checkPropTable(PropConf, errors);
    checkUpgradeTable(UpgradeConf, errors);
    checkAdvanceTable(EquimentUpConf, PEquip, errors);
    checkShopTable(ShopConf, errors);
    checkLotteryTables(Lottery2, Lottery, PEquip, errors);
    // Only the presence of rows 1-7 is tested; what they hold is not looked at.
    for (int kind = 1; kind <= 7; ++kind)
        if (!RewardConf.count(kind)) errors.add("RewardConf", str(kind), "row is missing (pickup kinds 1-7)");
}

} // namespace dataProp
