// The back key (Escape) over every screen and the overlays that open on it: the topmost dialog or
// overlay takes the key and nothing beneath hears it; a screen without one does what it gives for it.
#include "RewardTestEnv.h"

#include "app/MyApp.h"
#include "app/ScreenRegistry.h"
#include "app/layers/BuyDiamondLayer.h"
#include "app/layers/DepotLayer.h"
#include "app/layers/LotteryLayer.h"
#include "app/layers/MainLayerUI.h"
#include "app/layers/MapLayer.h"
#include "app/layers/PlaneLayer.h"
#include "app/layers/PubDialog.h"
#include "app/layers/SelectEquimentLayer.h"
#include "app/layers/ShopLayer.h"
#include "app/layers/TaskLayer.h"
#include "app/layers/newIndex.h"
#include "app/sprites/Player.h"
#include "app/tables/dataLevel.h"
#include "engine/Services.h"

#include <functional>

namespace {

// What a row expects of one press. Closes and Nothing speak about an overlay, so their openers
// must return a node; for the other values the opener may return null.
enum class Effect {
    QuitDialogOpens, // the home screen asks to quit
    Closes,          // the topmost overlay goes; the screen beneath stays as it was
    HomeScene,       // a new home scene
    HomeLayer,       // the home screen in place of the screen, in the same scene
    Nothing,         // everything stays
};

// Declared ahead because the two types need each other: EscapeCase holds a pointer to a member of
// EscapeTable, and EscapeTable takes EscapeCase as its parameter type.
class EscapeTable;

struct EscapeCase {
    const char* name;
    // Opens the screen and what lies on it; returns the topmost overlay (null: the screen itself).
    engine::NodePtr (EscapeTable::*open)();
    Effect effect;
    const char* staysBeneath; // a node by name that must still be shown after the press, or null
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// EscapeCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const EscapeCase& c, std::ostream* out) {
    *out << c.name;
}

// Serves both TEST_P and TEST_F through WithParamInterface. GetParam() may only be called from the
// TEST_P body, so the openers don't use it and the plain Android test can call them too.
class EscapeTable : public RewardTest, public ::testing::WithParamInterface<EscapeCase> {
  public:
    void SetUp() override {
        RewardTest::SetUp();
        game.step(40); // past the fade, which takes nothing
    }

    // Asks for the current scene on each call, so after a scene change it gives the new scene's
    // content and not the old one's.
    engine::Node* content() const { return game.scene()->getChildByTag(IndexScene::TAG_CONTENT); }
    // Turns the raw result of a lookup into an owning pointer. Null passes through, so a failed
    // lookup surfaces at the check in the test body instead of crashing here.
    static engine::NodePtr self(engine::Node* n) { return n ? n->shared_from_this() : nullptr; }
    // Opens `dialog` on `host` (the scene by default) and lets it settle.
    engine::NodePtr onScene(const engine::LayerPtr& dialog, int z = 100, engine::Node* host = nullptr) {
        (host ? host : game.scene())->addChild(dialog, z);
        game.step(20);
        return dialog;
    }
    // Goes to a screen; the screen itself is what the key meets.
    engine::NodePtr go(const std::function<void()>& enter) {
        // The null result tells the test that no overlay is expected. Callers that put something
        // on the screen ignore it and return their own node.
        enter();
        game.step(5);
        return nullptr;
    }
    static MassageDialogOptions shortage() {
        MassageDialogOptions o;
        o.str = GAME_TEXT.LJGM;
        return o;
    }
    // Steps before looking, to give the screen just requested time to appear.
    engine::NodePtr byName(const char* name) {
        game.step(20);
        return self(game.findByName(name));
    }
    // Finds a dialog by the text it shows. Only direct children of `root` are returned, the first
    // match in child order, or null when none shows the text.
    engine::Node* questionOver(engine::Node* root, const std::string& text) {
        for (auto& c : root->getChildren())
            if (showsText(c.get(), text)) return c.get();
        return nullptr;
    }
    // A quit dialog that exists but is hidden counts as not shown.
    bool quitDialogShown() const {
        auto* q = game.scene()->getChildByTag(newIndex::TAG_QUIT_DIALOG);
        return q && q->isVisible();
    }

