// The strengthen screen driven by taps: the price shown and charged for a fed stone, the coin notice one
// short, one-key to the full item, the bar animation cut short by a touch, the tutorial step, and the
// picker going with the screen.
#include "HangarScreenEnv.h"

#include "app/layers/ConsolidateLayer.h"
#include "app/layers/SaveNotices.h"
#include "app/layers/SelectEquimentLayer.h"
#include "app/layers/guide/GuidLayer.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/layers/guide/TextGuideLayer.h"
#include "engine/ui/LoadingBar.h"

#include <filesystem>

namespace {

class StrengthenScreen : public HangarScreenTest {
  protected:
    engine::Node* open(int slot = hangar::SLOT_BODY) {
        MyApp::enterConsolidateScene(slot);
        game.step(3);
        return find(ConsolidateLayer::NODE_NAME);
    }
    std::vector<engine::ui::CheckBox*> cells(engine::Node* screen) const {
        std::vector<engine::ui::CheckBox*> out;
        auto* view = widget(screen, "ScrollView_52");
        if (!view) return out;
        std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
            for (auto& c : n->getChildren()) {
                if (c->getName() == ConsolidateLayer::CELL_NAME)
                    out.push_back(dynamic_cast<engine::ui::CheckBox*>(c.get()));
                walk(c.get());
            }
        };
        walk(view);
        return out;
    }
    std::string text(engine::Node* screen, const std::string& name) const {
        auto t = textsUnder(widget(screen, name));
        return t.empty() ? "<none>" : t.front();
    }
    engine::Node* overlay(int tag) const { return game.scene()->getChildByTag(tag); }
    // Closes the notice over the screen as its close button would.
    void dismissNotice(engine::Node* screen) {
        ASSERT_GT(screen->getChildren().size(), 2u);
        screen->getChildren().back()->removeFromParent();
        game.step();
    }
};

TEST_F(StrengthenScreen, AStoneShows240AsksFor241OneShortAndCharges241) {
    rec().depot = {};
    EquipmentItem& body = rec().prop.body;
    body.id = 2;
    body.level = 20;
    body.experience = 0;
    const std::string stone = addResource(21);
    setCurrencies(100, 0, 240);
    engine::Node* screen = open();
    ASSERT_NE(screen, nullptr);
    auto grid = cells(screen);
    ASSERT_EQ(grid.size(), 1u);
    press(grid[0]);
    EXPECT_EQ(text(screen, "Label_55"), "240");
    EXPECT_EQ(text(screen, "Label_55_0"), "Lv21/40");
    press(widget(screen, "Button_2"), 30);
    EXPECT_TRUE(showsText(screen, "Need 241 coins"));
    EXPECT_EQ(rec().coins, 240);
    EXPECT_EQ(body.level, 20);

    dismissNotice(screen);
    setCurrencies(100, 0, 241);
    const TaskState tasks = rec().task;
    press(widget(screen, "Button_2"), 3);
    EXPECT_EQ(rec().coins, 0);
    EXPECT_EQ(body.level, 21);
    EXPECT_EQ(body.experience, 193);
    EXPECT_FALSE(rec().depot.resource.count(stone));
    EXPECT_TRUE(cells(screen).empty());
    EXPECT_EQ(rec().task.task41, tasks.task41 + 1);
    EXPECT_EQ(rec().task.task42, tasks.task42 + 1);
    EXPECT_EQ(rec().task.task44, tasks.task44);
    // The effect plays on the item's frame.
    EXPECT_NE(find("strengthen_effect"), nullptr);
    shot("strengthen_effect");
    // A touch during the bar animation shows the end at once.
    game.step(40);
    game.tap(20, 500);
    game.step();
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(widget(screen, "ProgressBar_63"));
    ASSERT_NE(bar, nullptr);
    EXPECT_NEAR(bar->getPercent(), 193 * 100.0 / 828, 0.01);
    EXPECT_EQ(text(screen, "Label_55_0"), "Lv21/40");
    dataUser::load();
    EXPECT_EQ(rec().prop.body.level, 21);
}

