/*
 * Holds one constant row per pickup kind, with the kind as both key and id.
 */
#include "RewardConf.h"

const std::map<int, RewardRow> RewardConf = {
    {1, {1, "Small star", 1}},      {2, {2, "Star", 5}},
    {3, {3, "Big star", 20}},       {4, {4, "Power up", 1}},
    {5, {5, "Double power up", 2}}, {6, {6, "Shield", 300}},
    {7, {7, "Repair", 0.25}},
};
