// The count of claimable task rewards behind the top bar's badge, over the task states that matter.
#include "app/layers/TaskLayer.h"

#include "RecordTestEnv.h"
#include <functional>

namespace {

// Each case travels the same way: setUp edits the user record, getIconNum counts from it, and the
// result must equal expected. The name becomes part of the test's name, so it must be unique and
// made of letters, digits or underscores.
struct CountCase {
    const char* name;
    std::function<void(UserData&)> setUp;
    int expected;
};

// Appends blank levels until the wanted one exists, because the result of find is used without a
// null check. Levels below it keep the stars they already had.
void winLevel(UserData& u, int level, int star) {
    while (u.levels.count() < level)
        u.levels.append({});
    u.levels.find(level)->star = star;
}

class TaskBadgeCount : public RecordTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(TaskBadgeCount, CountsOneForEachMetRowAndNothingClaimedOrFinished) {
    dataUser::load();
    GetParam().setUp(dataUser::user_data());
    EXPECT_EQ(TaskLayer::getIconNum(), GetParam().expected);
}

const CountCase COUNT_CASES[] = {
    {"NewPlayer", [](UserData&) {}, 0},
    {"FirstDailyOnce", [](UserData& u) { u.task.task41 = 1; }, 1},
    {"DailyClaimed", [](UserData& u) { u.task.task45 = 2000; }, 0},
    {"DailyShortOfItsNum", [](UserData& u) { u.task.task42 = 2; }, 0},
    {"LevelWonWithOneStar", [](UserData& u) { winLevel(u, 1, 1); }, 1},
    {"TwoStarsMeetOnlyTheFirstChain", [](UserData& u) { winLevel(u, 1, 2); }, 1},
    {"ThreeStarsMeetBothChains", [](UserData& u) { winLevel(u, 1, 3); }, 2},
    {"StartedButNotWon", [](UserData& u) { winLevel(u, 1, 0); }, 0},
    {"EquipmentExactlyTen", [](UserData& u) { u.prop.body.level = 10; }, 0},
    {"EquipmentEleven", [](UserData& u) { u.prop.armor.level = 11; }, 1},
    {"BattleWinsReached", [](UserData& u) { u.task.task51.num = 5; }, 1},
    {"BattleRewardTaken",
     [](UserData& u) {
         // The count of 5 is reached, as in BattleWinsReached, so only the true flag keeps this
         // row out.
         u.task.task51 = {5, true, false};
     },
     0},
    {"FinishedChainsCountNothing",
     [](UserData& u) {
         // 52 and 152 lie one past the last rows, so even level 51 with three stars adds nothing.
         u.task.task1 = 52;
         u.task.task2 = 152;
         winLevel(u, 51, 3);
     },
     0},
    {"Everything",
     [](UserData& u) {
         // The sum is 2 for the star chains, 1 for the weapon above level 10, 5 for the daily
         // tasks and 3 for the battle tasks, which makes 11.
         winLevel(u, 1, 3);
         u.prop.weapon.level = 20;
         u.task.task41 = u.task.task43 = u.task.task45 = 1;
         u.task.task42 = 3;
         u.task.task44 = 2;
         u.task.task51.num = 5;
         u.task.task52.num = 3;
         u.task.task53.num = 1;
     },
     11},
};

INSTANTIATE_TEST_SUITE_P(Table, TaskBadgeCount, ::testing::ValuesIn(COUNT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
