// The home screen: the demo plane's cycle, the slot cards, the tutorial's first step with the back key,
// and the quit dialog's confirm storing the record.
#include "HomeTestEnv.h"

#include "app/layers/DoubleTap.h"
#include "app/ScreenRegistry.h"
#include "app/layers/guide/GuidLayer.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/layers/guide/TextGuideLayer.h"
#include "app/layers/newIndex.h"
#include "app/layers/newTopLayer.h"
#include "app/sprites/Bullet.h"
#include "display.h"
#include "engine/ui/Lookup.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

// The lookups search the running scene on each call, so a result goes stale once the scene drops
// that node. A path that leads to no Text yields "<missing>", so a wrong path fails as a readable
// mismatch instead of a null dereference.
class HomeScreenTest : public HomeTest {
  protected:
    engine::Node* content() const { return game.scene()->getChildByTag(IndexScene::TAG_CONTENT); }
    engine::Node* slotDialog() const { return game.scene()->getChildByTag(newIndex::TAG_SLOT_DIALOG); }
    std::string text(engine::Node* root, const std::string& path) const {
        auto* t = engine::ui::seekWidget<engine::ui::Text>(root, path);
        return t ? t->getString() : "<missing>";
    }
};

// Each plane level lasts 150 frames, 2.5 s at the fixed step of 1/60 s; the powerful phase runs
// from frame 600 to 900, where the cycle begins again at level 1.
TEST_F(HomeScreenTest, TheDemoPlaneClimbsFourLevelsThenFiresPowerfulAndStartsOver) {
    auto plane = createPlayer();
    newIndex::DemoTimeline demo;
    struct Mark {
        int frame; // at 60 frames a second
        int level;
        bool powerful;
    };
    // Each change falls on its frame and not the one before.
    const Mark marks[] = {{149, 1, false}, {150, 2, false}, {300, 3, false}, {450, 4, false},
                          {599, 4, false}, {600, 4, true},  {899, 4, true},  {900, 1, false}};
    int frame = 0;
    // The marks must stay in ascending order, because the frame count and the timeline carry over
    // from one to the next. From mark 149 to mark 150 exactly one step runs, which pins the change
    // to level 2 to that step.
    for (const Mark& m : marks) {
        while (frame < m.frame) {
            demo.step(1.0f / 60, *plane);
            ++frame;
        }
        // The timeline counts the powerful phase as a fifth level while the plane itself stays at
        // level 4: at frames 600 and 899 demo.level is 5 and getLevel() is 4, and at 900 both are
        // 1.
        EXPECT_EQ(demo.level, m.frame >= 600 && m.frame < 900 ? 5 : m.level) << "frame " << m.frame;
        EXPECT_EQ(plane->getLevel(), m.level) << "frame " << m.frame;
        // Nothing steps the plane here, so its powerful mode lasts until the demo ends it.
        if (m.frame < 900) {
            EXPECT_EQ(plane->isPowerful(), m.powerful) << "frame " << m.frame;
        }
    }
}

TEST_F(HomeScreenTest, DemoBulletsStayInsideTheScreenAndLeaveWithIt) {
    enterHome();
    game.step(60 * 3);
    auto* demo = game.findByName("demoLayer");
    ASSERT_NE(demo, nullptr);
    auto* pool = dynamic_cast<BulletLayer*>(demo->getChildByTag(newIndex::TAG_DEMO_BULLETS));
    ASSERT_NE(pool, nullptr);
    // Without a bullet in the pool the loop below would pass without checking anything.
    ASSERT_GT(pool->size(), 0u);
    for (std::size_t i = 0; i < pool->size(); ++i) {
        const engine::Vec2 p = pool->at(i).position;
        // The edges count as inside, and only a bullet's position is tested, not the extent of its
        // picture.
        EXPECT_TRUE(p.x >= 0 && p.x <= display::width && p.y >= 0 && p.y <= display::height)
            << p.x << "," << p.y;
    }
}