    // --- home and its overlays ---
    engine::NodePtr home() { return nullptr; }
    // Uses the back key itself to open the dialog, so the press made by the test is the second one
    // and has to close it.
    engine::NodePtr homeQuitDialog() {
        game.key(engine::KeyCode::Back);
        game.step(20);
        return self(game.scene()->getChildByTag(newIndex::TAG_QUIT_DIALOG));
    }
    engine::NodePtr homeSlotDialog() {
        newIndex::newSlotDialog(2);
        game.step(20);
        return self(game.scene()->getChildByTag(newIndex::TAG_SLOT_DIALOG));
    }
    engine::NodePtr homeEnergyRefill() {
        NormalDialogOptions o;
        o.str1 = GAME_MSG_TEXT.TEXT_1;
        o.str2 = GAME_MSG_TEXT.TEXT_2;
        o.money = 20;
        return onScene(PubDialog::newNormalDialog(o));
    }
    engine::NodePtr homeShortageNotice() { return onScene(PubDialog::newMassageDialog(shortage())); }
    engine::NodePtr homeInfoCard() { return onScene(PubDialog::newCatalogueInfoDialog(31)); }
    engine::NodePtr homeStarNotice() {
        return onScene(PubDialog::newConditionDialog({GAME_MSG_TEXT.TEXT_3, {}}));
    }
    engine::NodePtr shop() {
        pressBar("bar_btn/btn_shop");
        return byName(ShopLayer::NODE_NAME);
    }
    engine::NodePtr tasks() {
        pressBar("bar_btn/btn_task");
        return byName(TaskLayer::NODE_NAME);
    }
    engine::NodePtr exchange() {
        pressBar("bar_top/btn_addcoins");
        return byName(BuyDiamondLayer::NODE_NAME);
    }
    // The notice becomes a child of the shop, not of the scene. The pointer from shop() lives
    // until the end of the full expression, so the host stays valid during the call. Were it null,
    // onScene() would fall back to the scene.
    engine::NodePtr shopShortageNotice() {
        return onScene(PubDialog::newMassageDialog(shortage()), 100, shop().get());
    }
    engine::NodePtr exchangePriceNotice() {
        return onScene(PubDialog::newXZBZDialog(GAME_TEXT.LJGM, GAME_MSG_TEXT.TEXT_37, 30, {}, "diamond"),
                       100, exchange().get());
    }
    // Added straight to the scene at a high z, without going through a button, so the home screen
    // is still in the scene when the key is pressed.
    engine::NodePtr equipmentList() {
        game.scene()->addChild(makeScreen(ScreenId::Equipment, SlotArg{1}), 1000);
        return byName("EquipmentLayer");
    }
    // Despite the name of the call, no new scene is expected: the row wants the press to close the
    // depot with "newIndex" still visible under it.
    engine::NodePtr depot() {
        MyApp::enterDepotScene();
        return byName(DepotLayer::NODE_NAME);
    }
    engine::NodePtr depotInfoCard() {
        return onScene(PubDialog::newCatalogueInfoDialog(31), 1000, depot().get());
    }
    engine::NodePtr depotExpandQuestion() {
        return onScene(PubDialog::newKuoChongZDialog({}), 1000, depot().get());
    }

