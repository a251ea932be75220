// The advance screen driven by taps: the messages of the level and the end of a line, the plain advance
// of the first body with its parts and coins, one-key without parts, the coin check of one-key, the
// counters, the tutorial's press that advances nothing, and one icon per frame after many refreshes.
#include "HangarScreenEnv.h"

#include "app/layers/DoubleTap.h"
#include "app/layers/SelectEquimentLayer.h"
#include "app/layers/UpgradeLayer.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/layers/guide/TextGuideLayer.h"
#include "app/tables/dataPlayer.h"
#include "display.h"

namespace {

// Tests plant the equipped body, parts and currencies in the live record, open the advance screen
// on them, tap its buttons, then read both the widgets and the record. The helpers find widgets by
// their layout names.
class AdvanceScreen : public HangarScreenTest {
  protected:
    void SetUp() override {
        HangarScreenTest::SetUp();
        // The depot starts empty, so the only duplicates and materials a test can spend are the
        // ones it adds. The count of leftovers after an advance relies on this.
        rec().depot = {};
    }
    engine::Node* open(int slot = hangar::SLOT_BODY) {
        MyApp::enterUpgradeScene(slot);
        game.step(3);
        return find(UpgradeLayer::NODE_NAME);
    }
    std::string text(engine::Node* screen, const std::string& name) const {
        auto t = textsUnder(widget(screen, name));
        return t.empty() ? "<none>" : t.front();
    }
    // A node that is absent or is not a Widget also reads as false, the same answer as a grey
    // button.
    bool enabled(engine::Node* screen, const std::string& name) const {
        auto* b = dynamic_cast<engine::ui::Widget*>(widget(screen, name));
        return b && b->isEnabled();
    }
    // Changes the record in memory only and saves nothing. The tests call it before open(), so the
    // screen is built from these values.
    static void equipBody(int id, int level) {
        rec().prop.body.id = id;
        rec().prop.body.level = level;
        rec().prop.body.experience = 0;
    }
};

struct MessageCase {
    const char* name;
    // Both go to equipBody() before the screen opens.
    int id, level;
    const char* message;
};
class AdvanceMessages : public AdvanceScreen, public ::testing::WithParamInterface<MessageCase> {};

// Besides the message, both ways to advance must be grey and Label_35_0 hidden. That label carries
// the coin price when an advance is possible, as the next test reads it.
TEST_P(AdvanceMessages, BlockedItemsShowTheirMessageAndGreyBothButtons) {
    const MessageCase& c = GetParam();
    equipBody(c.id, c.level);
    engine::Node* screen = open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(text(screen, "Label_39"), c.message);
    EXPECT_FALSE(enabled(screen, "Button_1"));
    EXPECT_FALSE(enabled(screen, "Button_2"));
    EXPECT_FALSE(widget(screen, "Label_35_0")->isVisible());
}
// Body 1 at level 19 is one short of the level 20 at which the other tests advance it. Bodies 3
// and 37 at level 60 must end in the same text. The case names become test names, so they must be
// unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Table, AdvanceMessages,
                         ::testing::Values(MessageCase{"BelowTheRowsLevel", 1, 19, GAME_MSG_TEXT.TEXT_28},
                                           MessageCase{"EndOfALine", 3, 60, GAME_MSG_TEXT.TEXT_27},
                                           MessageCase{"NoAdvanceRow", 37, 60, GAME_MSG_TEXT.TEXT_27}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdvanceScreen, ThePlainAdvanceUsesTheDuplicateAndOneOfEachMaterial) {
    equipBody(1, 20);
    // The duplicate has the body's own id, 1. Its uuid is copied because the advance removes the
    // item from the depot.
    const std::string duplicate = addEquipment(1, 4).uuid;
    for (int id : {4, 5, 6, 6})
        addMaterial(id);
    // The coins equal the price exactly, so a correct charge leaves 0. The 9 diamonds must stay,
    // as the plain advance takes none.
    setCurrencies(100, 9, 2000);
    // A copy, not a reference, so the counters can be compared before and after: 43 and 44 each
    // rise by one, 42 and 45 stand still.
    const TaskState tasks = rec().task;
    engine::Node* screen = open();
    EXPECT_EQ(text(screen, "Label_35_0"), "2000");
    EXPECT_EQ(text(screen, "Label_14"), dataProp::getPlayerEquip(2)->name);
    // The mark is there in each of the four cells even when the part is owned; only its visibility
    // changes.
    for (const char* cell : {"Image_27_0", "Image_27_1", "Image_27_2", "Image_27"})
        EXPECT_FALSE(widget(screen, cell)->getChildByTag(UpgradeLayer::TAG_MISSING)->isVisible()) << cell;
    press(widget(screen, "Button_2"), 3);
    const EquipmentItem& b = rec().prop.body;
    EXPECT_EQ(b.id, 2);
    // The level carries over from body 1 to body 2 and does not restart.
    EXPECT_EQ(b.level, 20);
    EXPECT_EQ(b.experience, 0);
    EXPECT_DOUBLE_EQ(b.attack, 340);
    EXPECT_EQ(rec().coins, 0);
    EXPECT_EQ(rec().diamond, 9);
    EXPECT_FALSE(rec().depot.equipment.count(duplicate));
    // Of the four materials 4, 5, 6 and 6, one of each id is spent, which leaves a single 6.
    ASSERT_EQ(rec().depot.material.size(), 1u);
    EXPECT_EQ(rec().depot.material.begin()->second.id, 6);
    EXPECT_EQ(rec().task.task43, tasks.task43 + 1);
    EXPECT_EQ(rec().task.task44, tasks.task44 + 1);
    EXPECT_EQ(rec().task.task42, tasks.task42);
    EXPECT_EQ(rec().task.task45, tasks.task45);
    // The screen offers the next step: below its level now.
    EXPECT_EQ(text(screen, "Label_39"), GAME_MSG_TEXT.TEXT_28);
    EXPECT_NE(find("strengthen_effect"), nullptr);
    shot("advance_effect");
    // The test itself never saves, so finding body 2 after a reload proves that the press wrote
    // the record.
    dataUser::load();
    EXPECT_EQ(rec().prop.body.id, 2);
}

TEST_F(AdvanceScreen, MissingPartsToastAndOneKeyWorksWithoutThem) {
    equipBody(1, 20);
    // The diamond price comes from the row of the body being advanced, id 1, not from the row of
    // the result.
    const int diamonds = dataProp::getPlayerEquip(1)->onekeyUpdradeDiamond;
    // One coin below the price of 2000 and no parts at all, with the diamonds exactly enough. Each
    // press below therefore meets a different obstacle.
    setCurrencies(100, diamonds, 1999);
    engine::Node* screen = open();
    EXPECT_TRUE(widget(screen, "Image_27_0")->getChildByTag(UpgradeLayer::TAG_MISSING)->isVisible());
    press(widget(screen, "Button_2"), 3);
    EXPECT_TRUE(showsText(game.scene(), GAME_MSG_TEXT.TEXT_29));
    // One-key with a coin short: the coin notice, nothing charged.
    press(widget(screen, "Button_1"), 30);
    // The notice is searched for under the screen itself, while the parts toast above is searched
    // for in the whole scene.
    EXPECT_TRUE(showsText(screen, "Need 2000 coins"));
    EXPECT_EQ(rec().diamond, diamonds);
    EXPECT_EQ(rec().coins, 1999);
    EXPECT_EQ(rec().prop.body.id, 1);
    // The notice is the child added last. It is taken away so that the next press reaches the
    // button and not the notice.
    screen->getChildren().back()->removeFromParent();
    game.step();
    // One more coin is the only difference from the refused press. Diamonds and coins then both
    // end at 0, though no part was ever added.
    setCurrencies(100, diamonds, 2000);
    press(widget(screen, "Button_1"), 3);
    EXPECT_EQ(rec().prop.body.id, 2);
    EXPECT_EQ(rec().diamond, 0);
    EXPECT_EQ(rec().coins, 0);
}

// The duplicate, the materials and more than enough coins are all present, so the tutorial step
// alone can be what keeps the press from advancing.
TEST_F(AdvanceScreen, TheTutorialPressAdvancesNothingAndLeavesTheButtonGrey) {
    equipBody(1, 20);
    addEquipment(1, 4);
    for (int id : {4, 5, 6})
        addMaterial(id);
    setCurrencies(100, 0, 5000);
    // Stored before open(), so that the screen comes up with the tutorial at step 3 and its text
    // box.
    GuideProgress::store(3);
    engine::Node* screen = open();
    engine::Node* box = nullptr;
    // The box is a direct child of the scene, not of the screen, and is recognised by its type.
    for (auto& c : game.scene()->getChildren())
        if (dynamic_cast<TextGuideLayer*>(c.get())) box = c.get();
    ASSERT_NE(box, nullptr);
    game.step(int(DOUBLE_TAP_FRAMES));
    game.tap(display::cx, display::cy);
    game.step(3);
    press(widget(screen, "Button_2"), 3);
    EXPECT_EQ(rec().prop.body.id, 1);
    EXPECT_EQ(rec().coins, 5000);
    // The press still moves the tutorial on from step 3 to 4, although body and coins are
    // unchanged.
    EXPECT_EQ(GuideProgress::read(0), 4);
    EXPECT_FALSE(enabled(screen, "Button_2"));
}

TEST_F(AdvanceScreen, PickingAgainAndAgainLeavesOneIconPerFrame) {
    equipBody(1, 20);
    addEquipment(4, 30);
    engine::Node* screen = open();
    // The rounds pick cards 0, 1 and 0, so the last choice is the equipped body 1 again, whose
    // name Label_14_0 must show at the end.
    for (int i = 0; i < 3; ++i) {
        press(widget(screen, "Image_8"), 3);
        // Looked up anew in each round, because the picker of the round before has closed.
        engine::Node* picker = find(SelectEquimentLayer::NODE_NAME);
        ASSERT_NE(picker, nullptr);
        auto cards = items(widget(picker, "ListView_8"));
        ASSERT_EQ(cards.size(), 2u);
        press(cards[std::size_t(i % 2)], 30);
    }
    EXPECT_EQ(find(SelectEquimentLayer::NODE_NAME), nullptr);
    // One child after the first build and three refreshes means that each refresh replaced the
    // icon and did not add another. The part cell has two children, one of them its missing mark.
    EXPECT_EQ(widget(screen, "Image_8")->getChildren().size(), 1u);
    EXPECT_EQ(widget(screen, "Image_27_0")->getChildren().size(), 2u);
    EXPECT_EQ(text(screen, "Label_14_0"), dataProp::getPlayerEquip(1)->name);
}

TEST_F(AdvanceScreen, TheSkillLabelsShowTheSkillsLevel) {
    int id = 1;
    // Looks for the first body that has a skill and whose following id has one too. The search
    // ends at id 35 with 36 as its neighbour, so reaching 36 means that none was found.
    while (id < 36 && (!dataProp::getPlayerEquip(id)->skillId || !dataProp::getPlayerEquip(id + 1)->skillId))
        ++id;
    ASSERT_LT(id, 36) << "no body with a skill whose next step has one";
    const EquipmentRow row = *dataProp::getPlayerEquip(id);
    equipBody(id, row.maxLevel);
    engine::Node* screen = open();
    const auto skill = dataPlayer::getSkill(row.skillId);
    ASSERT_TRUE(skill);
    EXPECT_EQ(text(screen, "Label_25_1"), "Lv" + std::to_string(skill->skillLevel));
    // The search took id + 1 as the next step; the expected result comes from the advance row's
    // afterID, the link that the tables define.
    const int after = dataProp::getEquimentUp(id)->afterID;
    const auto next = dataPlayer::getSkill(dataProp::getPlayerEquip(after)->skillId);
    ASSERT_TRUE(next);
    EXPECT_EQ(text(screen, "Label_25_0"), "Lv" + std::to_string(next->skillLevel));
}

TEST_F(AdvanceScreen, PictureWithALateGameRecord) {
    lateGame();
    // Replaces the body of the late-game record, so the picture shows a known advance whatever
    // lateGame() equips.
    rec().prop.body.id = 5;
    rec().prop.body.level = 60;
    engine::Node* screen = open();
    game.step(10);
    const std::string png = shot("advance");
    // Both sides show a plane on a quality frame, the result's own frame colour differing from the
    // current one's; the buttons stand in the picture with their labels.
    const Region current = regionOf(png, screenBox(widget(screen, "Image_8")));
    const Region result = regionOf(png, screenBox(widget(screen, "Image_8_0")));
    for (const char* frame : {"Image_8", "Image_8_0"}) {
        const Region r = regionOf(png, middleOf(screenBox(widget(screen, frame))));
        ASSERT_TRUE(r.valid);
        EXPECT_GT(r.spread, 25) << frame << ": a frame without its plane";
    }
    // Adds up the differences of the three colour channels. For example (100, 80, 60) against
    // (110, 90, 55) gives 10 + 10 + 5 = 25, which passes.
    EXPECT_GT(std::abs(current.r - result.r) + std::abs(current.g - result.g) + std::abs(current.b - result.b), 20)
        << "the two qualities look alike";
    for (const char* button : {"Button_1", "Button_2", "Button_3"}) {
        // Only top and bottom are checked: the whole button must lie between 0 and the display's
        // height.
        const engine::Rect box = screenBox(widget(screen, button));
        EXPECT_GE(box.minY(), 0) << button;
        EXPECT_LE(box.maxY(), display::height) << button;
    }
    const Region advance = regionOf(png, screenBox(widget(screen, "Button_2")));
    EXPECT_GT(advance.bright, 0.02) << "the advance button's label is not drawn";
    // The name ribbons carry their names in light text.
    EXPECT_GT(regionOf(png, screenBox(widget(screen, "Label_14_0"))).bright, 0.05);
}

} // namespace