struct CardCase {
    int slot;
    const char* caption;
    const char* valueSuffix; // "" for a bare number
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one HomeScreenTest already has.
class SlotCards : public HomeScreenTest, public ::testing::WithParamInterface<CardCase> {};

TEST_P(SlotCards, TheArmorShowsLifeAsABareNumberAndTheOthersAttackPerSecond) {
    const CardCase& c = GetParam();
    enterHome();
    newIndex::newSlotDialog(c.slot);
    game.step(15);
    auto* dialog = slotDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getLocalZOrder(), newIndex::Z_SLOT_DIALOG);
    const std::string card = "Image_11/Image_14/";
    EXPECT_EQ(text(dialog, card + "Label_18_0_1_2_0_2"), c.caption);
    const std::string value = text(dialog, card + "Label_27_0_1_2_0");
    const std::string suffix = c.valueSuffix;
    // At least one character must precede the suffix, or the unsigned subtractions below would
    // wrap around. With "/s" the value needs three characters or more.
    ASSERT_GE(value.size(), suffix.size() + 1);
    EXPECT_EQ(value.substr(value.size() - suffix.size()), suffix);
    // For "120/s" this looks at index 5 - 2 - 1 = 2, the "0". With an empty suffix the comparison
    // above holds for any value, so this check alone rejects a "/s" on the armor's card. The cast
    // is needed because isdigit is undefined for negative char values.
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(value[value.size() - suffix.size() - 1]))) << value;
    // rfind with start position 0 can match only at the beginning, so this is a prefix test.
    EXPECT_EQ(text(dialog, card + "Label_16").rfind("Lv", 0), 0u);
}

INSTANTIATE_TEST_SUITE_P(Slots, SlotCards,
                         ::testing::Values(CardCase{1, GAME_TEXT.GONGJI, "/s"}, CardCase{2, GAME_TEXT.SM, ""},
                                           CardCase{3, GAME_TEXT.GONGJI, "/s"},
                                           CardCase{4, GAME_TEXT.GONGJI, "/s"}));

TEST_F(HomeScreenTest, ANewPlayerSeesTheTextFirstAndThenThePointerOverStart) {
    MyApp::enterIndexScene();
    game.step(20);
    auto* box = game.scene()->getChildByTag(TextGuideLayer::TAG_HOME_TEXT);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(showsText(box, GAME_GUIDE_TEXT.TEXT_1));
    // The pointer must wait for the text box to go; the tap below closes the box and brings the
    // pointer.
    EXPECT_EQ(game.scene()->getChildByTag(GuidLayer::TAG_SCREEN_POINTER), nullptr);
    game.step(int(DOUBLE_TAP_FRAMES));
    game.tap(320, 300);
    game.step(2);
    EXPECT_EQ(game.scene()->getChildByTag(TextGuideLayer::TAG_HOME_TEXT), nullptr);
    auto* pointer = dynamic_cast<GuidLayer*>(game.scene()->getChildByTag(GuidLayer::TAG_SCREEN_POINTER));
    ASSERT_NE(pointer, nullptr);
    auto* start = engine::ui::seekWidget<engine::ui::Widget>(content(), "btn_start");
    // A node's position is in its parent's space, so the parent does the conversion to the world
    // coordinates that holeRect() uses.
    const engine::Vec2 c = start->getParent()->convertToWorldSpace(start->getPosition());
    EXPECT_FLOAT_EQ(pointer->holeRect().midX(), c.x);
    EXPECT_FLOAT_EQ(pointer->holeRect().midY(), c.y);
}