    // --- the map and the level info ---
    engine::NodePtr map() { return go(MyApp::enterMapScene); }
    // The node's position is relative to its parent, so it is converted to world space to hit the
    // level wherever the map is placed or scrolled. The assertion ends only this helper; the test
    // body checks for the fatal failure afterwards.
    void tapLevel(int level) {
        engine::Node* node = game.findByName("level" + std::to_string(level));
        ASSERT_NE(node, nullptr);
        const engine::Vec2 p = node->getParent()->convertToWorldSpace(node->getPosition());
        game.tap(p.x, p.y);
        game.step(30);
    }
    engine::NodePtr mapLevelInfo() {
        map();
        tapLevel(1);
        return nullptr; // no handler of its own: the map's takes the key
    }
    // Builds the one situation in which the game asks whether to fight a stronger enemy. The
    // progress is written before the map opens, so that the level to be tapped can be reached.
    engine::NodePtr mapPowerQuestion() {
        int level = 1;
        // Searches for the first level whose enemy power is above the player's; it relies on the
        // table having one. If that is level 4, the loop below records levels 1 to 3 as done with
        // three stars each.
        while (dataLevel::getLevelInfo(level)->enemyPower <= getPlayerPower(equippedLoadout()))
            ++level;
        for (int i = 1; i < level; ++i)
            dataUser::getLevels().append(LevelProgress{3, 0, 1, std::nullopt});
        setCurrencies(100, 0, 0);
        map();
        tapLevel(level);
        auto* info = game.scene()->getChildByTag(MapLayer::TAG_LEVEL_DIALOG);
        // Null makes the test report that the overlay did not open, before a button is looked up
        // in a missing dialog.
        if (!info) return nullptr;
        tapNode(engine::ui::seekWidget<engine::ui::Widget>(info, "Panel_1/Panel_2/Button_2"));
        game.step(30);
        return self(questionOver(game.scene(), GAME_MSG_TEXT.TEXT_5));
    }
    engine::NodePtr mapStarNotice() {
        // One star a level falls short of the first level that asks for more.
        int locked = 5;
        // With one star per level, reaching level n brings n - 1 stars. At level 5 that is 4: a
        // condition of 4 is met and the search moves on, while a condition of 5 stops it there,
        // and levels 1 to 4 are then recorded.
        while (dataLevel::getLevelInfo(locked)->condition <= locked - 1)
            ++locked;
        for (int i = 1; i < locked; ++i)
            dataUser::getLevels().append(LevelProgress{1, 0, 1, std::nullopt});
        map();
        tapLevel(locked);
        // The notice sits under the same tag as the level info that mapPowerQuestion() looks up,
        // so the tag alone doesn't tell which of the two opened.
        return self(game.scene()->getChildByTag(MapLayer::TAG_LEVEL_DIALOG));
    }

    // --- hangar ---
    engine::NodePtr plane() {
        return go([] { MyApp::enterPlaneScene(1); });
    }
    engine::NodePtr planeSlotDialog() {
        plane();
        newIndex::newSlotDialog(1);
        game.step(20);
        return self(game.scene()->getChildByTag(newIndex::TAG_SLOT_DIALOG));
    }
    engine::NodePtr showcase() {
        return go([] { MyApp::enterPlaneShowScene(0); });
    }
    engine::NodePtr strengthen() {
        return go([] { MyApp::enterConsolidateScene(1); });
    }
    // The callback is empty because nothing gets picked. The picker goes on the scene, over
    // whichever screen the caller opened first, and its rows expect the press to leave it open.
    engine::NodePtr picker() {
        return onScene(SelectEquimentLayer::create(1, [](EquipmentItem&) {}), SelectEquimentLayer::Z_ORDER);
    }
    engine::NodePtr strengthenPicker() {
        strengthen();
        return picker();
    }
    engine::NodePtr advance() {
        return go([] { MyApp::enterUpgradeScene(1); });
    }
    engine::NodePtr advancePicker() {
        advance();
        return picker();
    }
    // Returns the screen itself where go() would give null: its row expects Nothing to happen, and
    // that check needs a node to find still open.
    engine::NodePtr lottery() {
        go(MyApp::enterLotteryScene);
        return self(content());
    }
    engine::NodePtr lotteryShortageNotice() {
        return onScene(PubDialog::newMassageDialog(shortage()), 100, lottery().get());
    }

