// The diamond-to-coin exchange packs, in the order the exchange offers them.
#pragma once
#include <vector>

struct CoinsPack {
    int coins = 0;   // received
    int diamond = 0; // paid
};

extern const std::vector<CoinsPack> CoinsConf;
