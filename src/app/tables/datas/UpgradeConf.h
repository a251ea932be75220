// The strengthen table: per equipment level 1..100, the experience and coins of that level by quality.
#pragma once
#include <array>
#include <cstddef>
#include <map>

struct UpgradeRow {
    int id = 0; // the level
    // Experience an item of quality q needs at this level to reach the next (index q - 1); at an item's
    // maxLevel the experience that the full item holds.
    std::array<int, 5> experience{};
    // Coins for the whole of this level's experience at quality q (index q - 1).
    std::array<int, 5> price{};

    int experienceOf(int quality) const { return experience.at(static_cast<std::size_t>(quality - 1)); }
    int priceOf(int quality) const { return price.at(static_cast<std::size_t>(quality - 1)); }
};

extern const std::map<int, UpgradeRow> UpgradeConf;
