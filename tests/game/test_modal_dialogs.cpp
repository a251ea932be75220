// Modal dialogs keep every touch from what lies beneath them, the top bar included, and take no tap in
// the double-tap interval after they opened.
#include "RewardTestEnv.h"

#include "app/layers/BuyDiamondLayer.h"
#include "app/layers/MapLayer.h"
#include "app/layers/PubDialog.h"
#include "app/layers/ShopLayer.h"
#include "app/layers/newIndex.h"
#include "app/tables/dataUser.h"

namespace {

class ModalTest : public RewardTest {
  public:
    void SetUp() override {
        RewardTest::SetUp();
        game.step(40); // past the fade
    }
    engine::Node* content() const { return game.scene()->getChildByTag(IndexScene::TAG_CONTENT); }
    static engine::NodePtr self(engine::Node* n) { return n ? n->shared_from_this() : nullptr; }
    static MassageDialogOptions shortage(bool coins) {
        MassageDialogOptions o;
        o.str = GAME_TEXT.LJGM;
        o.isCoins = coins;
        return o;
    }

    engine::NodePtr quitDialog() {
        game.key(engine::KeyCode::Back);
        game.step(30);
        return self(game.scene()->getChildByTag(newIndex::TAG_QUIT_DIALOG));
    }
    engine::NodePtr levelInfo() {
        MyApp::enterMapScene();
        game.step(5);
        engine::Node* level = game.findByName("level1");
        if (!level) return nullptr;
        const engine::Vec2 p = level->getParent()->convertToWorldSpace(level->getPosition());
        game.tap(p.x, p.y);
        game.step(30);
        return self(game.scene()->getChildByTag(MapLayer::TAG_LEVEL_DIALOG));
    }
    engine::NodePtr slotDialog() {
        newIndex::newSlotDialog(1);
        game.step(30);
        return self(game.scene()->getChildByTag(newIndex::TAG_SLOT_DIALOG));
    }
    // A notice on a screen that lies beneath the top bar.
    engine::NodePtr lotteryNotice() {
        MyApp::enterLotteryScene();
        game.step(5);
        auto notice = PubDialog::newMassageDialog(shortage(false));
        content()->addChild(notice, 100);
        game.step(30);
        return notice;
    }
    engine::NodePtr energyRefill() {
        NormalDialogOptions o;
        o.str1 = GAME_MSG_TEXT.TEXT_1;
        o.str2 = GAME_MSG_TEXT.TEXT_2;
        o.money = 20;
        auto dialog = PubDialog::newNormalDialog(o);
        game.scene()->addChild(dialog, 100);
        game.step(30);
        return dialog;
    }
};

struct VeilCase {
    const char* name;
    engine::NodePtr (ModalTest::*open)();
};
void PrintTo(const VeilCase& c, std::ostream* out) {
    *out << c.name;
}

class Veils : public ModalTest, public ::testing::WithParamInterface<VeilCase> {};

// The top bar's shop button is the live control the veils used to let through.
TEST_P(Veils, NoTapReachesTheTopBarBeneathAndTheBarWorksOnceTheDialogHasGone) {
    std::weak_ptr<engine::Node> dialog = (this->*GetParam().open)();
    ASSERT_FALSE(dialog.expired());
    ASSERT_TRUE(dialog.lock()->isVisibleInTree());
    pressBar("bar_btn/btn_shop");
    game.step(10);
    EXPECT_EQ(game.findByName(ShopLayer::NODE_NAME), nullptr) << "the shop opened under the dialog";
    // Nor anywhere else on the screen: a tap at each corner leaves the dialog open.
    for (engine::Vec2 p :
         {engine::Vec2{2, 2}, engine::Vec2{638, 2}, engine::Vec2{2, 1136}, engine::Vec2{638, 1136}})
        game.tap(p.x, p.y);
    game.step(10);
    ASSERT_FALSE(dialog.expired());
    EXPECT_TRUE(dialog.lock()->isVisibleInTree());

    dialog.lock()->removeFromParent();
    game.step(2);
    ASSERT_NE(bar(), nullptr);
    pressBar("bar_btn/btn_shop");
    game.step(10);
    EXPECT_NE(game.findByName(ShopLayer::NODE_NAME), nullptr) << "the bar stayed dead after the dialog";
}

const VeilCase VEIL_CASES[] = {
    {"QuitDialog", &ModalTest::quitDialog},     {"LevelInfo", &ModalTest::levelInfo},
    {"SlotDialog", &ModalTest::slotDialog},     {"NoticeOnTheLottery", &ModalTest::lotteryNotice},
    {"EnergyRefill", &ModalTest::energyRefill},
};

INSTANTIATE_TEST_SUITE_P(Table, Veils, ::testing::ValuesIn(VEIL_CASES),
                         [](const auto& i) { return std::string(i.param.name); });

// The coin-shortage notice's coin button opens the exchange over it, with a purchase under the finger:
// the second tap of a double tap buys nothing, a later deliberate tap does.
TEST_F(ModalTest, TheSecondTapOfADoubleTapBuysNothingInTheExchangeItOpened) {
    struct Case {
        int framesLater;
        bool buys;
    };
    for (const Case c : {Case{2, false}, Case{20, false}, Case{25, true}}) {
        SCOPED_TRACE(c.framesLater);
        setCurrencies(100, 100, 0);
        auto notice = PubDialog::newMassageDialog(shortage(true));
        game.scene()->addChild(notice, 100);
        game.step(30);
        tapNode(engine::ui::seekWidgetByName(notice.get(), "Button_1"));
        engine::Node* exchange = game.findByName(BuyDiamondLayer::NODE_NAME);
        ASSERT_NE(exchange, nullptr);
        auto* list = engine::ui::seekWidgetByName(exchange, "ListView_8");
        ASSERT_NE(list, nullptr);
        engine::Node* buy = engine::ui::seekWidgetByName(list, "Button_1"); // the first pack's
        ASSERT_NE(buy, nullptr);
        game.step(c.framesLater - 1);
        tapNode(buy);
        game.step(2);
        EXPECT_EQ(dataUser::getDiamond() < 100, c.buys) << "diamonds " << dataUser::getDiamond();
        EXPECT_EQ(dataUser::getCoins() > 0, c.buys);
        exchange->removeFromParent();
        notice->removeFromParent();
        game.step(2);
    }
}

} // namespace
