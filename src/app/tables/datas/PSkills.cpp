/*
 * Builds the constant map of equipment skills at start-up from literal rows. Ids run in groups of
 * three, levels 1 to 3, and each key repeats its row's id. Texts that several rows use are named
 * constants, so an edit to one of them shows in every row that names it.
 */
#include "PSkills.h"

namespace {
// Rows 1 and 13 share this text, and their parameters 0.03 and 0.15 state the same 3% and 15%.
// Neither is derived from the other, so both have to change together.
const char* SHARP1 = "Damage per second \n increased by 3%, at most 15%";
const char* SHARP2 = "Damage per second \n increased by 4%, at most 20%";
const char* SHARP3 = "Damage per second \n increased by 5%, at most 25%";
// The chance of 15% is parameter1 0.15, while the 50% increase is held in parameter2 as the whole
// factor 1.5; 70% is likewise 1.7 and 100% is 2.
const char* CRIT1 = "Bullet injuries 15% \n chance to increase 50%";
const char* CRIT2 = "Bullet injuries 20% \n chance to increase 70%";
const char* CRIT3 = "Bullet injuries 25% \n chance to increase 100%";
const char* COURAGE30 = "When hurt,30% chance \n to upgrade equipment level";
const char* COURAGE40 = "When hurt,40% chance \n to upgrade equipment level";
} // namespace

// Rows 24 and 27 act with 0.5 although their text says 40%: the parameters rule, the texts only show.
const std::map<int, SkillInfo> PSkills = {
    {1, {1, "sharp", 1, SHARP1, 0.03, 0.15}},
    {2, {2, "sharp", 2, SHARP2, 0.04, 0.2}},
    {3, {3, "sharp", 3, SHARP3, 0.05, 0.25}},
    {4, {4, "Crit", 1, CRIT1, 0.15, 1.5}},
    {5, {5, "Crit", 2, CRIT2, 0.2, 1.7}},
    {6, {6, "Crit", 3, CRIT3, 0.25, 2}},
    {7, {7, "bounce", 1, "20% chance of attack \n will bounce", 0.2, std::nullopt}},
    {8, {8, "bounce", 2, "25% chance of attack \n will bounce", 0.25, std::nullopt}},
    {9, {9, "bounce", 3, "30% chance of attack \n will bounce", 0.3, std::nullopt}},
    {10, {10, "Crit", 1, CRIT1, 0.15, 1.5}},
    {11, {11, "Crit", 2, CRIT2, 0.2, 1.7}},
    {12, {12, "Crit", 3, CRIT3, 0.25, 2}},
    {13, {13, "sharp", 1, SHARP1, 0.03, 0.15}},
    {14, {14, "sharp", 2, SHARP2, 0.04, 0.2}},
    {15, {15, "sharp", 3, SHARP3, 0.05, 0.25}},
    {16, {16, "Crit", 1, CRIT1, 0.15, 1.5}},
    {17, {17, "Crit", 2, CRIT2, 0.2, 1.7}},
    {18, {18, "Crit", 3, CRIT3, 0.25, 2}},
    {19, {19, "avoid", 1, "Reduce the damage by \n 15%", 0.15, std::nullopt}},
    {20, {20, "avoid", 2, "Reduce the damage \n by 20%", 0.2, std::nullopt}},
    {21, {21, "avoid", 3, "Reduce the damage \n by 25%", 0.25, std::nullopt}},
    {22, {22, "Courageously", 1, COURAGE30, 0.3, std::nullopt}},
    {23, {23, "Courage", 2, COURAGE40, 0.4, std::nullopt}},
    {24, {24, "Courage", 3, COURAGE40, 0.5, std::nullopt}},
    {25, {25, "Courage", 1, COURAGE30, 0.3, std::nullopt}},
    {26, {26, "Courage", 2, COURAGE40, 0.4, std::nullopt}},
    {27, {27, "Courage", 3, COURAGE40, 0.5, std::nullopt}},
};
