/*
 * Works out what feeding does to an item without changing the item itself. preview adds the fed
 * experience to what the item has accumulated since minLevel and compares the total with the row's
 * span: the result is full, stays in its level, or climbs level by level while each level's price
 * is added as an exact fraction.
 */
#include "Strengthen.h"

#include "dataProp.h"

#include <algorithm>
#include <cassert>
#include <numeric>

Coins Coins::share(std::int64_t price, std::int64_t part, std::int64_t whole) {
    assert(whole > 0);
    // Multiply before dividing: the fraction stays exact.
    const std::int64_t n = price * part;
    // Price 10 for 1 of 4 gives 10/4, reduced to 5/2, which charge() rounds up to 3.
    const std::int64_t g = std::gcd(n, whole);
    return {n / (g ? g : 1), whole / (g ? g : 1)};
}

Coins Coins::operator+(const Coins& o) const {
    const std::int64_t n = num * o.den + o.num * den;
    const std::int64_t d = den * o.den;
    // Reducing after each addition holds down the products of a long climb.
    const std::int64_t g = std::gcd(n, d);
    return {n / g, d / g};
}

namespace strengthen {

namespace {
UpgradeRow rowAt(int level) {
    auto row = dataProp::getUpgrade(level);
    assert(row && "the strengthen table covers every level of every band");
    return row.value_or(UpgradeRow{});
}
} // namespace

int need(const EquipmentRow& row, int level) {
    return rowAt(level).experienceOf(row.quality);
}

int price(const EquipmentRow& row, int level) {
    return rowAt(level).priceOf(row.quality);
}

// The need of maxLevel itself is left out: levels 1 to 4 sum the needs of 1, 2 and 3.
long long span(const EquipmentRow& row) {
    long long s = 0;
    for (int l = row.minLevel; l < row.maxLevel; ++l)
        s += need(row, l);
    return s;
}

long long accumulated(const EquipmentRow& row, const EquipmentItem& item) {
    long long a = item.experience;
    for (int l = row.minLevel; l < item.level; ++l)
        a += need(row, l);
    return a;
}

bool isFull(const EquipmentRow& row, const EquipmentItem& item) {
    return item.level >= row.maxLevel && item.experience >= need(row, row.maxLevel);
}

Preview full(const EquipmentRow& row) {
    return {row.maxLevel, need(row, row.maxLevel), row.attackAt(row.maxLevel), {}};
}

Preview preview(const EquipmentRow& row, const EquipmentItem& item, long long fed) {
    const int level = item.level;
    const int x = item.experience;
    const long long total = accumulated(row, item) + fed;
    if (level >= row.maxLevel) return {level, x, row.attackAt(level), {}};
    const int needHere = need(row, level);
    const int priceHere = price(row, level);
    // The rest of this level; experience beyond the maximum costs nothing.
    Coins coins = Coins::share(priceHere, std::max(0, needHere - x), needHere);
    // This test comes first, so the climb below always stops before maxLevel.
    if (total >= span(row)) {
        for (int l = level + 1; l < row.maxLevel; ++l)
            coins = coins + Coins::of(price(row, l));
        Preview p = full(row);
        p.coins = coins;
        return p;
    }
    // An exact fill stays here with a full bar: at 40 of 100, feeding 60 gives 100 of 100, and 61
    // gives 1 in the next level.
    if (x + fed <= needHere)
        return {level, static_cast<int>(x + fed), row.attackAt(level),
                Coins::share(priceHere, fed, needHere)};

    long long reached = accumulated(row, {"", row.id, level + 1, 0});
    int l = level + 1;
    // With needs 100, 150 and 200 from level 1 and a total of 270, reached goes from 100 to 250
    // and the item ends in level 3 with 20, paying 20/200 of that level's price.
    while (total >= reached + need(row, l)) {
        coins = coins + Coins::of(price(row, l));
        reached += need(row, l);
        ++l;
    }
    const int rest = static_cast<int>(total - reached);
    coins = coins + Coins::share(price(row, l), rest, need(row, l));
    return {l, rest, row.attackAt(l), coins};
}

} // namespace strengthen
