// The battle HUD and the pause dialog: what the "MainLayerUI" events show, what the buttons send on the
// "MainLayer" channel and buy, the countdown, and the end of a won battle.
#include "app/MyApp.h"
#include "app/layers/MainLayerUI.h"
#include "app/scenes/MainScene.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "engine/EventCustom.h"
#include "engine/Events.h"
#include "engine/Services.h"
#include "engine/UserSettings.h"
#include "engine/ui/Lookup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "support/GameHarness.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

// Each test starts in a running battle with both tips off. The HUD is driven from two sides:
// send() posts events to it on its own channel, while taps go through real touch input. What it
// answers on "MainLayer" piles up in heard, in order.
class HudTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dataUser::load();
        auto& settings = *engine::services().settings;
        settings.setInt("BombTip", 0);
        settings.setInt("ProtectTip", 0);
        // Listening starts before the battle is built, so a test that compares the whole of heard
        // also proves that entering the battle sent nothing on this channel.
        listener_ = engine::EventListenerCustom::create(
            "MainLayer", [this](engine::EventCustom& e) { heard.push_back(e.type); });
        engine::eventDispatcher().addEventListenerWithFixedPriority(listener_, 1);
        enterBattle();
    }
    // The listener's callback writes to this fixture's heard, so it has to leave the dispatcher
    // before the fixture is destroyed.
    void TearDown() override { engine::eventDispatcher().removeEventListener(listener_); }

    void enterBattle() {
        MyApp::enterMainScene(3, 1000);
        // Forty frames take the game through the scene change and its fade, in which touches have
        // no effect. A tap sent earlier would be lost.
        game.step(40);
        ASSERT_EQ(game.sceneName(), "MainScene");
        ASSERT_NE(hud(), nullptr);
    }
    MainLayerUI* hud() const {
        return game.scene() ? dynamic_cast<MainLayerUI*>(game.scene()->getChildByTag(MainLayerUI::TAG))
                            : nullptr;
    }
    engine::ui::Widget* widget(const std::string& path) const {
        return engine::ui::seekWidgetByPath(game.scene(), path);
    }
    // Posts on the HUD's channel, not on "MainLayer", so what a test sends here does not itself
    // land in heard.
    static void send(const std::string& type, nlohmann::json data = nullptr) {
        engine::EventCustom e(MainLayerUI::CHANNEL, type, std::move(data));
        engine::eventDispatcher().dispatchCustomEvent(e);
    }
    void tapWidget(engine::Node* w) {
        // A missing widget fails the test but returns from this helper alone; the calling test
        // runs on, so later expectations may fail as a consequence.
        ASSERT_NE(w, nullptr);
        const engine::Size s = w->getContentSize();
        const engine::Vec2 p = w->convertToWorldSpace({s.width / 2, s.height / 2});
        game.tap(p.x, p.y);
        game.step(2);
    }
    // The topmost node of the running scene that is a dialog of the given layout's button.
    engine::ui::Widget* dialogButton(const std::string& name) const {
        auto& kids = hud()->getChildren();
        // Children are walked from last to first because layouts reuse names: Button_3 is the
        // pause button as well as the offer's confirm. The dialog opened last has to be found
        // before anything beneath it.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (auto* w = engine::ui::seekWidgetByName(it->get(), name)) return w;
        return nullptr;
    }
    std::string text(const std::string& path) const {
        auto* t = dynamic_cast<engine::ui::Text*>(widget(path));
        // A wrong path or a widget that is not a text yields a marker string, so the comparison
        // fails with a readable message instead of a crash.
        return t ? t->getString() : std::string("<no text>");
    }
    int visibleHpBars() const {
        int n = 0;
        // The three bars share one health value, each for its own range, so one is visible while
        // health lasts and none at zero. All three paths must exist, as the result is used
        // unchecked.
        for (const char* b : {"Image_8/ProgressBar_9_1", "Image_8/ProgressBar_9", "Image_8/ProgressBar_9_0"})
            n += widget(b)->isVisible();
        return n;
    }

    GameHarness game;
    std::vector<std::string> heard;
    engine::EventListenerPtr listener_;
};

