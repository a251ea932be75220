// The task screen opened from the top bar: the order and looks of its rows against the badge, and claims
// that pay their reward once, move a chain on, and leave a finished chain finished.
#include "RewardTestEnv.h"

#include "app/layers/TaskLayer.h"
#include "app/layers/Toast.h"

#include <functional>
#include <tuple>

namespace {

using TaskLayer::Look;

// Fills the list up to the level before setting its stars. Calls can be stacked: level 5 with one
// star, then level 6 with two, adds one more level and leaves level 5 as it was.
void winLevel(UserData& u, int level, int star) {
    while (u.levels.count() < level)
        u.levels.append({});
    u.levels.find(level)->star = star;
}

// Drives the task screen as a player would and reads results back from the widgets, so the tests
// compare what is displayed with the stored record. A test prepares the record, calls openTasks,
// then alternates claimRow with screen, badge and newestToast.
class TaskScreenTest : public RewardTest {
  protected:
    // Returns null when the screen is not found five frames after the press, so callers check it
    // or rely on it being open.
    engine::Node* openTasks() {
        pressBar("bar_btn/btn_task");
        game.step(5);
        return game.findByName(TaskLayer::NODE_NAME);
    }
    // Works out the look from the widgets alone. A missing or hidden button means in progress; a
    // visible one is claimable only if it is enabled and its label shows, and otherwise counts as
    // claimed.
    static Look lookOnScreen(engine::ui::Widget* row) {
        auto* b = engine::ui::seekWidget<engine::ui::Button>(row, "Button_1");
        if (!b || !b->isVisible()) return Look::InProgress;
        auto* label = engine::ui::seekWidgetByName(row, "BitmapLabel_8");
        return b->isEnabled() && label && label->isVisible() ? Look::Claimable : Look::Claimed;
    }
    // (id, look) of every row, top to bottom.
    static std::vector<std::pair<int, Look>> screen(engine::Node* tasks) {
        std::vector<std::pair<int, Look>> out;
        for (auto* row : rows(tasks))
            out.emplace_back(row->getTag(), lookOnScreen(row));
        return out;
    }
    // Presses the claim button of the row at `index`.
    void claimRow(engine::Node* tasks, std::size_t index) {
        // The rows are fetched again on each call, so no row pointer is kept across a claim. A
        // failed bounds check leaves only this helper, and the calling test goes on.
        auto r = rows(tasks);
        ASSERT_LT(index, r.size());
        // A row further down may lie outside the visible part of the list, where a tap could not
        // reach its button.
        scrollIntoView(r[index]);
        tapNode(engine::ui::seekWidgetByName(r[index], "Button_1"));
        game.step();
    }
    // A hidden or absent badge reads as "0", so it can be compared directly with a count of zero
    // turned into text.
    std::string badge() const {
        auto* b = barWidget("bar_btn/btn_task/Image_11");
        if (!b || !b->isVisible()) return "0";
        return barText("bar_btn/btn_task/Image_11/num_tips");
    }
    // The placeholder makes a missing toast fail the comparison with a readable message instead of
    // calling back() on an empty list.
    std::string newestToast() const {
        auto t = toasts();
        return t.empty() ? "<no toast>" : textsUnder(t.back()).front();
    }
};

constexpr Look C = Look::Claimable, P = Look::InProgress, D = Look::Claimed;

// The rows field is the complete expected list. It is compared as a vector, so a wrong order or an
// extra row fails just as a wrong look does.
struct ScreenCase {
    const char* name;
    std::function<void(UserData&)> setUp;
    std::vector<std::pair<int, Look>> rows;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScreenCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const ScreenCase& c, std::ostream* out) {
    *out << c.name;
}

class TaskScreenOrder : public TaskScreenTest, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(TaskScreenOrder, ChainsThenDailyRowsByGroupAndTheBadgeCountsTheClaimableOnes) {
    // The record is changed before the screen opens, so the rows are shown from the prepared
    // state.
    GetParam().setUp(dataUser::user_data());
    engine::Node* tasks = openTasks();
    ASSERT_NE(tasks, nullptr);
    const auto shown = screen(tasks);
    EXPECT_EQ(shown, GetParam().rows);
    // Three sources must agree: the looks counted here, getIconNum, and the number drawn on the
    // badge.
    long claimable = std::count_if(shown.begin(), shown.end(), [](auto& r) { return r.second == C; });
    EXPECT_EQ(TaskLayer::getIconNum(), claimable);
    EXPECT_EQ(badge(), std::to_string(claimable));
}

// The three chain rows stay on top whatever their look. The others are grouped as claimable, in
// progress, then claimed, and within a group they keep the order 501, 504, 502, 505, 503, 601,
// 602, 603.
const ScreenCase SCREEN_CASES[] = {
    {"NewPlayer",
     [](UserData&) {},
     {{1, P},
      {101, P},
      {201, P},
      {501, P},
      {504, P},
      {502, P},
      {505, P},
      {503, P},
      {601, P},
      {602, P},
      {603, P}}},
    {"FirstDailyOnce",
     [](UserData& u) { u.task.task41 = 1; },
     {{1, P},
      {101, P},
      {201, P},
      {501, C},
      {504, P},
      {502, P},
      {505, P},
      {503, P},
      {601, P},
      {602, P},
      {603, P}}},
    {"OneStarAndEquipmentTen",
     [](UserData& u) {
         // One star is enough for row 1 but not for row 101, and equipment at exactly 10 still
         // leaves row 201 in progress.
         winLevel(u, 1, 1);
         u.prop.body.level = 10;
     },
     {{1, C},
      {101, P},
      {201, P},
      {501, P},
      {504, P},
      {502, P},
      {505, P},
      {503, P},
      {601, P},
      {602, P},
      {603, P}}},
    {"ThreeStarsAndEquipmentEleven",
     [](UserData& u) {
         winLevel(u, 1, 3);
         u.prop.armor.level = 11;
     },
     {{1, C},
      {101, C},
      {201, C},
      {501, P},
      {504, P},
      {502, P},
      {505, P},
      {503, P},
      {601, P},
      {602, P},
      {603, P}}},
    {"StartedButNeverCleared",
     [](UserData& u) { winLevel(u, 1, 0); },
     {{1, P},
      {101, P},
      {201, P},
      {501, P},
      {504, P},
      {502, P},
      {505, P},
      {503, P},
      {601, P},
      {602, P},
      {603, P}}},
    {"DailyGroups",
     [](UserData& u) {
         // task4N feeds row 50N and task5N feeds row 60N. So 502 and 601 are met and move up, 505
         // (marked 2000) and 603 (flag true) are taken and sink, and 504 with a count of 1 stays
         // in progress.
         u.task.task45 = 2000;
         u.task.task51 = {5, false, false};
         u.task.task53 = {1, true, false};
         u.task.task44 = 1;
         u.task.task42 = 3;
     },
     {{1, P},
      {101, P},
      {201, P},
      {502, C},
      {601, C},
      {501, P},
      {504, P},
      {503, P},
      {602, P},
      {505, D},
      {603, D}}},
    {"FinishedChainsShowTheirLastRowDone",
     [](UserData& u) {
         // Each chain stands one past its end, yet the screen shows the last real row: 52 shows
         // 51, 152 shows 151 and 211 shows 210.
         u.task.task1 = 52;
         u.task.task2 = 152;
         u.task.task3 = 211;
         winLevel(u, 51, 3);
         u.prop.body.level = 120;
     },
     {{51, D},
      {151, D},
      {210, D},
      {501, P},
      {504, P},
      {502, P},
      {505, P},
      {503, P},
      {601, P},
      {602, P},
      {603, P}}},
};

INSTANTIATE_TEST_SUITE_P(Table, TaskScreenOrder, ::testing::ValuesIn(SCREEN_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskScreenTest, AChainClaimPaysOnceAndKeepsTheNextRowClaimableWhenItIsMet) {
    UserData& u = dataUser::user_data();
    // Levels 5 and 6 are won but level 7 does not exist, so the chain can be claimed exactly twice
    // from row 5: coins go from 1000 to 1500 to 2000.
    winLevel(u, 5, 1);
    winLevel(u, 6, 2);
    u.task.task1 = 5;
    setCurrencies(100, 0, 1000);
    engine::Node* tasks = openTasks();
    shot("tasks");

    claimRow(tasks, 0); // row 5: 500 coins
    EXPECT_EQ(dataUser::getCoins(), 1500);
    EXPECT_EQ(dataUser::getTask().task1, 6);
    EXPECT_EQ(newestToast(), "You got 500 coins!");
    EXPECT_EQ(screen(tasks)[0], std::make_pair(6, C));
    // The row reads the new current row, its reward on a line of its own.
    auto* text = engine::ui::seekWidget<engine::ui::Text>(rows(tasks)[0], "Label_11_0");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "Finish the stage 6\nreward:500 coins");
    EXPECT_EQ(badge(), "1");
    expectBarShowsRecord("after row 5");
    shot("task-claim");

    claimRow(tasks, 0); // row 6: 500 coins; row 7 is not met
    EXPECT_EQ(dataUser::getCoins(), 2000);
    EXPECT_EQ(screen(tasks)[0], std::make_pair(7, P));
    // The row is now 7 and its button is hidden, but claimRow still taps the button's place, so an
    // unchanged balance shows that the tap had no effect.
    claimRow(tasks, 0); // the hidden button takes nothing
    EXPECT_EQ(dataUser::getCoins(), 2000);
    EXPECT_EQ(badge(), "0");
    expectBarShowsRecord("after row 6");

    // A press that arrives late, for a row the chain has left, is tested again and pays nothing.
    EXPECT_EQ(TaskLayer::claim(5).outcome, TaskLayer::Outcome::NotMet);
    EXPECT_EQ(TaskLayer::claim(6).outcome, TaskLayer::Outcome::NotMet);
    EXPECT_EQ(dataUser::getCoins(), 2000);
    // The claims reached the save file.
    dataUser::load();
    EXPECT_EQ(dataUser::getTask().task1, 7);
    EXPECT_EQ(dataUser::getCoins(), 2000);
}

TEST_F(TaskScreenTest, DailyClaimsGreyTheirRowInPlaceAndBattleRowsCapTheEnergy) {
    UserData& u = dataUser::user_data();
    u.task.task45 = 1;                 // 505: 5000 coins and 100 diamonds
    u.task.task51 = {5, false, false}; // 601: 20 energy
    u.task.task52 = {3, false, false}; // 602: 30 energy
    setCurrencies(95, 0, 0);
    engine::Node* tasks = openTasks();
    // Index 3 is the first place after the three chain rows. 505, 601 and 602 are all claimable,
    // so they take indexes 3, 4 and 5.
    ASSERT_EQ(screen(tasks)[3], std::make_pair(505, C));
    EXPECT_EQ(badge(), "3");

    claimRow(tasks, 3);
    claimRow(tasks, 3); // the greyed button takes no second press
    EXPECT_EQ(dataUser::getTask().task45, 2000);
    EXPECT_EQ(dataUser::getCoins(), 5000);
    EXPECT_EQ(dataUser::getDiamond(), 100);
    // The claimed row keeps its index while the screen stays open, although a newly opened screen
    // would list it after the unclaimed ones. The claims at indexes 4 and 5 below depend on this.
    EXPECT_EQ(screen(tasks)[3], std::make_pair(505, D));
    EXPECT_TRUE(showsText(toasts().back(), "You got 5000 coins and 100 diamonds!"));
    game.step(150); // the toast has gone
    shot("task-claimed");
    EXPECT_EQ(badge(), "2");
    EXPECT_EQ(TaskLayer::claim(505).outcome, TaskLayer::Outcome::NotMet);
    expectBarShowsRecord("after 505");

    // 95 + 20 would be 115, but energy stops at 100. The row is still used up and the toast names
    // the full 20.
    claimRow(tasks, 4); // 601 at 95 energy
    EXPECT_EQ(dataUser::getEnergy(), 100);
    EXPECT_TRUE(dataUser::getTask().task51.isFinish1);
    EXPECT_EQ(newestToast(), "You got 20 energy!");
    EXPECT_EQ(screen(tasks)[4], std::make_pair(601, D));
    expectBarShowsRecord("after 601");

    // At the cap the claim is refused before anything is recorded, so the flag stays false and
    // this row is the one the badge still counts.
    claimRow(tasks, 5); // 602 with full energy: nothing paid, still claimable
    EXPECT_EQ(newestToast(), GAME_MSG_TEXT.TEXT_19);
    EXPECT_FALSE(dataUser::getTask().task52.isFinish1);
    EXPECT_EQ(screen(tasks)[5], std::make_pair(602, C));
    EXPECT_EQ(badge(), "1");
    game.step(200);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(TaskScreenTest, TheLastRowOfEachChainPaysOnceAndLeavesTheChainFinished) {
    UserData& u = dataUser::user_data();
    winLevel(u, 51, 3);
    // Every chain stands on its last row with the condition met: level 51 with three stars serves
    // rows 51 and 151, and the weapon level serves row 210.
    u.prop.weapon.level = 101;
    u.task.task1 = 51;
    u.task.task2 = 151;
    u.task.task3 = 210;
    setCurrencies(100, 0, 0);
    engine::Node* tasks = openTasks();
    EXPECT_EQ(badge(), "3");

    claimRow(tasks, 0); // 3000 coins
    EXPECT_EQ(newestToast(), "You got 3000 coins!");
    claimRow(tasks, 1); // 20 diamonds
    EXPECT_EQ(newestToast(), "You got 20 diamonds!");
    claimRow(tasks, 2); // 20000 coins and 40 diamonds
    // A second round of presses on the finished rows. Had they paid again, the totals would be
    // 46000 coins and 120 diamonds instead of 23000 and 60.
    for (int i = 0; i < 3; ++i)
        claimRow(tasks, std::size_t(i));
    EXPECT_EQ(dataUser::getCoins(), 23000);
    EXPECT_EQ(dataUser::getDiamond(), 60);
    const TaskState& t = dataUser::getTask();
    // The stored numbers move one past the last row, and that is how a finished chain is told from
    // one whose last reward is still waiting.
    EXPECT_EQ(std::tie(t.task1, t.task2, t.task3), std::make_tuple(52, 152, 211));
    const auto shown = screen(tasks);
    EXPECT_EQ(shown[0], std::make_pair(51, D));
    EXPECT_EQ(shown[1], std::make_pair(151, D));
    EXPECT_EQ(shown[2], std::make_pair(210, D));
    EXPECT_EQ(badge(), "0");
    for (int id : {51, 151, 210})
        EXPECT_EQ(TaskLayer::claim(id).outcome, TaskLayer::Outcome::NotMet) << id;
    expectBarShowsRecord("chains finished");

    // Opened again, the finished chains show as done and nothing reads a missing row.
    tapNode(closeButton(tasks));
    game.step(2);
    // Confirms that the old screen is gone, so the lookup in the next openTasks cannot find it
    // again. The earlier tasks pointer must not be used after this.
    EXPECT_EQ(game.findByName(TaskLayer::NODE_NAME), nullptr);
    tasks = openTasks();
    EXPECT_EQ(screen(tasks)[0], std::make_pair(51, D));
    EXPECT_EQ(dataUser::getCoins(), 23000);
}

} // namespace
