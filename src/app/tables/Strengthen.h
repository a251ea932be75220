// The strengthen arithmetic of the hangar: what feeding experience to an item makes of it and what it
// costs, in exact fractions so that a price is never a coin off through rounding.
#pragma once
#include "UserRecord.h"
#include "datas/PEquip.h"
#include <cstdint>
#include <optional>

// A non-negative exact fraction of coins.
struct Coins {
    std::int64_t num = 0;
    std::int64_t den = 1;

    static Coins of(std::int64_t whole) { return {whole, 1}; }
    // price × part / whole, kept exact.
    static Coins share(std::int64_t price, std::int64_t part, std::int64_t whole);
    Coins operator+(const Coins& o) const;
    bool operator==(const Coins& o) const { return num * o.den == o.num * den; }
    // The whole part (the label) and the charge (the price rounded up).
    std::int64_t whole() const { return num / den; }
    std::int64_t charge() const { return (num + den - 1) / den; }
    bool exceeds(std::int64_t held) const { return num > held * den; }
};

namespace strengthen {

// need(l): experience that level l takes to reach l + 1 for the row's quality; price(l): its coins.
int need(const EquipmentRow& row, int level);
int price(const EquipmentRow& row, int level);
// S: experience from minLevel to maxLevel. A: the item's experience accumulated since minLevel.
long long span(const EquipmentRow& row);
long long accumulated(const EquipmentRow& row, const EquipmentItem& item);
bool isFull(const EquipmentRow& row, const EquipmentItem& item);

struct Preview {
    int level = 0;
    int experience = 0;
    double attack = 0;
    Coins coins;
};

// What feeding `fed` experience makes of the item. A total that ends inside level maxLevel - 1 stays
// there with its remainder; beyond the maximum nothing is charged.
Preview preview(const EquipmentRow& row, const EquipmentItem& item, long long fed);
// The item at maxLevel, full.
Preview full(const EquipmentRow& row);

} // namespace strengthen