TEST_F(HudTest, AHitSlidesTheBarOnePercentAFrameAndARevivesRefillsItAtOnce) {
    send("playerHP", 40.0);
    game.step(1);
    EXPECT_EQ(hud()->shownHp(), 99);
    // One frame has already passed, so this makes 24 steps down from 100: 76, the last value
    // before the bar changes at 75.
    game.step(23);
    EXPECT_EQ(hud()->shownHp(), 76);
    EXPECT_TRUE(widget("Image_8/ProgressBar_9_1")->isVisible());
    game.step(1);
    EXPECT_EQ(hud()->shownHp(), 75);
    EXPECT_TRUE(widget("Image_8/ProgressBar_9")->isVisible());
    EXPECT_EQ(visibleHpBars(), 1);
    // Forty more steps would take 75 down to 35; the slide has to stop at the 40 that was sent.
    game.step(40);
    EXPECT_EQ(hud()->shownHp(), 40);
    send("playerHP", 100.0);
    game.step(1);
    EXPECT_EQ(hud()->shownHp(), 100);
    send("playerHP", 0.0);
    // From 100 the slide to zero needs 100 frames, so 120 leave some to spare.
    game.step(120);
    EXPECT_EQ(visibleHpBars(), 0);
}

TEST_F(HudTest, TheBossPanelOpensAtFullAndClosesAtZeroWithTheBarOfItsForm) {
    auto* panel = widget("Panel_7");
    EXPECT_FALSE(panel->isVisible());
    // No frame is stepped in this test: the panel has to change while the event is being
    // dispatched.
    send("bossHP_1", 100);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(widget("Panel_7/Image_20/ProgressBar_21")->isVisible());
    EXPECT_FALSE(widget("Panel_7/Image_20/ProgressBar_21_2")->isVisible());
    send("bossHP_1", 74);
    EXPECT_EQ(text("Panel_7/Image_20/Label_33"), "74%");
    // A last hit may overshoot, so a value below zero must close the panel just as zero does.
    send("bossHP_1", -3);
    EXPECT_FALSE(panel->isVisible());
    send("bossHP_2", 100);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_FALSE(widget("Panel_7/Image_20/ProgressBar_21")->isVisible());
    EXPECT_TRUE(widget("Panel_7/Image_20/ProgressBar_21_2")->isVisible());
}

TEST_F(HudTest, ABombBoughtWithoutBombsPausesBuysTenAndResumes) {
    UserData& u = dataUser::user_data();
    u.boomNum = 0;
    u.diamond = 150;
    // The changed counts are saved before the tap, so stored and in-memory data agree when the
    // purchase is made.
    saveData();
    tapWidget(widget("Button_1"));
    EXPECT_EQ(heard, std::vector<std::string>{"pause"});
    game.step(25);                       // a dialog takes no tap in the double-tap interval after it opened
    tapWidget(dialogButton("Button_3")); // the offer's confirm
    game.step(30);
    // The offer costs 100 diamonds for ten bombs: 150 - 100 = 50 left, and 0 + 10 = 10 bombs.
    EXPECT_EQ(dataUser::getDiamond(), 50);
    EXPECT_EQ(dataUser::getBoomNum(), 10);
    EXPECT_EQ(heard.back(), "continue");
    EXPECT_EQ(text("Button_1/Label_2"), "10");
    // Now a bomb is dropped at once and spent.
    heard.clear();
    tapWidget(widget("Button_1"));
    // The whole list is compared: with bombs in stock the tap sends neither "pause" nor "continue"
    // around the bomb.
    EXPECT_EQ(heard, std::vector<std::string>{"bomb"});
    EXPECT_EQ(dataUser::getBoomNum(), 9);
}

TEST_F(HudTest, AShieldWithoutShieldsOrDiamondsShowsTheNoticeWhoseCloseResumes) {
    UserData& u = dataUser::user_data();
    u.protectNum = 0;
    u.diamond = 50;
    saveData();
    tapWidget(widget("Button_2"));
    EXPECT_EQ(heard, std::vector<std::string>{"pause"});
    game.step(25);                        // a dialog takes no tap in the double-tap interval after it opened
    tapWidget(dialogButton("Button_10")); // the notice's close
    game.step(30);
    EXPECT_EQ(heard.back(), "continue");
    // Closing the notice must not buy anything, so the 50 diamonds are untouched.
    EXPECT_EQ(dataUser::getDiamond(), 50);
}