// A strengthen whose save fails changes nothing and says so, over the screen.
TEST_F(StrengthenScreen, AFailedSaveStrengthensNothingAndShowsTheNotice) {
    rec().depot = {};
    EquipmentItem& body = rec().prop.body;
    body.id = 2;
    body.level = 20;
    body.experience = 0;
    const std::string stone = addResource(21);
    setCurrencies(100, 0, 241);
    engine::Node* screen = open();
    ASSERT_NE(screen, nullptr);
    auto grid = cells(screen);
    ASSERT_EQ(grid.size(), 1u);
    press(grid[0]);
    std::filesystem::remove(dataUser::savePath());
    std::filesystem::create_directories(dataUser::savePath() + "/inside"); // a rename over it fails
    press(widget(screen, "Button_2"), 3);
    EXPECT_EQ(rec().coins, 241);
    EXPECT_EQ(body.level, 20);
    EXPECT_TRUE(rec().depot.resource.count(stone));
    EXPECT_EQ(find("strengthen_effect"), nullptr);
    engine::Node* notice = find(SaveNotices::NODE_NAME);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->getParent(), game.scene());
    shot("strengthen_not_saved");
}

TEST_F(StrengthenScreen, NothingTickedAsksForTicksAndUntickingReturnsToPriceZero) {
    rec().depot = {};
    addResource(16);
    setCurrencies(100, 0, 1000);
    engine::Node* screen = open();
    auto grid = cells(screen);
    ASSERT_EQ(grid.size(), 1u);
    press(grid[0]);
    EXPECT_NE(text(screen, "Label_55"), "0");
    press(grid[0]);
    EXPECT_EQ(text(screen, "Label_55"), "0");
    press(widget(screen, "Button_2"), 3);
    EXPECT_TRUE(showsText(game.scene(), GAME_MSG_TEXT.TEXT_8));
    EXPECT_EQ(rec().coins, 1000);
}

TEST_F(StrengthenScreen, OneKeyMakesTheItemFullKeepsTheTicksItemsAndGreysTheButtons) {
    rec().depot = {};
    const std::string stone = addResource(21);
    const int price = dataProp::getPlayerEquip(rec().prop.body.id)->onekeyConsolidateDiamond;
    setCurrencies(100, price - 1, 0);
    engine::Node* screen = open();
    press(cells(screen)[0]);
    press(widget(screen, "Button_1"), 30);
    EXPECT_TRUE(showsText(screen, "Need " + std::to_string(price) + " diamonds"));
    EXPECT_EQ(rec().diamond, price - 1);

    dismissNotice(screen);
    setCurrencies(100, price, 0);
    press(widget(screen, "Button_1"), 3);
    EXPECT_EQ(rec().diamond, 0);
    EXPECT_TRUE(rec().depot.resource.count(stone));
    auto grid = cells(screen);
    ASSERT_EQ(grid.size(), 1u);
    EXPECT_FALSE(grid[0]->isSelected());
    EXPECT_TRUE(find(ConsolidateLayer::FULL_TEXT)->isVisible());
    EXPECT_FALSE(widget(screen, "ScrollView_52")->isVisible());
    EXPECT_FALSE(dynamic_cast<engine::ui::Widget*>(widget(screen, "Button_2"))->isEnabled());
    EXPECT_FALSE(dynamic_cast<engine::ui::Widget*>(widget(screen, "Button_1"))->isEnabled());
    game.step(60);
    shot("strengthen_full");
}