TEST_F(HomeScreenTest,
       TheBackKeyDuringAStepClosesTheSlotDialogThenOpensOneQuitDialogWhoseCancelBringsThePointerBack) {
    // The step is stored before the home screen is entered, so that the screen opens with this
    // step's pointer.
    GuideProgress::store(2);
    enterHome();
    ASSERT_NE(game.scene()->getChildByTag(GuidLayer::TAG_SCREEN_POINTER), nullptr);
    // The step's pointer leads to the body's slot dialog; the back key closes the dialog, the topmost,
    // with its pointer.
    tapNode(engine::ui::seekWidget<engine::ui::Widget>(content(), "btn_weapon"));
    game.step(25);
    ASSERT_NE(slotDialog(), nullptr);
    ASSERT_NE(game.scene()->getChildByTag(GuidLayer::TAG_SLOT_DIALOG_POINTER), nullptr);
    game.key(engine::KeyCode::Back);
    game.step(30);
    EXPECT_EQ(slotDialog(), nullptr);
    EXPECT_EQ(game.scene()->getChildByTag(GuidLayer::TAG_SLOT_DIALOG_POINTER), nullptr);
    EXPECT_EQ(game.scene()->getChildByTag(GuidLayer::TAG_SCREEN_POINTER), nullptr);
    // The first press is used up by the slot dialog and must not open the quit dialog as well.
    EXPECT_EQ(game.scene()->getChildByTag(newIndex::TAG_QUIT_DIALOG), nullptr);
    // With nothing above the home screen, the next press asks to quit, once.
    game.key(engine::KeyCode::Back);
    game.step(25); // past the double-tap interval, in which the dialog takes no tap
    // The children are counted by hand because getChildByTag returns a single node and would hide
    // a second dialog.
    int dialogs = 0;
    for (auto& child : game.scene()->getChildren())
        dialogs += child->getTag() == newIndex::TAG_QUIT_DIALOG;
    EXPECT_EQ(dialogs, 1);

    auto* quit = game.scene()->getChildByTag(newIndex::TAG_QUIT_DIALOG);
    ASSERT_NE(quit, nullptr);
    tapNode(engine::ui::seekWidget<engine::ui::Widget>(quit, "Button_10"));
    game.step(30);
    EXPECT_EQ(game.scene()->getChildByTag(newIndex::TAG_QUIT_DIALOG), nullptr);
    EXPECT_NE(game.scene()->getChildByTag(GuidLayer::TAG_SCREEN_POINTER), nullptr);
    EXPECT_FALSE(engine::Director::instance().isEnding());
}

TEST_F(HomeScreenTest, ConfirmingTheQuitStoresTheRecordAndTheEnergyStampOnTheWayOut) {
    setClock("2026-03-04T10:20:00");
    enterHome();
    ASSERT_EQ(dataUser::getLevels().count(), 0);
    // The reload further down replaces the record in memory, so this entry survives only if the
    // quit wrote it to the file.
    dataUser::getLevels().append(LevelProgress{2, 1, 1, std::nullopt}); // in memory only
    game.key(engine::KeyCode::Back);
    game.step(25);
    auto* quit = game.scene()->getChildByTag(newIndex::TAG_QUIT_DIALOG);
    ASSERT_NE(quit, nullptr);
    tapNode(engine::ui::seekWidget<engine::ui::Widget>(quit, "Button_1"));
    game.step();
    ASSERT_TRUE(engine::Director::instance().isEnding());
    // What the application does when its loop stops: the running scene's exit handlers run.
    engine::Director::instance().reset();
    // From here on the checks read what was stored, not what the test left in memory.
    dataUser::load();
    ASSERT_EQ(dataUser::getLevels().count(), 1);
    EXPECT_EQ(dataUser::getLevels().find(1)->star, 2);
    // The stamp must match the clock set at the top, with months counted from 1: March is 3.
    const EnergyStamp& s = dataUser::getEnergyUpdate();
    EXPECT_EQ(s.year, 2026);
    EXPECT_EQ(s.month, 3);
    EXPECT_EQ(s.hour, 10);
    EXPECT_EQ(s.min, 20);
}

// The pictures are not compared with anything; the test asks only that each screenshot call
// reports success.
TEST_F(HomeScreenTest, ScreenshotsOfTheHomeScreenAndTheSlotDialog) {
    const std::string dir = std::string(HALVORINTH_GEN_DIR) + "/shots";
    std::filesystem::create_directories(dir);
    enterHome();
    game.step(60 * 2);
    EXPECT_TRUE(game.screenshot(dir + "/home_screen.png"));
    newIndex::newSlotDialog(1);
    game.step(30);
    EXPECT_TRUE(game.screenshot(dir + "/slot_dialog.png"));
}

} // namespace
