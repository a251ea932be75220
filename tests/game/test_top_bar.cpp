// The top bar: the daily reset and the energy regeneration it runs when built, what its labels show,
// its refill button, and the badge of claimable task rewards.
#include "HomeTestEnv.h"

#include "AudioUtil.h"

#include "app/ScreenRegistry.h"
#include "app/layers/EnergyRegen.h"
#include "app/layers/TaskLayer.h"
#include "app/layers/guide/GuidLayer.h"
#include "app/layers/newTopLayer.h"
#include "app/scenes/IndexScene.h"
#include "display.h"
#include "engine/EventCustom.h"
#include "engine/Events.h"
#include "engine/ParticleSystem.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Lookup.h"
#include "engine/ui/Text.h"
#include <cmath>
#include <filesystem>
#include <set>
#include <tuple>

namespace {

class TopBarTest : public HomeTest {
  protected:
    newTopLayer::TopBar* bar() const {
        return game.scene()
                   ? dynamic_cast<newTopLayer::TopBar*>(game.scene()->getChildByTag(IndexScene::TAG_TOP_BAR))
                   : nullptr;
    }
    engine::Node* barWidget(const std::string& path) const {
        auto* b = bar();
        return b ? engine::ui::seekWidgetByPath(b->getChildByTag(newTopLayer::TAG_ROOT), path) : nullptr;
    }
};

std::string stampText(const EnergyStamp& s) {
    return EnergyRegen::toDateTime(s).toIso();
}

struct RegenCase {
    const char* name;
    const char* storedStamp;
    const char* now;
    int energy;
    const char* storedDay; // "YYYY-MM-DD"
    int energyAfter;
    const char* stampAfter;
    bool dailyReset;
};

const RegenCase REGEN_CASES[] = {
    // 7 minutes pay one unit; the two minutes left over stay on the clock for the next visit.
    {"SevenMinutes", "2026-01-01T11:53:00", "2026-01-01T12:00:00", 50, "2026-01-01", 51,
     "2026-01-01T11:58:00", false},
    // 23:00 on the 31st to 01:00 on the 1st is two hours, not a loss of 264.
    {"MonthBoundary", "2026-01-31T23:00:00", "2026-02-01T01:00:00", 10, "2026-01-31", 34,
     "2026-02-01T01:00:00", true},
    // Seconds are ignored: 23:58:30 to 00:20:10 counts 22 minutes, so 4 units and 2 minutes kept.
    {"YearBoundary", "2025-12-31T23:58:30", "2026-01-01T00:20:10", 90, "2025-12-31", 94,
     "2026-01-01T00:18:30", true},
    // A clock set back an hour costs nothing and pays nothing: the stamp and a stored day in the future
    // wait until the clock passes them.
    {"ClockSetBack", "2026-01-01T13:00:00", "2026-01-01T12:00:00", 50, "2026-01-02", 50,
     "2026-01-01T13:00:00", false},
    // A month away pays the cap of 100 and the stamp becomes now, so nothing of the month is owed later.
    {"CapOf100", "2025-12-01T12:00:00", "2026-01-01T12:00:00", 0, "2025-12-01", 100, "2026-01-01T12:00:00",
     true},
    // The first run's stamps hold zeros.
    {"FirstRunZeros", "", "2026-01-01T12:00:00", 100, "", 100, "2026-01-01T12:00:00", true},
    // Four minutes pay nothing and leave the stamp alone.
    {"FractionKept", "2026-01-01T11:56:00", "2026-01-01T12:00:00", 20, "2026-01-01", 20,
     "2026-01-01T11:56:00", false},
};

class TopBarRegen : public TopBarTest, public ::testing::WithParamInterface<RegenCase> {};

TEST_P(TopBarRegen, BuildingTheBarPaysEnergyMovesTheStampAndResetsTheDay) {
    const RegenCase& c = GetParam();
    UserData& u = dataUser::user_data();
    u.energyUpdate = *c.storedStamp ? EnergyRegen::toStamp(at(c.storedStamp)) : EnergyStamp{};
    if (*c.storedDay) {
        auto d = at(c.storedDay);
        u.daily = {d.year, d.month, d.day};
    } else {
        u.daily = {};
    }
    dataUser::insertLevel(1, {3, 4, 9, std::nullopt});
    u.task.task41 = 2000;
    u.task.task51 = {5, true, true};
    setCurrencies(c.energy, 0, 0);
    ASSERT_TRUE(writePlayerData2File());
    setClock(c.now);

    auto layer = newTopLayer::create();
    auto& topBar = static_cast<newTopLayer::TopBar&>(*layer);

    EXPECT_EQ(dataUser::getEnergy(), c.energyAfter);
    EXPECT_EQ(stampText(dataUser::getEnergyUpdate()), c.stampAfter);
    EXPECT_EQ(stampText(topBar.paidUpTo()), c.stampAfter);
    // The paid stamp is in the save file already: a crash from here on cannot pay the span again.
    dataUser::load();
    EXPECT_EQ(stampText(dataUser::getEnergyUpdate()), c.stampAfter);
    EXPECT_EQ(dataUser::getEnergy(), c.energyAfter);

    const auto today = at(c.now);
    const DailyStamp& day = dataUser::getDaily();
    const TaskState& t = dataUser::getTask();
    if (c.dailyReset) {
        EXPECT_EQ(std::tie(day.year, day.month, day.day), std::tie(today.year, today.month, today.day));
        EXPECT_EQ(dataUser::getLevels().find(1)->time, 0);
        EXPECT_EQ(t.task41, 0);
        EXPECT_EQ(t.task51.num, 0);
        EXPECT_FALSE(t.task51.isFinish1);
        EXPECT_TRUE(t.task51.isFinish3); // not a daily flag
    } else {
        EXPECT_EQ(dataUser::getLevels().find(1)->time, 4);
        EXPECT_EQ(t.task41, 2000);
        EXPECT_TRUE(t.task51.isFinish1);
    }
    EXPECT_EQ(dataUser::getLevels().find(1)->total, 9);
}

INSTANTIATE_TEST_SUITE_P(Table, TopBarRegen, ::testing::ValuesIn(REGEN_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The clock moved by the player between visits to the home scene. Whatever the jumps, energy and the
// daily plays come only from time the clock has passed once: a stamp ahead of the clock waits, with no
// regeneration and no daily reset, until the clock passes it; energy never shows below 0; and a clock
// jump is no damage, so no restart makes a repair copy of the save.
struct ClockVisit {
    const char* clock;
    int spendTo;     // the energy left after this visit's play, or -1 for none spent
    int energyShown; // on the bar built at this visit
    bool dailyReset; // the day's wins and counters were cleared at this visit
};
struct ClockJumpCase {
    const char* name;
    int energy; // at 2026-01-01T12:00:00, the stamp and the stored day
    std::vector<ClockVisit> visits;
};
void PrintTo(const ClockJumpCase& c, std::ostream* os) {
    *os << c.name;
}

const ClockJumpCase CLOCK_JUMPS[] = {
    // Three days ahead pays the cap and a new day; back again there is nothing to refill: the stamp and
    // the day wait three days, and then pay from where they stand.
    {"ForwardThreeDaysAndBack",
     20,
     {{"2026-01-04T12:00:00", 10, 100, true},
      {"2026-01-01T12:05:00", -1, 10, false},
      {"2026-01-02T13:00:00", -1, 10, false},
      {"2026-01-04T12:07:00", -1, 11, false},
      {"2026-01-05T00:00:00", -1, 100, true}}},
    // Back 23 hours: the bar shows the energy as it was, not a debt of 276 units.
    {"BackTwentyThreeHours",
     50,
     {{"2025-12-31T13:00:00", -1, 50, false},
      {"2026-01-01T11:59:00", -1, 50, false},
      {"2026-01-01T12:10:00", -1, 52, false}}},
    // Back a minute, forward past the stamp: only the minutes after the stamp pay.
    {"BackAMinuteThenOn", 0, {{"2026-01-01T11:59:00", -1, 0, false}, {"2026-01-01T12:25:00", -1, 5, false}}},
    // Back across midnight: yesterday's date does not clear today's plays; the next real day does.
    {"BackOverMidnight",
     30,
     {{"2025-12-31T23:00:00", -1, 30, false}, {"2026-01-02T00:00:00", -1, 100, true}}},
    // Far back, a year: still no debt, and nothing waits longer than the clock takes to come back.
    {"BackAYear", 70, {{"2025-01-01T12:00:00", -1, 70, false}, {"2026-01-01T12:30:00", -1, 76, false}}},
};

class TopBarClockJump : public TopBarTest, public ::testing::WithParamInterface<ClockJumpCase> {};

TEST_P(TopBarClockJump, PaysOnlyForTimeTheClockHasPassedOnce) {
    const ClockJumpCase& c = GetParam();
    UserData& u = dataUser::user_data();
    u.energyUpdate = EnergyRegen::toStamp(at("2026-01-01T12:00:00"));
    u.daily = {2026, 1, 1};
    u.levels.clear();
    u.levels.append({1, 4, 4, std::nullopt});
    setCurrencies(c.energy, 0, 0);
    ASSERT_TRUE(writePlayerData2File());
    for (const ClockVisit& v : c.visits) {
        SCOPED_TRACE(v.clock);
        setClock(v.clock);
        dataUser::load(); // each visit is also a restart: no repair may undo the jump
        enterHome();
        game.step(40);
        EXPECT_EQ(dataUser::getEnergy(), v.energyShown);
        auto* text = dynamic_cast<engine::ui::Text*>(barWidget("bar_top/label_vits"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->getString(), std::to_string(v.energyShown) + "/100");
        EXPECT_EQ(dataUser::getLevels().find(1)->time, v.dailyReset ? 0 : 4);
        if (v.spendTo >= 0) {
            dataUser::user_data().energy = v.spendTo;
            ASSERT_TRUE(saveData());
        }
        // Put the day's wins back, so that the next visit shows whether it reset them again.
        dataUser::getLevels().find(1)->time = 4;
        ASSERT_TRUE(writePlayerData2File());
    }
    for (const auto& entry : std::filesystem::directory_iterator(engine::services().files.writablePath()))
        EXPECT_EQ(entry.path().filename().string().find(".repaired-"), std::string::npos) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(Table, TopBarClockJump, ::testing::ValuesIn(CLOCK_JUMPS),
                         [](const auto& info) { return std::string(info.param.name); });

// Visits three minutes apart: each alone is too short to pay, together they pay one unit per 5 minutes.
TEST_F(TopBarTest, ShortVisitsThroughTheHomeSceneAddUpAndNeverPayTwice) {
    dataUser::user_data().energyUpdate = EnergyRegen::toStamp(at("2026-01-01T12:00:00"));
    setCurrencies(40, 0, 0);
    writePlayerData2File();
    for (const char* visit :
         {"2026-01-01T12:03:00", "2026-01-01T12:06:00", "2026-01-01T12:09:00", "2026-01-01T12:12:00"}) {
        setClock(visit);
        enterHome();
        game.step(40); // the old home scene has left: its bar wrote the stamp on its way out
    }
    EXPECT_EQ(dataUser::getEnergy(), 42);
    EXPECT_EQ(stampText(dataUser::getEnergyUpdate()), "2026-01-01T12:10:00");

    // A quit without leaving the scene, then a restart at the same time: nothing more is paid.
    dataUser::load();
    enterHome();
    game.step(40);
    EXPECT_EQ(dataUser::getEnergy(), 42);
}

// The next home scene is built while the old one still fades out; the old bar's exit must not put back
// the stamp it paid up to, or the next entry would pay the same half hour again.
TEST_F(TopBarTest, AnOldBarLeavingLateDoesNotRollTheStampBack) {
    dataUser::user_data().energyUpdate = EnergyRegen::toStamp(at("2026-01-01T11:50:00"));
    setCurrencies(10, 0, 0);
    writePlayerData2File();
    setClock("2026-01-01T12:00:00");
    MyApp::toScene(engine::Scene::create());
    game.step();
    auto oldBar = newTopLayer::create();
    game.scene()->addChild(oldBar);
    game.step();
    EXPECT_EQ(dataUser::getEnergy(), 12);

    setClock("2026-01-01T12:30:00");
    auto newBar = newTopLayer::create();
    EXPECT_EQ(dataUser::getEnergy(), 18);
    oldBar->removeFromParent();
    game.step();
    EXPECT_EQ(stampText(dataUser::getEnergyUpdate()), "2026-01-01T12:30:00");

    auto again = newTopLayer::create();
    EXPECT_EQ(dataUser::getEnergy(), 18);
}

// Leaving the home scene has nothing to save: the stamp the bar paid up to went to the file when it was
// built. A save there would be a disk write in the frame the scene changes.
TEST_F(TopBarTest, LeavingTheHomeSceneWritesNoSave) {
    dataUser::user_data().energyUpdate = EnergyRegen::toStamp(at("2026-01-01T11:50:00"));
    setCurrencies(10, 0, 0);
    writePlayerData2File();
    setClock("2026-01-01T12:00:00");
    enterHome();
    game.step(40);
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(dataUser::getEnergy(), 12);
    const auto file = std::filesystem::path(engine::services().files.writablePath()) / "data5.dat";
    const auto writtenAt = std::filesystem::last_write_time(file);

    MyApp::toScene(engine::Scene::create());
    game.step(40);
    ASSERT_EQ(bar(), nullptr) << "the home scene has left";
    EXPECT_EQ(std::filesystem::last_write_time(file), writtenAt);
    dataUser::load();
    EXPECT_EQ(stampText(dataUser::getEnergyUpdate()), "2026-01-01T12:00:00");
    EXPECT_EQ(dataUser::getEnergy(), 12);
}

TEST(TopBarNumbers, MillionsShowAsWholeMillionsWithM) {
    EXPECT_EQ(newTopLayer::largeNumber(0), "0");
    EXPECT_EQ(newTopLayer::largeNumber(999999), "999999");
    EXPECT_EQ(newTopLayer::largeNumber(1000000), "1M");
    EXPECT_EQ(newTopLayer::largeNumber(1999999), "1M");
    EXPECT_EQ(newTopLayer::largeNumber(2000000), "2M");
}

TEST_F(TopBarTest, FreshRelabelsTheRunningBarAndDoesNothingWithoutOne) {
    newTopLayer::fresh(); // no scene with a bar yet
    enterHome();
    auto* energy = dynamic_cast<engine::ui::Text*>(barWidget("bar_top/label_vits"));
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(barWidget("bar_top/ProgressBar_vits"));
    auto* diamonds = dynamic_cast<engine::ui::Text*>(barWidget("bar_top/label_diamonds"));
    auto* coins = dynamic_cast<engine::ui::Text*>(barWidget("bar_top/label_coins"));
    ASSERT_TRUE(energy && bar && diamonds && coins);
    EXPECT_EQ(energy->getString(), "100/100");

    setCurrencies(37, 1000000, 999999);
    EXPECT_EQ(diamonds->getString(), "100"); // not until asked
    newTopLayer::fresh();
    EXPECT_EQ(energy->getString(), "37/100");
    EXPECT_FLOAT_EQ(bar->getPercent(), 37);
    EXPECT_EQ(diamonds->getString(), "1M");
    EXPECT_EQ(coins->getString(), "999999");

    setCurrencies(37, 5, 2500000);
    engine::EventCustom refresh("RefreshDiamond");
    engine::eventDispatcher().dispatchCustomEvent(refresh);
    EXPECT_EQ(diamonds->getString(), "5");
    EXPECT_EQ(coins->getString(), "999999");
    engine::EventCustom refreshCoins("RefreshCoins");
    engine::eventDispatcher().dispatchCustomEvent(refreshCoins);
    EXPECT_EQ(coins->getString(), "2M");
}

TEST_F(TopBarTest, PartsTakenOutOfTheLayoutAreLeftAloneAndTheRestStillWorks) {
    enterHome();
    auto* energy = dynamic_cast<engine::ui::Text*>(barWidget("bar_top/label_vits"));
    ASSERT_NE(energy, nullptr);
    // The bar steps the task button, its particle and the diamond picture every frame and relabels the
    // diamonds on an event: none of them may be touched once gone (the sanitizer build sees it).
    for (const char* path : {"bar_btn/btn_task", "bar_top/label_diamonds", "bar_top/Image_38"}) {
        engine::Node* part = barWidget(path);
        ASSERT_NE(part, nullptr) << path;
        part->removeFromParent();
    }
    game.step(newTopLayer::BADGE_CYCLE + 1);
    setCurrencies(42, 7, 9);
    engine::EventCustom refresh("RefreshDiamond");
    engine::eventDispatcher().dispatchCustomEvent(refresh);
    newTopLayer::fresh();
    EXPECT_EQ(energy->getString(), "42/100");
}

struct RefillCase {
    const char* name;
    int energy, diamonds;
    bool onBar;          // the dialog goes onto the bar (else onto the home scene)
    const char* message; // a text the dialog shows
};

class TopBarRefill : public TopBarTest, public ::testing::WithParamInterface<RefillCase> {};

TEST_P(TopBarRefill, TheRefillButtonOpensTheDialogForTheEnergyAndDiamonds) {
    const RefillCase& c = GetParam();
    enterHome();
    setCurrencies(c.energy, c.diamonds, 0);
    const std::size_t barChildren = bar()->getChildrenCount();
    const std::size_t sceneChildren = game.scene()->getChildrenCount();
    std::set<const engine::Node*> before;
    for (auto& child : bar()->getChildren())
        before.insert(child.get());
    for (auto& child : game.scene()->getChildren())
        before.insert(child.get());
    tapNode(barWidget("bar_top/btn_addvits"));
    game.step();

    engine::Node* host = c.onBar ? static_cast<engine::Node*>(bar()) : game.scene();
    ASSERT_EQ(bar()->getChildrenCount(), barChildren + (c.onBar ? 1 : 0));
    ASSERT_EQ(game.scene()->getChildrenCount(), sceneChildren + (c.onBar ? 0 : 1));
    const engine::Node* dialog = nullptr;
    for (auto& child : host->getChildren())
        if (!before.count(child.get())) dialog = child.get();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(showsText(dialog, c.message)) << ::testing::PrintToString(textsUnder(dialog));
    // Opening a dialog spends nothing.
    EXPECT_EQ(dataUser::getDiamond(), c.diamonds);
    EXPECT_EQ(dataUser::getEnergy(), c.energy);
}

const RefillCase REFILL_CASES[] = {
    {"FullEnergy", 100, 500, true, GAME_MSG_TEXT.TEXT_19},
    {"OneDiamondShort", 99, 19, false, GAME_MSG_TEXT.TEXT_20},
    {"ExactPrice", 99, 20, true, GAME_MSG_TEXT.TEXT_1},
};

INSTANTIATE_TEST_SUITE_P(Table, TopBarRefill, ::testing::ValuesIn(REFILL_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TopBarTest, TheBadgeCountsClaimableTasksAndTheParticleCirclesTheTaskButton) {
    enterHome();
    auto* badge = barWidget("bar_btn/btn_task/Image_11");
    auto* count = dynamic_cast<engine::ui::Text*>(barWidget("bar_btn/btn_task/Image_11/num_tips"));
    auto* task = barWidget("bar_btn/btn_task");
    ASSERT_TRUE(badge && count && task);
    engine::ParticleSystem* particle = nullptr;
    for (auto& c : task->getChildren())
        if (auto* p = dynamic_cast<engine::ParticleSystem*>(c.get())) particle = p;
    ASSERT_NE(particle, nullptr);
    EXPECT_FALSE(badge->isVisible());
    EXPECT_FALSE(particle->isVisible());

    TaskState& t = dataUser::getTask();
    t.task41 = 1;                 // 501 met
    t.task44 = 2;                 // 504 met
    t.task52 = {3, false, false}; // 602 met
    game.step();
    EXPECT_TRUE(badge->isVisible());
    EXPECT_TRUE(particle->isVisible());
    EXPECT_EQ(count->getString(), "3");

    t.task41 = t.task44 = 2000;
    t.task52.isFinish1 = true;
    game.step();
    EXPECT_FALSE(badge->isVisible());
    EXPECT_FALSE(particle->isVisible());
    t.task41 = 1;
    t.task44 = 2;
    t.task52.isFinish1 = false;
    game.step();
    EXPECT_TRUE(badge->isVisible());
    EXPECT_EQ(count->getString(), "3");

    // Once round the outline in 120 frames: the four corners in turn, then the start again.
    const engine::Size s = task->getContentSize();
    std::vector<engine::Vec2> corners;
    for (int i = 0; i < 240 && corners.size() < 5; ++i) {
        game.step();
        const engine::Vec2 p = particle->getPosition();
        auto at = [&](float x, float y) { return std::abs(p.x - x) < 0.01f && std::abs(p.y - y) < 0.01f; };
        if (at(0, 0) || at(s.width, 0) || at(s.width, s.height) || at(0, s.height)) {
            if (corners.empty() || !(corners.back() == p)) corners.push_back(p);
        }
    }
    ASSERT_EQ(corners.size(), 5u);
    const int start = corners[0] == engine::Vec2{0, 0}                ? 0
                      : corners[0] == engine::Vec2{s.width, 0}        ? 1
                      : corners[0] == engine::Vec2{s.width, s.height} ? 2
                                                                      : 3;
    const engine::Vec2 order[4] = {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(corners[i], order[(start + i) % 4]) << i;
}

TEST_F(TopBarTest, SparklesAppearTwicePerRoundInsideTheDiamondPictureAndGo) {
    enterHome();
    auto* image = barWidget("bar_top/Image_38");
    ASSERT_NE(image, nullptr);
    const float w = image->getContentSize().width;
    ASSERT_GE(w, 40);
    engine::Random gameNumbers = engine::services().random;
    int seen = 0, gone = 0;
    std::size_t most = 0;
    for (int i = 0; i < 240; ++i) {
        const std::size_t before = image->getChildrenCount();
        game.step();
        if (image->getChildrenCount() > before) {
            ++seen;
            auto* star = image->getChildren().back().get();
            EXPECT_GE(star->getPositionX(), 20);
            EXPECT_LE(star->getPositionX(), w - 20);
            EXPECT_GE(star->getPositionY(), 20);
            EXPECT_LE(star->getPositionY(), w - 20);
        }
        if (image->getChildrenCount() < before) ++gone;
        most = std::max(most, image->getChildrenCount());
    }
    EXPECT_EQ(seen, 4);  // k = 20 and 80, in two rounds
    EXPECT_GE(gone, 3);  // each removes itself ...
    EXPECT_EQ(most, 1u); // ... within 0.6 s, less than the 60 frames between two
    // The sparkles take no numbers from the game's generator.
    EXPECT_EQ(engine::services().random.next(), gameNumbers.next());
}

// The task button opens the task screen on the home scene with a handler that relabels the badge at once;
// the coin button opens the exchange inside the bar.
TEST_F(TopBarTest, TaskAndCoinButtonsOpenTheirScreensWhereTheyBelong) {
    std::function<void()> afterClaim;
    std::string exchangeKind;
    registerScreen(ScreenId::Task, [&](const ScreenArgs& a) {
        afterClaim = std::get<TaskArg>(a).afterClaim;
        auto l = engine::Layer::create();
        l->setName("TaskScreen");
        return l;
    });
    registerScreen(ScreenId::BuyDiamond, [&](const ScreenArgs& a) {
        exchangeKind = std::get<ExchangeArg>(a).kind;
        auto l = engine::Layer::create();
        l->setName("Exchange");
        return l;
    });
    enterHome();
    tapNode(barWidget("bar_btn/btn_task"));
    auto* screen = game.findByName("TaskScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getParent(), game.scene());
    ASSERT_TRUE(afterClaim);

    auto* badge = barWidget("bar_btn/btn_task/Image_11");
    dataUser::getTask().task41 = 1;
    afterClaim(); // no frame has run: the handler itself shows the badge
    EXPECT_TRUE(badge->isVisible());

    tapNode(barWidget("bar_top/btn_addcoins"));
    auto* exchange = game.findByName("Exchange");
    ASSERT_NE(exchange, nullptr);
    EXPECT_EQ(exchange->getParent(), bar());
    EXPECT_EQ(exchangeKind, "coins");

    // A claim after the home scene has gone finds no bar and does nothing.
    MyApp::enterIndexScene();
    game.step(60);
    afterClaim();
}

TEST_F(TopBarTest, TheShopGuideHighlightsTheShopButtonAndItsPressRemovesIt) {
    display::addSpriteFramesWithFile(GAME_IMAGE.GUIDE_FILE, GAME_IMAGE.GUIDE_IMG);
    int shops = 0;
    registerScreen(ScreenId::Shop, [&](const ScreenArgs&) {
        ++shops;
        return engine::Layer::create();
    });
    registerScreen(ScreenId::Task, [](const ScreenArgs&) {
        auto l = engine::Layer::create();
        l->setName("TaskScreen");
        return l;
    });
    enterHome();
    engine::EventCustom show("ShowGuideLayer");
    engine::eventDispatcher().dispatchCustomEvent(show);
    auto* guide = dynamic_cast<GuidLayer*>(game.scene()->getChildByTag(GuidLayer::TAG_SCREEN_POINTER));
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getLocalZOrder(), GuidLayer::Z_ORDER);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_TRUE(bar()->isGuiding());
    auto* shop = barWidget("bar_btn/btn_shop");
    const engine::Rect hole = guide->holeRect();
    const engine::Vec2 centre = shop->getParent()->convertToWorldSpace(shop->getPosition());
    EXPECT_FLOAT_EQ(hole.midX(), centre.x);
    EXPECT_FLOAT_EQ(hole.midY(), centre.y);
    EXPECT_FLOAT_EQ(hole.size.width, shop->getContentSize().width * shop->getScaleX());
    // The arrow stays on the screen and off the bar's strip of buttons, at both ends of its bob.
    for (int frames : {0, 18}) {
        game.step(frames);
        engine::Node* arrow = guide->arrow();
        const engine::Rect box = arrow->getBoundingBox();
        const engine::Vec2 low = arrow->getParent()->convertToWorldSpace({box.minX(), box.minY()});
        const engine::Vec2 high = arrow->getParent()->convertToWorldSpace({box.maxX(), box.maxY()});
        EXPECT_LE(high.y, display::height - 96) << frames;
        EXPECT_GE(low.x, 0) << frames;
        EXPECT_LE(high.x, display::width) << frames;
    }

    // The task button beside it is under the shade: its press is swallowed.
    tapNode(barWidget("bar_btn/btn_task"));
    EXPECT_EQ(game.findByName("TaskScreen"), nullptr);

    tapNode(shop);
    game.step();
    EXPECT_EQ(shops, 1);
    EXPECT_FALSE(bar()->isGuiding());
    EXPECT_EQ(game.scene()->getChildByTag(GuidLayer::TAG_SCREEN_POINTER), nullptr);
}

TEST_F(TopBarTest, TheSoundSwitchTurnsMusicAndEffectsOffAndOnAndShowsIt) {
    AudioUtil::init();
    enterHome();
    auto* button = barWidget("bar_top/btn_setting");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(AudioUtil::isBgm().value_or(false));
    tapNode(button);
    EXPECT_FALSE(*AudioUtil::isBgm());
    EXPECT_FALSE(*AudioUtil::isSound());
    tapNode(button);
    EXPECT_TRUE(*AudioUtil::isBgm());
    EXPECT_TRUE(*AudioUtil::isSound());
}

} // namespace
