// The shop's goods, rows 1..10 in the order the shop shows them.
#pragma once
#include <map>

struct ShopRow {
    int id = 0;
    int goodsID = 0; // an ItemId
    int coins = 0;   // 0 when the price is in diamonds
    int diamond = 0; // 0 when the price is in coins
};

extern const std::map<int, ShopRow> ShopConf;