// The tutorial points at the first-run resource wherever it lies in the grid, then at the button; the
// press moves the tutorial on.
TEST_F(StrengthenScreen, TheTutorialPointsAtTheStoneWorth5000ThenAtTheButton) {
    rec().depot = {};
    for (int id : {30, 29, 28, 27, 26, 25})
        addResource(id); // worth more, listed first
    const std::string stone = addResource(24);
    GuideProgress::store(2);
    setCurrencies(100, 0, 100000);
    engine::Node* screen = open();
    auto* pointer = dynamic_cast<GuidLayer*>(overlay(GuidLayer::TAG_SCREEN_POINTER));
    ASSERT_NE(pointer, nullptr);
    const engine::Rect hole = pointer->holeRect();
    game.tap(hole.origin.x + hole.size.width / 2, hole.origin.y + hole.size.height / 2);
    game.step(3);
    std::vector<std::string> ticked;
    for (auto* c : cells(screen))
        if (c->isSelected()) ticked.push_back(c->getName());
    ASSERT_EQ(ticked.size(), 1u) << "the tap in the hole ticks the stone";
    EXPECT_EQ(overlay(GuidLayer::TAG_SCREEN_POINTER), nullptr);
    ASSERT_NE(overlay(GuidLayer::TAG_SLOT_DIALOG_POINTER), nullptr);
    press(widget(screen, "Button_2"), 3);
    EXPECT_FALSE(rec().depot.resource.count(stone));
    EXPECT_EQ(GuideProgress::read(0), 3);
}

TEST_F(StrengthenScreen, WithoutAStoneWorth5000ThePointerGoesToTheButton) {
    rec().depot = {};
    addResource(16);
    GuideProgress::store(2);
    engine::Node* screen = open();
    EXPECT_EQ(overlay(GuidLayer::TAG_SCREEN_POINTER), nullptr);
    ASSERT_NE(overlay(GuidLayer::TAG_SLOT_DIALOG_POINTER), nullptr);
    press(widget(screen, "Button_2"), 3);
    EXPECT_EQ(GuideProgress::read(0), 3);
}

// A double tap on the guided button: the box is still hidden from the first press, and a second box
// would stay behind over the map once the first one is tapped.
TEST_F(StrengthenScreen, ASecondPressWhileTheBoxIsHiddenAddsNoSecondBox) {
    rec().depot = {};
    addResource(16);
    GuideProgress::store(2);
    engine::Node* screen = open();
    press(widget(screen, "Button_2"), 3);
    press(widget(screen, "Button_2"), 3);
    int boxes = 0;
    for (auto& c : game.scene()->getChildren())
        if (dynamic_cast<TextGuideLayer*>(c.get())) ++boxes;
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(GuideProgress::read(0), 3);
}

TEST_F(StrengthenScreen, TheBackKeyIsIgnoredOverThePickerAndLeavingTakesThePickerAndThePointers) {
    engine::services().platform = engine::TargetPlatform::Android;
    GuideProgress::store(2);
    engine::Node* screen = open();
    ASSERT_NE(overlay(GuidLayer::TAG_SCREEN_POINTER), nullptr);
    // The picker opened from the item's frame (the pointer lets only its hole through, so it is opened
    // as the frame's tap opens it).
    game.scene()->removeChildByTag(GuidLayer::TAG_SCREEN_POINTER);
    game.step();
    press(widget(screen, "Image_8"), 3);
    ASSERT_NE(find(SelectEquimentLayer::NODE_NAME), nullptr);
    // The picker is on top and ignores the key; the screen beneath does not hear it.
    game.key(engine::KeyCode::Back);
    game.step(3);
    EXPECT_NE(find(ConsolidateLayer::NODE_NAME), nullptr);
    EXPECT_NE(find(SelectEquimentLayer::NODE_NAME), nullptr);
    // Leaving the screen another way takes the picker and the pointers with it.
    MyApp::enterIndexLayer();
    game.step(3);
    EXPECT_EQ(find(ConsolidateLayer::NODE_NAME), nullptr);
    EXPECT_EQ(find(SelectEquimentLayer::NODE_NAME), nullptr);
    EXPECT_EQ(overlay(GuidLayer::TAG_SLOT_DIALOG_POINTER), nullptr);
    engine::services().platform = engine::TargetPlatform::Linux;
}

TEST_F(StrengthenScreen, PictureWithALateGameRecord) {
    lateGame();
    engine::Node* screen = open();
    auto grid = cells(screen);
    ASSERT_GT(grid.size(), 8u);
    press(grid[0]);
    press(grid[5]);
    game.step(10);
    shot("strengthen");
}

} // namespace
