// The equipment list, the item picker and the depot, driven by taps: equipping swaps records and saves,
// the picker hands over the live record once, the depot sells what is ticked and expands for its price.
#include "HangarScreenEnv.h"

#include "app/layers/DoubleTap.h"
#include "app/MyApp.h"
#include "app/layers/DepotLayer.h"
#include "app/layers/EquipmentCard.h"
#include "app/layers/EquipmentLayer.h"
#include "app/layers/SelectEquimentLayer.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/layers/guide/TextGuideLayer.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/ui/Text.h"
#include "engine/Events.h"

namespace {

// The list and the depot are opened as the player would see them, and the tests then compare
// widgets, the live record and the record loaded again from disk. The picker test adds its own
// layer to the scene.
class HangarLists : public HangarScreenTest {
  protected:
    // Adds the layer straight to the current scene and gives it two frames before the lookup.
    engine::Node* openList(int slot) {
        game.scene()->addChild(EquipmentLayer::create(slot), EquipmentLayer::Z_ORDER);
        game.step(2);
        return find(EquipmentLayer::NODE_NAME);
    }
    engine::Node* openDepot() {
        MyApp::enterDepotScene();
        game.step(2);
        return find(DepotLayer::NODE_NAME);
    }
    // The dialog opened last over the depot.
    static engine::Node* dialogOver(engine::Node* depot) {
        // Relies on a dialog being added as the depot's last child. Call it only after the press
        // that opens one, since otherwise it returns whatever child of the depot comes last.
        return depot && !depot->getChildren().empty() ? depot->getChildren().back().get() : nullptr;
    }
};

TEST_F(HangarLists, EquippingSwapsTheRecordsSavesSignalsAndGoesHome) {
    // A reference to the slot's live record. Equipping rewrites its contents in place, so the
    // checks below see the new weapon through the same name.
    EquipmentItem& weapon = rec().prop.weapon;
    weapon.id = 11;
    weapon.level = 30;
    // Copied before the swap, to tell afterwards which fields stayed with the slot and which
    // moved.
    const std::string slotUuid = weapon.uuid;
    EquipmentItem& chosen = addEquipment(10, 12);
    const std::string depotUuid = chosen.uuid;
    int signals = 0;
    // The listener holds a reference to the local counter, so it must be removed before the test
    // returns; this happens right after the taps.
    auto listener = engine::EventListenerCustom::create(EquipmentLayer::EQUIPPED_EVENT,
                                                        [&signals](engine::EventCustom&) { ++signals; });
    engine::eventDispatcher().addEventListenerWithFixedPriority(listener, 1);

    engine::Node* list = openList(hangar::SLOT_WEAPON);
    ASSERT_NE(list, nullptr);
    auto cards = items(widget(list, "ListView_8"));
    ASSERT_EQ(cards.size(), 2u);
    // The equipped record comes first in the list, before the items of the depot.
    EXPECT_EQ(cards[0]->getName(), slotUuid);
    EXPECT_TRUE(showsText(cards[0], GAME_TEXT.YIZHUANGBEI));
    EXPECT_TRUE(showsText(cards[1], GAME_TEXT.ZHUANGBEI));
    // The equipped record's button does nothing.
    press(widget(cards[0], CARD_BUTTON));
    EXPECT_EQ(weapon.id, 11);
    EXPECT_NE(find(EquipmentLayer::NODE_NAME), nullptr);

    engine::Node* button = widget(cards[1], CARD_BUTTON);
    ASSERT_NE(button, nullptr);
    const engine::Size size = button->getContentSize();
    // Worked out once, before the first tap, so that the second tap lands on the same point even
    // though the list is already closing.
    const engine::Vec2 at = button->convertToWorldSpace({size.width / 2, size.height / 2});
    game.tap(at.x, at.y);
    game.tap(at.x, at.y); // a second tap on the same place while the list closes
    game.step(3);
    engine::eventDispatcher().removeEventListener(listener.get());
    // The second tap must not equip again: a second swap would put weapon 11 back into the slot.
    EXPECT_EQ(signals, 1);
    // The uuid and tag belong to the slot and stay, while id and level change places. Weapon 11 at
    // level 30 now lies under the depot key that held weapon 10 at level 12.
    EXPECT_EQ(weapon.uuid, slotUuid);
    EXPECT_EQ(weapon.tag, 1);
    EXPECT_EQ(weapon.id, 10);
    EXPECT_EQ(weapon.level, 12);
    EXPECT_EQ(rec().depot.equipment.at(depotUuid).id, 11);
    EXPECT_EQ(rec().depot.equipment.at(depotUuid).level, 30);
    EXPECT_EQ(find(EquipmentLayer::NODE_NAME), nullptr);
    // Read back from disk, both halves of the swap must be there; a save of only one would lose or
    // double a weapon.
    dataUser::load();
    EXPECT_EQ(rec().prop.weapon.id, 10);
    EXPECT_EQ(rec().depot.equipment.at(depotUuid).level, 30);
}

TEST_F(HangarLists, ThePickerHandsOverTheLiveRecordOnceAndCloses) {
    addEquipment(1, 9);
    // Pointers, not copies, so the test can check that the callback received the slot's own record
    // and not an equal one.
    std::vector<EquipmentItem*> picked;
    game.scene()->addChild(
        SelectEquimentLayer::create(hangar::SLOT_BODY,
                                    [&picked](EquipmentItem& item) { picked.push_back(&item); }),
        SelectEquimentLayer::Z_ORDER);
    game.step(2);
    engine::Node* picker = find(SelectEquimentLayer::NODE_NAME);
    ASSERT_NE(picker, nullptr);
    auto cards = items(widget(picker, "ListView_8"));
    ASSERT_EQ(cards.size(), 2u);
    // One frame only, so the picker is still on the screen and closing when the second card is
    // pressed.
    press(cards[0], 1);
    press(cards[1], 1); // during the close
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], &rec().prop.body);
    // The choice shows as a tick on the card while the picker closes.
    EXPECT_TRUE(dynamic_cast<engine::ui::CheckBox*>(widget(cards[0], CARD_CHECK))->isSelected());
    game.step(20);
    EXPECT_EQ(find(SelectEquimentLayer::NODE_NAME), nullptr);
}

