// The game's constant tables, read by key everywhere: atlas paths, sounds, texts, layouts, fonts,
// settings keys, analytics ids and icon frames.
#pragma once

// User-settings key strings.
inline constexpr struct {
    const char* ENERGY_NUM = "EnergyNum";
    const char* DIAMOND_NUM = "DiamondNum";
    const char* COINS_NUM = "CoinsNum";
    const char* FIRST_LOTTERY = "FirstLottery";
} GAME_KEY;