    // --- after a battle, and in one ---
    engine::NodePtr result(double hp) {
        // The same entry serves both outcomes: win() passes 100 for hp and lose() passes 0.
        MyApp::enterIndexScene(BattleResult{hp, 0, 1});
        game.step(220);
        return nullptr;
    }
    engine::NodePtr win() { return result(100); }
    engine::NodePtr lose() { return result(0); }
    // Runs 35 steps on top of the 5 in go(), so the battle is under way when the key comes.
    engine::NodePtr battle() {
        go([] { MyApp::enterMainScene(3, 1000); });
        game.step(35);
        return nullptr;
    }
    // Creates the dialog directly instead of pressing a pause button. The very high z keeps it
    // above the battle's own layers, and the row expects the battle screen to remain after it
    // closes.
    engine::NodePtr battlePause() {
        battle();
        auto dialog = makeScreen(ScreenId::PauseDialog);
        game.scene()->addChild(dialog, 999999);
        game.step(5);
        return dialog;
    }
};

TEST_P(EscapeTable, TheTopmostTakesTheBackKey) {
    const EscapeCase& c = GetParam();
    engine::NodePtr top = (this->*c.open)();
    // An assertion that fails inside an opener returns from that opener only, so the test has to
    // stop here itself.
    if (HasFatalFailure()) return;
    const bool overlayOpen = c.effect == Effect::Closes || c.effect == Effect::Nothing;
    if (overlayOpen) {
        ASSERT_NE(top, nullptr) << "the overlay did not open";
        ASSERT_TRUE(top->isVisibleInTree());
    }
    // Held weakly, and the owning pointer is dropped on the next line; otherwise the test would
    // keep the overlay alive and could not see it destroyed.
    std::weak_ptr<engine::Node> topRef = top;
    top.reset();
    // A weak pointer is safer than a remembered address: once the old scene is gone it locks to
    // null, so a new scene allocated at the same address isn't taken for the old one.
    std::weak_ptr<engine::Node> sceneBefore = game.scene()->shared_from_this();
    std::weak_ptr<engine::Node> contentBefore = self(content());
    const std::string sceneName = game.sceneName();
    const bool quitBefore = quitDialogShown();

    game.key(engine::KeyCode::Back);
    // Long enough for closing animations and scene changes to finish before the result is judged.
    game.step(120);

    const bool sameScene = sceneBefore.lock().get() == game.scene();
    // Open means alive, attached to a parent and visible. A dialog that was removed but is still
    // referenced elsewhere therefore counts as closed.
    const auto openNow = [&] {
        auto t = topRef.lock();
        return t && t->getParent() && t->isVisibleInTree();
    };
    switch (c.effect) {
    case Effect::QuitDialogOpens:
        EXPECT_TRUE(sameScene);
        EXPECT_TRUE(quitDialogShown());
        break;
    // Closes and Nothing share every check on the scene beneath and differ only in the last one:
    // openNow() must be false for the first and true for the second.
    case Effect::Closes:
    case Effect::Nothing:
        EXPECT_TRUE(sameScene);
        EXPECT_EQ(game.sceneName(), sceneName);
        EXPECT_EQ(contentBefore.lock().get(), content());
        EXPECT_EQ(openNow(), c.effect == Effect::Nothing);
        break;
    case Effect::HomeScene:
        EXPECT_FALSE(sameScene);
        // Asserted, since the content checked next only makes sense in the home scene.
        ASSERT_EQ(game.sceneName(), "IndexScene");
        ASSERT_NE(content(), nullptr);
        EXPECT_EQ(content()->getName(), "newIndex");
        EXPECT_FALSE(openNow());
        break;
    // Same outcome as HomeScene except that the scene object must survive; only its content is
    // swapped for the home screen.
    case Effect::HomeLayer:
        EXPECT_TRUE(sameScene);
        ASSERT_NE(content(), nullptr);
        EXPECT_EQ(content()->getName(), "newIndex");
        EXPECT_FALSE(openNow());
        break;
    }
    // Catches a key that also reached the home screen under an overlay. In the HomeQuitDialog row
    // the dialog was open before the press, so here it must have gone.
    if (c.effect != Effect::QuitDialogOpens) {
        EXPECT_FALSE(quitDialogShown()) << "a quit dialog opened beneath (or stayed: " << quitBefore << ")";
    }
    if (c.staysBeneath) {
        engine::Node* beneath = game.findByName(c.staysBeneath);
        ASSERT_NE(beneath, nullptr) << c.staysBeneath;
        EXPECT_TRUE(beneath->isVisibleInTree()) << c.staysBeneath;
    }
}

using T = EscapeTable;
// Each row gives the test name, the opener, the expected effect and the node that must remain
// visible. Two rows are easy to misread: MapLevelInfo expects a new home scene, because the press
// passes through the info to the map, and the picker rows expect no change at all.
const EscapeCase ESCAPE_CASES[] = {
    {"Home", &T::home, Effect::QuitDialogOpens, "newIndex"},
    {"HomeQuitDialog", &T::homeQuitDialog, Effect::Closes, "newIndex"},
    {"HomeSlotDialog", &T::homeSlotDialog, Effect::Closes, "newIndex"},
    {"HomeEnergyRefill", &T::homeEnergyRefill, Effect::Closes, "newIndex"},
    {"HomeShortageNotice", &T::homeShortageNotice, Effect::Closes, "newIndex"},
    {"HomeInfoCard", &T::homeInfoCard, Effect::Closes, "newIndex"},
    {"HomeOneButtonNotice", &T::homeStarNotice, Effect::Closes, "newIndex"},
    {"Shop", &T::shop, Effect::HomeScene, nullptr},
    {"Tasks", &T::tasks, Effect::HomeScene, nullptr},
    {"Exchange", &T::exchange, Effect::HomeScene, nullptr},
    {"ShopShortageNotice", &T::shopShortageNotice, Effect::Closes, ShopLayer::NODE_NAME},
    {"ExchangePriceNotice", &T::exchangePriceNotice, Effect::Closes, BuyDiamondLayer::NODE_NAME},
    {"EquipmentList", &T::equipmentList, Effect::HomeLayer, nullptr},
    {"Depot", &T::depot, Effect::Closes, "newIndex"},
    {"DepotInfoCard", &T::depotInfoCard, Effect::Closes, DepotLayer::NODE_NAME},
    {"DepotExpandQuestion", &T::depotExpandQuestion, Effect::Closes, DepotLayer::NODE_NAME},
    {"Map", &T::map, Effect::HomeScene, nullptr},
    {"MapLevelInfo", &T::mapLevelInfo, Effect::HomeScene, nullptr},
    {"MapPowerQuestion", &T::mapPowerQuestion, Effect::Closes, "MapLayer"},
    {"MapStarNotice", &T::mapStarNotice, Effect::Closes, "MapLayer"},
    {"Plane", &T::plane, Effect::HomeLayer, nullptr},
    {"PlaneSlotDialog", &T::planeSlotDialog, Effect::Closes, PlaneLayer::NODE_NAME},
    {"Showcase", &T::showcase, Effect::HomeScene, nullptr},
    {"Strengthen", &T::strengthen, Effect::HomeLayer, nullptr},
    {"StrengthenPicker", &T::strengthenPicker, Effect::Nothing, "ConsolidateLayer"},
    {"Advance", &T::advance, Effect::HomeLayer, nullptr},
    {"AdvancePicker", &T::advancePicker, Effect::Nothing, "UpgradeLayer"},
    {"Lottery", &T::lottery, Effect::Nothing, LotteryLayer::NODE_NAME},
    {"LotteryShortageNotice", &T::lotteryShortageNotice, Effect::Closes, LotteryLayer::NODE_NAME},
    {"Win", &T::win, Effect::HomeScene, nullptr},
    {"Lose", &T::lose, Effect::HomeScene, nullptr},
    {"Battle", &T::battle, Effect::HomeScene, nullptr},
    {"BattlePauseDialog", &T::battlePause, Effect::Closes, "MainLayerUI"},
};

// The row name becomes part of the test name, so names must be unique and made of letters and
// digits only.
INSTANTIATE_TEST_SUITE_P(Table, EscapeTable, ::testing::ValuesIn(ESCAPE_CASES),
                         [](const auto& i) { return std::string(i.param.name); });

// The same rule on a phone: the table's screens answer alike on Android.
TEST_F(EscapeTable, TheHomeScreenAndAnOverlayAnswerAlikeOnAndroid) {
    // Set after SetUp(), so the game has started under the default platform and only the key
    // handling from here on sees Android.
    engine::services().platform = engine::TargetPlatform::Android;
    // The returned owning pointer dies with this statement, leaving only the game's own references
    // to keep the dialog alive.
    std::weak_ptr<engine::Node> dialog = homeSlotDialog();
    game.key(engine::KeyCode::Back);
    game.step(30);
    // The parent is asked for only if the dialog still exists, so the lock cannot yield null here.
    EXPECT_TRUE(dialog.expired() || !dialog.lock()->getParent());
    EXPECT_FALSE(quitDialogShown());
    // With the slot dialog gone, the same key now reaches the home screen and brings up the quit
    // dialog.
    game.key(engine::KeyCode::Back);
    game.step(30);
    EXPECT_TRUE(quitDialogShown());
    game.key(engine::KeyCode::Back);
    game.step(30);
    EXPECT_FALSE(quitDialogShown()) << "one press closes the quit dialog";
    // Puts the platform back for whatever runs next. The checks above are all EXPECT, which don't
    // return early, so a failed one doesn't skip this line.
    engine::services().platform = engine::TargetPlatform::Linux;
}

} // namespace
