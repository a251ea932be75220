/*
 * Fills the five task tables at start-up: loops over levels 1 to 51 generate the two level chains,
 * and the other three tables are written out. Reward amounts stand both in a row's text and in its
 * number fields, so the two have to change together. Ids start at 1, 101, 201, 501 and 601, which
 * keeps the tables' ranges apart.
 */
#include "TaskConf.h"

namespace {

// Boss levels pay 3000 coins, elite levels 1000, the others 500; the win screen counts the same classes.
int chainOneCoins(int level) {
    // Level 11 gives 3000, level 15 gives 1000, and level 12, being in neither list, gets 500.
    switch (level) {
    case 4:
    case 11:
    case 21:
    case 31:
    case 41:
    case 51:
        return 3000;
    case 8:
    case 15:
    case 18:
    case 25:
    case 28:
    case 35:
    case 38:
    case 45:
    case 48:
        return 1000;
    default:
        return 500;
    }
}

std::map<int, LevelTaskRow> makeChainOne() {
    std::map<int, LevelTaskRow> rows;
    for (int level = 1; level <= 51; ++level) {
        // Taken once for both the text and the coins field, so the shown and the stored reward
        // agree.
        const int coins = chainOneCoins(level);
        std::string text =
            "Finish the stage " + std::to_string(level) + "     reward:" + std::to_string(coins) + " coins";
        rows[level] = {level, 1, std::move(text), level, 1, coins, 0};
    }
    return rows;
}

std::map<int, LevelTaskRow> makeChainTwo() {
    std::map<int, LevelTaskRow> rows;
    for (int level = 1; level <= 51; ++level) {
        std::string text = "Finish the stage " + std::to_string(level) + " in 3 star    reward:20 diamonds";
        // The offset of 100 keeps this chain clear of ids 1..51: stage 7 becomes row 107, which
        // asks for 3 stars and pays 20 diamonds and no coins.
        rows[100 + level] = {100 + level, 1, std::move(text), level, 3, 0, 20};
    }
    return rows;
}

} // namespace

const std::map<int, LevelTaskRow> Task1Conf = makeChainOne();
const std::map<int, LevelTaskRow> Task2Conf = makeChainTwo();

// The level asked for is ten times the id's last two digits: row 203 wants level 30.
const std::map<int, EquipLevelTaskRow> Task3Conf = {
    {201, {201, 2, "Own a 10 - level armour   reward:3000 coins    40 diamonds", 10, 3000, 40}},
    {202, {202, 2, "Own a 20 - level armour   reward:3000 coins     40 diamonds", 20, 3000, 40}},
    {203, {203, 2, "Own a 30 - level armour   reward:5000 coins     40 diamonds", 30, 5000, 40}},
    {204, {204, 2, "Own a 40 - level armour   reward:5000 coins     40 diamonds", 40, 5000, 40}},
    {205, {205, 2, "Own a 50 - level armour   reward:10000 coins     40 diamonds", 50, 10000, 40}},
    {206, {206, 2, "Own a 60 - level armour   reward:10000 coins     40 diamonds", 60, 10000, 40}},
    {207, {207, 2, "Own a 70 - level armour   reward:13000 coins     40 diamonds", 70, 13000, 40}},
    {208, {208, 2, "Own a 80 - level armour   reward:13000 coins     40 diamonds", 80, 13000, 40}},
    {209, {209, 2, "Own a 90 - level armour   reward:20000 coins     40 diamonds", 90, 20000, 40}},
    {210, {210, 2, "Own a 100 - level armour   reward:20000 coins     40 diamonds", 100, 20000, 40}},
};

const std::map<int, DailyTaskRow> Task4Conf = {
    {501, {501, 6, "upgrade arms 1 time    reward:500 coins    10 diamonds", 1, 500, 10}},
    {502, {502, 6, "upgrade arms 3 times    reward:2000 coins    20 diamonds", 3, 2000, 20}},
    {503, {503, 7, "advanced arms 1 time    reward:1000 coins    30 diamonds", 1, 1000, 30}},
    {504, {504, 7, "advanced arms 2 times    reward:2000 coins    40 diamonds", 2, 2000, 40}},
    {505, {505, 8, "Discovery 1 time    reward:5000 coins    100 diamonds", 1, 5000, 100}},
};

// Harder classes ask for fewer wins and pay more energy: 5 wins give 20, 1 win gives 50.
const std::map<int, ChallengeTaskRow> Task5Conf = {
    {601, {601, 3, "Challenge 5 times of normal stage     reward:20 strength", 5, 20}},
    {602, {602, 4, "Challenge 3 times of Elite stage    reward:30 strength", 3, 30}},
    {603, {603, 5, "Challenge 1 time of BOSS stage    reward:50 strength", 1, 50}},
};
