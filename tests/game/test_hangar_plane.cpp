// The plane screen: the slots and power from the record, the slot dialog it opens, the tutorial pointer
// by step, the rebuild on an equip that keeps the demo's phase, and the back key closing the dialog first and
// the pointer with the screen.
#include "HangarScreenEnv.h"

#include "app/layers/EquipmentLayer.h"
#include "app/layers/HangarList.h"
#include "app/layers/PlaneLayer.h"
#include "app/layers/guide/GuidLayer.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/layers/newIndex.h"
#include "app/sprites/Player.h"

namespace {

class PlaneScreen : public HangarScreenTest {
  protected:
    engine::Node* open() {
        MyApp::enterPlaneScene(1);
        game.step(3);
        return find(PlaneLayer::NODE_NAME);
    }
    std::string text(engine::Node* under, const std::string& name) const {
        auto t = textsUnder(widget(under, name));
        return t.empty() ? "<none>" : t.front();
    }
    engine::Node* overlay(int tag) const { return game.scene()->getChildByTag(tag); }
};

TEST_F(PlaneScreen, SlotsAndPowerFollowTheRecord) {
    engine::Node* screen = open();
    ASSERT_NE(screen, nullptr);
    const PlayerLoadout items = equippedLoadout();
    EXPECT_EQ(text(screen, "BitmapLabel_21_0"),
              std::to_string(static_cast<long long>(getPlayerPower(items))));
    engine::Node* armor = widget(screen, "Image_8_0_1");
    EXPECT_EQ(text(armor, "Label_31"),
              std::string(GAME_TEXT.SM) + " " + std::to_string(static_cast<long long>(items.armor.attack)));
    engine::Node* body = widget(screen, "Image_8_1");
    EXPECT_EQ(text(body, "Label_31_0"), std::string(GAME_TEXT.JITI) + " \nLv" +
                                            std::to_string(items.body.level) + "/" +
                                            std::to_string(items.body.maxLevel));
    EXPECT_EQ(text(body, "Label_31"), std::string(GAME_TEXT.GONGJI) + " " +
                                          std::to_string(static_cast<long long>(items.body.attack)) + "/s");
}

TEST_F(PlaneScreen, AnEquipRebuildsTheScreenKeepingTheDemosPhase) {
    engine::Node* screen = open();
    game.step(30 + 150 * 4 + 10); // into powerful mode
    addEquipment(4, 30);
    hangar::equip(rec().prop.body, *hangar::slotItems(hangar::SLOT_BODY, false).front());
    hangarList::send(EquipmentLayer::EQUIPPED_EVENT);
    game.step(2);
    screen = find(PlaneLayer::NODE_NAME);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(text(widget(screen, "Image_8_1"), "Label_31_0"), std::string(GAME_TEXT.JITI) + " \nLv30/40");
    auto* demo = widget(screen, "Panel_4")->getChildByTag(PlaneLayer::TAG_DEMO);
    ASSERT_NE(demo, nullptr);
    Player* plane = nullptr;
    for (auto& c : demo->getChildren())
        if (auto* p = dynamic_cast<Player*>(c.get())) plane = p;
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(plane->getLevel(), 5);
    shot("plane_rebuilt");
}

struct GuideCase {
    const char* name;
    int step; // -1: unset
    bool pointer;
};
class PlaneGuide : public PlaneScreen, public ::testing::WithParamInterface<GuideCase> {};

TEST_P(PlaneGuide, ThePointerShowsOnlyAtItsSteps) {
    if (GetParam().step >= 0) GuideProgress::store(GetParam().step);
    open();
    EXPECT_EQ(overlay(GuidLayer::TAG_SCREEN_POINTER) != nullptr, GetParam().pointer);
}
INSTANTIATE_TEST_SUITE_P(Table, PlaneGuide,
                         ::testing::Values(GuideCase{"Unset", -1, false}, GuideCase{"Step1", 1, false},
                                           GuideCase{"Step2", 2, true}, GuideCase{"Step3", 3, true},
                                           GuideCase{"Step4", 4, false}, GuideCase{"Step5", 5, true},
                                           GuideCase{"Done", 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlaneScreen, TheBackKeyClosesTheSlotDialogFirstAndThenLeavesWithThePointers) {
    engine::services().platform = engine::TargetPlatform::Android;
    GuideProgress::store(2);
    engine::Node* screen = open();
    ASSERT_NE(overlay(GuidLayer::TAG_SCREEN_POINTER), nullptr);
    press(widget(screen, "Image_8_1"), 30);
    EXPECT_EQ(overlay(GuidLayer::TAG_SCREEN_POINTER), nullptr);
    ASSERT_NE(overlay(newIndex::TAG_SLOT_DIALOG), nullptr);
    // The slot dialog is on top: the first press closes it, with its pointer, and the screen stays.
    game.key(engine::KeyCode::Back);
    game.step(30);
    EXPECT_NE(find(PlaneLayer::NODE_NAME), nullptr);
    EXPECT_EQ(overlay(newIndex::TAG_SLOT_DIALOG), nullptr);
    EXPECT_EQ(overlay(GuidLayer::TAG_SLOT_DIALOG_POINTER), nullptr);
    game.key(engine::KeyCode::Back);
    game.step(3);
    EXPECT_EQ(find(PlaneLayer::NODE_NAME), nullptr);
    // Only the home screen's own pointer of this step is left.
    int pointers = 0;
    for (auto& c : game.scene()->getChildren())
        pointers += dynamic_cast<GuidLayer*>(c.get()) != nullptr;
    EXPECT_EQ(pointers, 1);
    engine::services().platform = engine::TargetPlatform::Linux;
}

TEST_F(PlaneScreen, PictureWithALateGameRecord) {
    lateGame();
    engine::Node* screen = open();
    game.step(300);
    const std::string png = shot("plane");
    // Each slot shows its item: an icon on a coloured frame, not a flat or dark patch, and the four
    // slots lie apart on the screen.
    std::vector<engine::Rect> boxes;
    for (const char* slot : {"Image_8_1", "Image_8_0_1", "Image_8", "Image_8_0"}) {
        engine::Node* frame = widget(screen, slot);
        ASSERT_NE(frame, nullptr) << slot;
        const engine::Rect box = screenBox(frame);
        engine::Node* quality = widget(frame, "Image_17");
        ASSERT_NE(quality, nullptr) << slot;
        const Region r = regionOf(png, middleOf(screenBox(quality)));
        ASSERT_TRUE(r.valid) << slot;
        EXPECT_GT(r.spread, 25) << slot << ": no picture in the slot";
        EXPECT_GT((r.r + r.g + r.b) / 3, 35) << slot << ": the slot is dark";
        for (const engine::Rect& other : boxes)
            EXPECT_FALSE(box.intersectsRect(other)) << slot << " overlaps another slot";
        EXPECT_GE(box.minY(), 0) << slot;
        EXPECT_LE(box.maxY(), display::height) << slot;
        boxes.push_back(box);
    }
    // The power figure is written in light text on its panel.
    engine::Node* power = widget(screen, "BitmapLabel_21_0");
    ASSERT_NE(power, nullptr);
    EXPECT_GT(regionOf(png, screenBox(power)).bright, 0.05) << "the power figure is not drawn";
}

} // namespace
