#include "ShopConf.h"

// id: {id, goodsID, coins, diamond}. Every good is the first step of an equipment line.
const std::map<int, ShopRow> ShopConf = {
    {1, {1, 64, 0, 500}},    {2, {2, 46, 0, 500}},     {3, {3, 55, 0, 500}},   {4, {4, 61, 200000, 0}},
    {5, {5, 52, 200000, 0}}, {6, {6, 43, 200000, 0}},  {7, {7, 31, 10000, 0}}, {8, {8, 49, 10000, 0}},
    {9, {9, 58, 10000, 0}},  {10, {10, 40, 10000, 0}},
};