TEST_F(HangarLists, ADepotSaleOfTwoRowsPaysTheirCatalogueSellPrices) {
    rec().depot = {};
    const std::string body = addEquipment(1).uuid;
    // The uuids of the two items to be sold are kept; resource 16, added next, is the one that
    // must remain.
    const std::string stone = addResource(24);
    addResource(16);
    for (int i = 0; i < 3; ++i)
        addMaterial(4);
    // The 5 diamonds at the start make the payment visible as a sum: both items together bring
    // 1000, so 1005 is expected.
    setCurrencies(100, 5, 0);
    engine::Node* depot = openDepot();
    ASSERT_NE(depot, nullptr);
    // One body and two resources make 3. The three materials are in the depot too but take no part
    // in the count.
    const std::string count3 = "3/" + std::to_string(dataUser::getDepotMaxCapacity());
    EXPECT_TRUE(showsText(depot, count3));

    // Materials: one row with its count, no box, no price, not counted.
    press(widget(depot, "Button_7"));
    auto materials = items(widget(depot, "ListView_2"));
    // Three materials of the same id share one row, which shows the number 3.
    ASSERT_EQ(materials.size(), 1u);
    EXPECT_EQ(widget(materials[0], CARD_CHECK), nullptr);
    EXPECT_TRUE(showsText(materials[0], "3"));

    press(widget(depot, "Button_5"));
    auto equipment = items(widget(depot, "ListView_1"));
    ASSERT_EQ(equipment.size(), 1u);
    // Ticked in the equipment list before the resource list is opened. The sale below covers both
    // items, so a tick must outlast the change of list.
    press(widget(equipment[0], CARD_CHECK));
    press(widget(depot, "Button_6"));
    auto resources = items(widget(depot, "ListView_3"));
    ASSERT_EQ(resources.size(), 2u);
    // Rows are named after their item's uuid, so the right one is found without assuming an order.
    engine::ui::Widget* stoneRow = resources[0]->getName() == stone ? resources[0] : resources[1];
    press(widget(stoneRow, CARD_CHECK));
    press(widget(depot, "Button_2"), 30);
    ASSERT_TRUE(showsText(depot, "Sell the 2 ticked item(s)?"));
    // The sale is confirmed with Button_3_0, whereas the expansion dialog is confirmed with
    // Button_3.
    press(widget(dialogOver(depot), "Button_3_0"), 30);
    EXPECT_EQ(rec().diamond, 1005);
    EXPECT_FALSE(rec().depot.equipment.count(body));
    EXPECT_FALSE(rec().depot.resource.count(stone));
    // Both lists must be refreshed after the sale, not just the one last opened, and the count
    // falls from 3 to 1.
    EXPECT_EQ(items(widget(depot, "ListView_1")).size(), 0u);
    EXPECT_EQ(items(widget(depot, "ListView_3")).size(), 1u);
    EXPECT_TRUE(showsText(depot, "1/" + std::to_string(dataUser::getDepotMaxCapacity())));
    // The balance must also have reached the settings store, which is read here directly before
    // the record is loaded again.
    EXPECT_EQ(engine::services().settings->getInt(GAME_KEY.DIAMOND_NUM, -1), 1005);
    dataUser::load();
    EXPECT_EQ(rec().diamond, 1005);
    EXPECT_FALSE(rec().depot.resource.count(stone));
}

