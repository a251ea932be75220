// Money through the shop and the coin exchange, driven from the top bar: prices exact and one short, the
// coin shortage through its notice into the exchange and back, exchanges while the diamonds last, and the
// top bar against the record after every step.
#include "RecordTestEnv.h"
#include "RewardTestEnv.h"

#include "app/layers/BuyDiamondLayer.h"
#include "app/layers/ShopLayer.h"
#include "app/tables/dataProp.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"

namespace {

class MoneyTest : public RewardTest {
  protected:
    engine::Node* openShop() {
        pressBar("bar_btn/btn_shop");
        game.step(5);
        return game.findByName(ShopLayer::NODE_NAME);
    }
    // Presses the buy button of shop row `id` (1-based, as the table numbers them).
    void buy(engine::Node* shop, int id) {
        auto r = rows(shop);
        ASSERT_LE(std::size_t(id), r.size());
        scrollIntoView(r[std::size_t(id - 1)]);
        tapNode(engine::ui::seekWidgetByName(r[std::size_t(id - 1)], ShopLayer::BUY_BUTTON));
        game.step(20);
    }
    // The shortage notices on `host`, front first.
    static std::vector<engine::Node*> notices(engine::Node* host) {
        std::vector<engine::Node*> out;
        if (!host) return out;
        for (auto it = host->getChildren().rbegin(); it != host->getChildren().rend(); ++it)
            if (engine::ui::seekWidgetByName(it->get(), "Image_11")) out.push_back(it->get());
        return out;
    }
    std::vector<engine::Node*> exchanges() const {
        std::vector<engine::Node*> out;
        for (auto& c : game.scene()->getChildren())
            if (c->getName() == BuyDiamondLayer::NODE_NAME) out.push_back(c.get());
        return out;
    }
    void exchangePack(engine::Node* exchange, std::size_t index) {
        auto r = rows(exchange);
        ASSERT_LT(index, r.size());
        tapNode(engine::ui::seekWidgetByName(r[index], "Button_1"));
        game.step(20);
    }
    static std::vector<int> depotIds() {
        std::vector<int> ids;
        for (auto* item : dataUser::getDepotEquiment())
            ids.push_back(item->id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

struct PriceCase {
    const char* name;
    int row;
    int diamonds, coins;
    bool buys;
    const char* noticeTitle; // when it does not buy
    int diamondsAfter, coinsAfter;
    int equipmentId; // granted when it buys
};
void PrintTo(const PriceCase& c, std::ostream* out) {
    *out << c.name;
}

class ShopPrices : public MoneyTest, public ::testing::WithParamInterface<PriceCase> {};

TEST_P(ShopPrices, AnExactBalanceBuysAndOneShortOpensTheNoticeAndChargesNothing) {
    const PriceCase& c = GetParam();
    setCurrencies(100, c.diamonds, c.coins);
    engine::Node* shop = openShop();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(rows(shop).size(), 10u);
    const auto before = depotIds();
    buy(shop, c.row);

    EXPECT_EQ(dataUser::getDiamond(), c.diamondsAfter);
    EXPECT_EQ(dataUser::getCoins(), c.coinsAfter);
    auto expected = before;
    if (c.buys) {
        expected.push_back(c.equipmentId);
        std::sort(expected.begin(), expected.end());
        ASSERT_FALSE(toasts().empty());
        EXPECT_TRUE(showsText(toasts().back(), GAME_MSG_TEXT.TEXT_21));
        EXPECT_TRUE(notices(shop).empty());
    } else {
        auto n = notices(shop);
        ASSERT_EQ(n.size(), 1u);
        EXPECT_TRUE(showsText(n[0], c.noticeTitle));
        EXPECT_TRUE(showsText(n[0], GAME_TEXT.LJGM));
        EXPECT_TRUE(toasts().empty());
    }
    EXPECT_EQ(depotIds(), expected);
    expectBarShowsRecord(c.name);
    shot(std::string("shop-") + c.name);
    // What the record holds is what a restart finds.
    dataUser::load();
    EXPECT_EQ(depotIds(), expected);
    EXPECT_EQ(dataUser::getDiamond(), c.diamondsAfter);
    EXPECT_EQ(dataUser::getCoins(), c.coinsAfter);
}

const PriceCase PRICE_CASES[] = {
    {"DiamondsExact", 1, 500, 7, true, "", 0, 7, 34},
    {"DiamondsOneShort", 2, 499, 900000, false, GAME_MSG_TEXT.TEXT_37, 499, 900000, 0},
    {"CoinsExact", 4, 1000, 200000, true, "", 1000, 0, 31},
    {"CoinsOneShort", 7, 1000, 9999, false, GAME_MSG_TEXT.TEXT_38, 1000, 9999, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, ShopPrices, ::testing::ValuesIn(PRICE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoneyTest, TheBombAndShieldRowsShowTheirOwnPictures) {
    ASSERT_NE(openShop(), nullptr); // its atlases are loaded
    struct PictureCase {
        int goodsID;
        const char* frame;
        float scale;
    };
    for (const PictureCase& c : {PictureCase{100, "dazhao.png", 1.5f}, PictureCase{101, "hudunanniu_1.png", 1}}) {
        auto row = ShopLayer::goodsRow(ShopRow{0, c.goodsID, 10, 0}, {});
        ASSERT_NE(row, nullptr) << c.goodsID;
        engine::Node* frame = engine::ui::seekWidgetByName(row.get(), ShopLayer::ITEM_FRAME);
        ASSERT_NE(frame, nullptr);
        ASSERT_EQ(frame->getChildrenCount(), 1u);
        auto* picture = dynamic_cast<engine::Sprite*>(frame->getChildren().front().get());
        ASSERT_NE(picture, nullptr);
        const auto expected = engine::SpriteFrameCache::instance().getSpriteFrameByName(c.frame);
        ASSERT_NE(expected, nullptr) << c.frame;
        EXPECT_EQ(picture->getSpriteFrame(), expected) << c.goodsID;
        EXPECT_FLOAT_EQ(picture->getScale(), c.scale) << c.goodsID;
    }
}

TEST_F(MoneyTest, ACoinShortageLeadsThroughTheNoticeIntoTheExchangeAndBack) {
    setCurrencies(100, 40, 9999);
    engine::Node* shop = openShop();
    shot("shop");
    // The item's card, from its picture.
    scrollIntoView(rows(shop)[6]);
    tapNode(engine::ui::seekWidgetByName(rows(shop)[6], ShopLayer::ITEM_FRAME));
    game.step(20);
    auto* card = game.findByName("Image_12");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(showsText(shop, GAME_TEXT.JITI));
    shot("shop-card");
    tapNode(engine::ui::seekWidgetByName(card, "Button_1"));
    game.step(20);

    buy(shop, 7); // 10000 coins
    auto n = notices(shop);
    ASSERT_EQ(n.size(), 1u);
    engine::Node* notice = n[0];
    engine::Node* coinButton = engine::ui::seekWidgetByName(notice, "Button_1");
    tapNode(coinButton);
    game.step(20);
    auto ex = exchanges();
    ASSERT_EQ(ex.size(), 1u);
    // The exchange takes every tap over the notice. Presses that reach the coin button while it is open
    // (here with the exchange hidden, so that they do) open no second one.
    ex[0]->setVisible(false);
    for (int i = 0; i < 2; ++i) {
        tapNode(coinButton);
        game.step();
    }
    ex[0]->setVisible(true);
    ASSERT_EQ(exchanges().size(), 1u);
    EXPECT_EQ(ex[0]->getLocalZOrder(), 9999);
    shot("exchange");

    exchangePack(ex[0], 0); // 10 diamonds for 10000 coins
    EXPECT_EQ(dataUser::getDiamond(), 30);
    EXPECT_EQ(dataUser::getCoins(), 19999);
    expectBarShowsRecord("first pack");
    exchangePack(ex[0], 1); // 30 diamonds for 36000 coins
    EXPECT_EQ(dataUser::getDiamond(), 0);
    EXPECT_EQ(dataUser::getCoins(), 55999);
    expectBarShowsRecord("second pack");
    exchangePack(ex[0], 0); // no diamonds left: the price notice, nothing exchanged
    EXPECT_EQ(dataUser::getDiamond(), 0);
    EXPECT_EQ(dataUser::getCoins(), 55999);
    auto price = notices(ex[0]);
    ASSERT_EQ(price.size(), 1u);
    EXPECT_TRUE(showsText(price[0], "Need 10 diamonds"));
    EXPECT_EQ(price[0]->getLocalZOrder(), BuyDiamondLayer::Z_NOTICE);
    shot("exchange-short");
    tapNode(engine::ui::seekWidgetByName(price[0], "Button_1"));
    game.step(30);
    EXPECT_TRUE(notices(ex[0]).empty());
    EXPECT_EQ(dataUser::getCoins(), 55999);

    // Closing the exchange returns to the notice, and closing that to the shop, where the coins buy.
    tapNode(closeButton(ex[0]));
    game.step(2);
    EXPECT_TRUE(exchanges().empty());
    ASSERT_EQ(notices(shop).size(), 1u);
    // Once that exchange has gone, the button opens a new one.
    tapNode(coinButton);
    game.step(25); // the exchange takes no tap in the double-tap interval after it opened
    ASSERT_EQ(exchanges().size(), 1u);
    tapNode(closeButton(exchanges()[0]));
    game.step(2);
    EXPECT_TRUE(exchanges().empty());
    tapNode(engine::ui::seekWidgetByName(notices(shop)[0], "Button_10"));
    game.step(20);
    EXPECT_TRUE(notices(shop).empty());
    buy(shop, 7);
    buy(shop, 7);
    EXPECT_EQ(dataUser::getCoins(), 35999);
    EXPECT_EQ(depotIds(), (std::vector<int>{1, 1}));
    const auto equipment = dataUser::getDepotEquiment();
    EXPECT_NE(equipment[0]->uuid, equipment[1]->uuid);
    expectBarShowsRecord("bought twice");
}

} // namespace

namespace {

struct BackKeyCase {
    const char* name;
    std::function<void(RewardTest&)> open;
    const char* overlay;
    bool goesHome;
};
void PrintTo(const BackKeyCase& c, std::ostream* out) {
    *out << c.name;
}

class BackKey : public MoneyTest, public ::testing::WithParamInterface<BackKeyCase> {
  public:
    void openFromBar(const std::string& path) { pressBar(path); }
};

// On Android the back key rebuilds the home scene from the overlays; the lottery ignores it.
TEST_P(BackKey, RebuildsTheHomeSceneFromTheOverlaysOnAndroid) {
    engine::services().platform = engine::TargetPlatform::Android;
    GetParam().open(*this);
    game.step(5);
    const engine::Scene* before = game.scene();
    ASSERT_NE(game.findByName(GetParam().overlay), nullptr);
    game.key(engine::KeyCode::Back);
    game.step(60);
    EXPECT_EQ(game.scene() != before, GetParam().goesHome);
    EXPECT_EQ(game.findByName(GetParam().overlay) == nullptr, GetParam().goesHome);
    engine::services().platform = engine::TargetPlatform::Linux;
}

const BackKeyCase BACK_KEY_CASES[] = {
    {"Tasks", [](RewardTest& t) { static_cast<BackKey&>(t).openFromBar("bar_btn/btn_task"); }, "TaskLayer",
     true},
    {"Shop", [](RewardTest& t) { static_cast<BackKey&>(t).openFromBar("bar_btn/btn_shop"); }, "ShopLayer",
     true},
    {"Exchange", [](RewardTest& t) { static_cast<BackKey&>(t).openFromBar("bar_top/btn_addcoins"); },
     "BuyDiamondLayer", true},
    {"Lottery", [](RewardTest&) { MyApp::enterLotteryScene(); }, "LotteryLayer", false},
};

INSTANTIATE_TEST_SUITE_P(Table, BackKey, ::testing::ValuesIn(BACK_KEY_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

struct GrantCase {
    const char* name;
    int goodsID;
    ShopLayer::Purchase result;
    int materials, resources, equipment, bombs, shields; // added to the record
};
void PrintTo(const GrantCase& c, std::ostream* out) {
    *out << c.name;
}

class ShopGrants : public RecordTest, public ::testing::WithParamInterface<GrantCase> {};

// Each kind of goods lands where it belongs; goods the catalogue does not know cost nothing.
TEST_P(ShopGrants, EachKindOfGoodsIsGrantedInItsPlaceForItsPrice) {
    const GrantCase& c = GetParam();
    dataUser::load();
    UserData& u = dataUser::user_data();
    u.coins = 1000;
    ASSERT_TRUE(saveData());
    const UserData before = u;
    EXPECT_EQ(ShopLayer::buy({1, c.goodsID, 300, 0}), c.result);
    const bool bought = c.result == ShopLayer::Purchase::Bought;
    EXPECT_EQ(u.coins, bought ? 700 : 1000);
    EXPECT_EQ(u.depot.material.size(), before.depot.material.size() + std::size_t(c.materials));
    EXPECT_EQ(u.depot.resource.size(), before.depot.resource.size() + std::size_t(c.resources));
    EXPECT_EQ(u.depot.equipment.size(), before.depot.equipment.size() + std::size_t(c.equipment));
    EXPECT_EQ(u.boomNum, before.boomNum + c.bombs);
    EXPECT_EQ(u.protectNum, before.protectNum + c.shields);
    // The grant is in the save file with the charge.
    dataUser::load();
    EXPECT_EQ(dataUser::getCoins(), bought ? 700 : 1000);
    EXPECT_EQ(dataUser::getBoomNum(), before.boomNum + c.bombs);
}

const GrantCase GRANT_CASES[] = {
    {"Material15", 15, ShopLayer::Purchase::Bought, 1, 0, 0, 0, 0},
    {"Resource16", 16, ShopLayer::Purchase::Bought, 0, 1, 0, 0, 0},
    {"Equipment69", 69, ShopLayer::Purchase::Bought, 0, 0, 1, 0, 0},
    {"Bomb", 100, ShopLayer::Purchase::Bought, 0, 0, 0, 1, 0},
    {"Shield", 101, ShopLayer::Purchase::Bought, 0, 0, 0, 0, 1},
    {"Unknown70", 70, ShopLayer::Purchase::NoItem, 0, 0, 0, 0, 0},
};

INSTANTIATE_TEST_SUITE_P(Table, ShopGrants, ::testing::ValuesIn(GRANT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
