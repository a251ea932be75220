/*
 * Each diamond buys 1000 coins here, 1200 in the larger pack.
 */
#include "CoinsConf.h"

const std::vector<CoinsPack> CoinsConf = {{10000, 10}, {36000, 30}};