TEST_F(HudTest, APlaneDownWithNineteenDiamondsGetsOnlyTheNoticeAndItsCloseLoses) {
    dataUser::user_data().diamond = 19;
    saveData();
    send("dead");
    game.step(30);
    tapWidget(dialogButton("Button_10"));
    game.step(30);
    // The "dead" heard here is the HUD's own answer to the closed notice, as the one sent above
    // went out on the other channel. It must come once, with no "continue" that would revive the
    // plane.
    EXPECT_EQ(heard, std::vector<std::string>{"dead"});
}

TEST_F(HudTest, ThePauseCountdownRestsTheButtonsAndThenContinuesOnce) {
    tapWidget(widget("Button_3"));
    EXPECT_EQ(heard, std::vector<std::string>{"pause"});
    game.step(25); // a dialog takes no tap in the double-tap interval after it opened
    auto* resume = engine::ui::seekWidgetByPath(game.scene(), "Panel_1/Button_1");
    ASSERT_NE(resume, nullptr);
    tapWidget(resume);
    EXPECT_TRUE(hud()->countdownRunning());
    // Drops the "pause" from opening the dialog, so whatever is heard from here on comes from the
    // countdown or from a button that should be resting.
    heard.clear();
    tapWidget(widget("Button_3"));
    tapWidget(widget("Button_1"));
    tapWidget(widget("Button_2"));
    EXPECT_TRUE(heard.empty()) << "buttons act during the countdown";
    game.step(150);
    // Comparing the whole list catches a second "continue" as well as a missing one.
    EXPECT_EQ(heard, std::vector<std::string>{"continue"});
    EXPECT_FALSE(hud()->countdownRunning());
}

// Leaving during the countdown leaves nothing behind that rests the next battle's pause button.
TEST_F(HudTest, AnotherBattleAfterLeavingDuringTheCountdownCanPause) {
    tapWidget(widget("Button_3"));
    game.step(25); // a dialog takes no tap in the double-tap interval after it opened
    tapWidget(engine::ui::seekWidgetByPath(game.scene(), "Panel_1/Button_1"));
    game.key(engine::KeyCode::Back);
    game.step(60);
    ASSERT_EQ(game.sceneName(), "IndexScene");
    enterBattle();
    // The listener belongs to the fixture and outlives the first battle, so that battle's events
    // are still in heard.
    heard.clear();
    tapWidget(widget("Button_3"));
    EXPECT_EQ(heard, std::vector<std::string>{"pause"});
}

TEST_F(HudTest, AfterTheGameEndsNoButtonActsAndNothingLeavesTheBattle) {
    tapWidget(widget("Button_3"));
    // The game ends while the pause dialog is open, so its quit button is still there to be
    // tapped.
    send("gameEnd");
    heard.clear();
    tapWidget(engine::ui::seekWidgetByPath(game.scene(), "Panel_1/Button_2")); // quit
    game.key(engine::KeyCode::Back);
    // The same 60 frames are enough for quitting to reach IndexScene in the next test, so still
    // being in MainScene means that no exit was begun.
    game.step(60);
    EXPECT_EQ(game.sceneName(), "MainScene");
    tapWidget(widget("Button_1"));
    tapWidget(widget("Button_2"));
    EXPECT_TRUE(heard.empty());
}

TEST_F(HudTest, QuittingFromThePauseDialogGoesHome) {
    tapWidget(widget("Button_3"));
    game.step(25); // a dialog takes no tap in the double-tap interval after it opened
    tapWidget(engine::ui::seekWidgetByPath(game.scene(), "Panel_1/Button_2"));
    game.step(60);
    EXPECT_EQ(game.sceneName(), "IndexScene");
}

} // namespace

namespace {
TEST_F(HudTest, ScreenshotsOfTheHudAndThePauseDialog) {
    const std::string dir = std::string(HALVORINTH_GEN_DIR) + "/shots";
    std::filesystem::create_directories(dir);
    // The boss panel opens on a full value, so 100 goes first and 62 then sets what the picture
    // shows.
    send("bossHP_1", 100);
    send("bossHP_1", 62);
    send("powerBar", 70);
    send("diamond", 345);
    send("playerHP", 55.0);
    // The health bar needs 45 frames to slide from 100 to 55; after 60 it stands still for the
    // picture.
    game.step(60);
    // This checks that the picture could be taken, not what is in it.
    EXPECT_TRUE(game.screenshot(dir + "/battle_hud.png"));
    tapWidget(widget("Button_3"));
    game.step(20);
    EXPECT_TRUE(game.screenshot(dir + "/pause_dialog.png"));
}
} // namespace