// No row of the tables sells for 0, so a total of 0 is reached with nothing ticked.
TEST_F(HangarLists, ATotalOfZeroSellsNothing) {
    // The depot holds something that could be sold, so it is the missing tick that stops the sale.
    addResource(16);
    setCurrencies(100, 5, 0);
    engine::Node* depot = openDepot();
    press(widget(depot, "Button_2"), 30);
    EXPECT_FALSE(showsText(depot, "Sell the 0 ticked item(s)?"));
    EXPECT_EQ(rec().diamond, 5);
}

struct ExpandCase {
    const char* name;
    // The balance when the expansion button is pressed.
    int diamonds;
    bool expands;
};
class DepotExpansion : public HangarLists, public ::testing::WithParamInterface<ExpandCase> {};

TEST_P(DepotExpansion, ExactPriceExpandsAndOneShortShowsTheNotice) {
    const ExpandCase& c = GetParam();
    setCurrencies(100, c.diamonds, 0);
    // The limit is read first and the checks are relative to it, so the test does not depend on
    // the starting capacity.
    const int capacity = dataUser::getDepotMaxCapacity();
    engine::Node* depot = openDepot();
    press(widget(depot, "Button_1"), 30);
    if (c.expands) {
        // A balance spent while the dialog was open is checked again on confirm.
        press(widget(dialogOver(depot), "Button_3"), 30);
        EXPECT_EQ(dataUser::getDepotMaxCapacity(), capacity + 10);
        // The price is the whole balance of 20000, so one correct charge leaves 0.
        EXPECT_EQ(rec().diamond, 0);
        dataUser::load();
        EXPECT_EQ(dataUser::getDepotMaxCapacity(), capacity + 10);
    } else {
        // The notice appears instead of the confirm dialog, and neither the capacity nor the 19999
        // diamonds change.
        EXPECT_TRUE(showsText(depot, "Need 20000 diamonds"));
        EXPECT_EQ(dataUser::getDepotMaxCapacity(), capacity);
        EXPECT_EQ(rec().diamond, c.diamonds);
    }
}
// The two balances lie on either side of the limit: 20000 must be enough and 19999 must not.
INSTANTIATE_TEST_SUITE_P(Table, DepotExpansion,
                         ::testing::Values(ExpandCase{"Exact", 20000, true},
                                           ExpandCase{"OneShort", 19999, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HangarLists, TheExpansionConfirmChecksTheBalanceAgain) {
    setCurrencies(100, 20000, 0);
    const int capacity = dataUser::getDepotMaxCapacity();
    engine::Node* depot = openDepot();
    press(widget(depot, "Button_1"), 30);
    // The dialog opened with the full price available. Confirming must compare again and refuse,
    // or the balance would fall to 100 - 20000 = -19900.
    setCurrencies(100, 100, 0); // spent elsewhere while the dialog was open
    press(widget(dialogOver(depot), "Button_3"), 30);
    EXPECT_EQ(dataUser::getDepotMaxCapacity(), capacity);
    EXPECT_EQ(rec().diamond, 100);
}

TEST_F(HangarLists, TheDepotRowsTextsLieClearOfTheirCheckBoxes) {
    lateGame();
    engine::Node* depot = openDepot();
    ASSERT_NE(depot, nullptr);
    // Counts the comparisons made. Without it the test would pass if no row had a bitmap text to
    // compare.
    int checked = 0;
    // The materials list is left out because its rows have no check box.
    for (const char* list : {"ListView_1", "ListView_3"}) {
        const auto rows = items(widget(depot, list));
        ASSERT_FALSE(rows.empty()) << list;
        for (engine::ui::Widget* row : rows) {
            engine::Node* box = row->getChildByName(CARD_CHECK);
            ASSERT_NE(box, nullptr) << row->getName();
            // The box and the texts are direct children of the same row, so their bounding boxes
            // share one coordinate system and can be compared as they are.
            const engine::Rect b = box->getBoundingBox();
            for (auto& child : row->getChildren()) {
                if (!dynamic_cast<engine::ui::TextBMFont*>(child.get())) continue;
                const engine::Rect t = child->getBoundingBox();
                EXPECT_FALSE(t.intersectsRect(b)) << list << " row " << row->getName() << ": "
                                                  << textsUnder(child.get()).front() << " under the check box";
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);
}

TEST_F(HangarLists, PicturesWithALateGameRecord) {
    lateGame();
    engine::Node* depot = openDepot();
    game.step(10);
    std::string png = shot("depot");
    // The first row holds the best item: its frame is drawn in the gold of quality 5, with its icon.
    auto rows = items(widget(depot, "ListView_1"));
    ASSERT_FALSE(rows.empty());
    const engine::Rect frameBox = screenBox(rows.front()->getChildByName(CARD_FRAME));
    // Gold here means red well above blue and green above it too. A frame of (200, 180, 150)
    // passes, since 200 > 180 and 180 > 160, while a grey one fails.
    Region frame = regionOf(png, frameBox);
    EXPECT_GT(frame.r, frame.b + 30) << "the quality-5 frame is not gold";
    EXPECT_GT(frame.g, frame.b + 10) << "the quality-5 frame is not gold";
    // Only the middle of the frame is measured, so its coloured border cannot pass for an icon.
    const Region depotIcon = regionOf(png, middleOf(frameBox));
    EXPECT_GT(depotIcon.spread, 25) << "no icon in the frame";
    // The count is written on its plate: glyphs on a flat plate vary.
    engine::Node* count = widget(depot, "Label_50");
    ASSERT_NE(count, nullptr);
    EXPECT_GT(regionOf(png, screenBox(count)).spread, 20) << "the count is not drawn";
    EXPECT_GT(screenBox(count).minY(), 0);
    // The depot is taken off the scene before the list opens, so that the second picture does not
    // show both layers.
    find(DepotLayer::NODE_NAME)->removeFromParent();
    game.step();
    engine::Node* list = openList(hangar::SLOT_BODY);
    game.step(10);
    png = shot("equipment_list");
    // Every card on the screen shows its icon and a readable button label.
    auto cards = items(widget(list, "ListView_8"));
    ASSERT_GE(cards.size(), 2u);
    // Only the first two cards are measured, as later ones may lie outside the visible part of the
    // list. The size check above keeps both indices valid.
    for (std::size_t i = 0; i < 2; ++i) {
        const Region icon = regionOf(png, middleOf(screenBox(cards[i]->getChildByName(CARD_FRAME))));
        EXPECT_GT(icon.spread, 25) << "card " << i << " shows no icon";
        engine::Node* button = cards[i]->getChildByName(CARD_BUTTON);
        ASSERT_NE(button, nullptr);
        const Region b = regionOf(png, screenBox(button));
        EXPECT_GT(b.bright, 0.02) << "card " << i << ": its button label is not drawn";
    }
}

} // namespace

namespace {

// One stored tutorial step and whether the equipment list must then bring up a text box.
struct ListGuideCase {
    const char* name;
    int step; // -1: unset
    bool box;
};
class EquipmentListGuide : public HangarScreenTest, public ::testing::WithParamInterface<ListGuideCase> {};

TEST_P(EquipmentListGuide, StepFiveShowsTheLastTextAndClosingItEndsTheTutorial) {
    const ListGuideCase& c = GetParam();
    // Stored before the layer is created, so the list opens with this step in force. For -1
    // nothing is stored at all.
    if (c.step >= 0) GuideProgress::store(c.step);
    game.scene()->addChild(EquipmentLayer::create(hangar::SLOT_BODY), EquipmentLayer::Z_ORDER);
    game.step(2);
    TextGuideLayer* box = nullptr;
    for (auto& child : game.scene()->getChildren())
        if (auto* t = dynamic_cast<TextGuideLayer*>(child.get())) box = t;
    ASSERT_EQ(box != nullptr, c.box);
    // The cases without a box end here; what follows applies to step 5 alone.
    if (!box) return;
    EXPECT_TRUE(showsText(box, GAME_GUIDE_TEXT.TEXT_9));
    game.step(int(DOUBLE_TAP_FRAMES));
    game.tap(320, 300);
    game.step(2);
    // Closing the last text must record the end of the tutorial, not just remove the box.
    EXPECT_EQ(GuideProgress::read(-1), GuideProgress::DONE);
    for (auto& child : game.scene()->getChildren())
        EXPECT_EQ(dynamic_cast<TextGuideLayer*>(child.get()), nullptr);
}
// Step 4, directly before the last one, and an unset step must both leave the list without a box.
INSTANTIATE_TEST_SUITE_P(Table, EquipmentListGuide,
                         ::testing::Values(ListGuideCase{"Unset", -1, false},
                                           ListGuideCase{"Step4", 4, false}, ListGuideCase{"Step5", 5, true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
