// The lottery: the tier and pool mapping of its rolls, the free first draw and the paid ones from the
// screen with a seeded generator, the shortage notice, the one draw per screen, the opening animation and
// the tutorial step.
#include "RewardTestEnv.h"

#include "app/layers/LotteryLayer.h"
#include "app/layers/guide/GuidLayer.h"
#include "app/sprites/Player.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/layers/guide/TextGuideLayer.h"
#include "app/tables/dataProp.h"
#include "display.h"
#include "engine/Label.h"
#include "engine/SpriteFrameCache.h"

namespace {

TEST(LotteryRolls, TiersComeInTenthsAndEachPoolIsWalkedInItsOrder) {
    // k = 1..10: quality 2 six times, 3 twice, 4 and 5 once.
    const int tierOfK[] = {2, 2, 2, 2, 2, 2, 3, 3, 4, 5};
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(LotteryLayer::tierFor(k), tierOfK[k - 1]) << "k " << k;
    // Pool 5 holds 36, 27, 18 and 9 at 0.27, 0.27, 0.27 and 0.19.
    const std::pair<int, int> pool5[] = {{1, 36},  {27, 36}, {28, 27}, {54, 27},
                                         {55, 18}, {81, 18}, {82, 9},  {100, 9}};
    for (auto [k, id] : pool5)
        EXPECT_EQ(LotteryLayer::itemFor(5, k), id) << "k " << k;
    // The first and last entries of pool 2 (2 at 0.14, ..., 29 at 0.1); a tier without a pool keeps item 2.
    EXPECT_EQ(LotteryLayer::itemFor(2, 14), 2);
    EXPECT_EQ(LotteryLayer::itemFor(2, 15), 4);
    EXPECT_EQ(LotteryLayer::itemFor(2, 91), 29);
    EXPECT_EQ(LotteryLayer::itemFor(1, 50), 2);
}

class LotteryTest : public RewardTest {
  protected:
    engine::Node* openLottery() {
        MyApp::enterLotteryScene();
        game.step(2);
        return screen();
    }
    engine::Node* screen() const {
        engine::Node* content = game.scene()->getChildByTag(2);
        return content && content->getName() == LotteryLayer::NODE_NAME ? content : nullptr;
    }
    static engine::Node* drawButton(engine::Node* lottery) {
        return engine::ui::seekWidgetByName(lottery, "Button_1");
    }
    std::vector<int> depotIds() const {
        std::vector<int> ids;
        for (auto* item : dataUser::getDepotEquiment())
            ids.push_back(item->id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    static bool firstDrawPending() {
        return engine::services().settings->getBool(GAME_KEY.FIRST_LOTTERY, true);
    }
};

TEST_F(LotteryTest, TheFirstDrawIsFreeThenEachCosts500AndAShortageChargesNothing) {
    setCurrencies(100, 1000, 0);
    engine::Node* lottery = openLottery();
    ASSERT_NE(lottery, nullptr);
    EXPECT_TRUE(showsText(lottery, "500"));
    EXPECT_TRUE(showsText(lottery, GAME_MSG_TEXT.TEXT_13));
    shot("lottery");

    // The free draw: body 4 with two stars in the second tier's colour.
    tapNode(drawButton(lottery));
    game.step();
    EXPECT_EQ(dataUser::getDiamond(), 1000);
    EXPECT_EQ(depotIds(), std::vector<int>{4});
    EXPECT_FALSE(firstDrawPending());
    EXPECT_EQ(dataUser::getTask().task45, 1);
    expectBarShowsRecord("free draw");
    game.step(90); // the doors are opening
    shot("lottery-doors");
    game.step(120); // the doors are open and the prize has grown
    engine::Node* prize = game.findByName(LotteryLayer::PRIZE_NAME);
    ASSERT_NE(prize, nullptr);
    EXPECT_FLOAT_EQ(prize->getScale(), 1);
    std::vector<engine::Node*> stars;
    const auto starFrame = engine::SpriteFrameCache::instance().getSpriteFrameByName("xiaoxingxing.png");
    ASSERT_NE(starFrame, nullptr);
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        if (auto* s = dynamic_cast<engine::Sprite*>(n); s && s->getSpriteFrame() == starFrame)
            stars.push_back(n);
        for (auto& c : n->getChildren())
            walk(c.get());
    };
    walk(prize);
    EXPECT_EQ(stars.size(), 2u);
    // A body is shown by its card alone: no plane flies on the screen.
    int planes = 0;
    std::function<void(engine::Node*)> countPlanes = [&](engine::Node* n) {
        planes += dynamic_cast<PreviewPlayer*>(n) != nullptr;
        for (auto& c : n->getChildren())
            countPlanes(c.get());
    };
    countPlanes(game.scene());
    EXPECT_EQ(planes, 0);
    auto texts = textsUnder(prize);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), dataProp::getPlayerEquip(4)->name);
    shot("lottery-draw");

    // A second press during the opening (the button shown again so that the tap reaches it) draws nothing.
    drawButton(lottery)->setVisible(true);
    tapNode(drawButton(lottery));
    game.step();
    EXPECT_EQ(depotIds(), std::vector<int>{4});
    EXPECT_EQ(dataUser::getDiamond(), 1000);

    // 7.5 s after the draw a fresh screen stands with its doors closed; the next draw costs 500, rolled from
    // the game's generator.
    game.step(4 * 60);
    lottery = screen();
    ASSERT_NE(lottery, nullptr);
    EXPECT_TRUE(drawButton(lottery)->isVisible());
    for (int draws = 1; draws <= 2; ++draws) {
        engine::services().random.seed(700 + draws);
        engine::Random same(700 + draws);
        const int tier = LotteryLayer::tierFor(same.range(1, 10));
        const int item = LotteryLayer::itemFor(tier, same.range(1, 100));
        auto expected = depotIds();
        expected.push_back(item);
        std::sort(expected.begin(), expected.end());
        tapNode(drawButton(lottery));
        game.step();
        EXPECT_EQ(dataUser::getDiamond(), 1000 - 500 * draws);
        EXPECT_EQ(depotIds(), expected) << "draw " << draws;
        EXPECT_EQ(dataUser::getTask().task45, 1 + draws);
        expectBarShowsRecord("paid draw");
        game.step(int(LotteryLayer::RELOAD_SECONDS * 60));
        lottery = screen();
        ASSERT_NE(lottery, nullptr);
    }

    // No diamonds left: the notice, and nothing drawn or charged.
    const auto before = depotIds();
    tapNode(drawButton(lottery));
    game.step(20);
    EXPECT_TRUE(showsText(lottery, GAME_TEXT.LJTS));
    EXPECT_EQ(depotIds(), before);
    EXPECT_EQ(dataUser::getDiamond(), 0);
    EXPECT_EQ(dataUser::getTask().task45, 3);
    // What was drawn is what a restart finds.
    dataUser::load();
    EXPECT_EQ(depotIds(), before);
    EXPECT_EQ(dataUser::getDiamond(), 0);
}

TEST_F(LotteryTest, LeavingDuringTheOpeningKeepsTheItemAndNoReloadFollows) {
    engine::services().settings->setBool(GAME_KEY.FIRST_LOTTERY, false);
    setCurrencies(100, 500, 0);
    engine::Node* lottery = openLottery();
    tapNode(drawButton(lottery));
    game.step(30);
    ASSERT_EQ(depotIds().size(), 1u);
    EXPECT_EQ(dataUser::getDiamond(), 0);
    tapNode(engine::ui::seekWidgetByName(lottery, "Button_11"));
    game.step(10 * 60);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(depotIds().size(), 1u);
    EXPECT_EQ(dataUser::getTask().task45, 1);
}

TEST_F(LotteryTest, TheTutorialStepEndsAtTheFirstPressAndItsTextComesSixSecondsLater) {
    GuideProgress::store(LotteryLayer::GUIDE_STEP);
    engine::Node* lottery = openLottery();
    // The highlight leaves only the draw button to press.
    ASSERT_NE(game.scene()->getChildByTag(LotteryLayer::TAG_GUIDE), nullptr);
    tapNode(drawButton(lottery));
    game.step();
    EXPECT_EQ(GuideProgress::read(GuideProgress::UNSET_AS_DONE), 5);
    EXPECT_EQ(depotIds(), std::vector<int>{4});
    game.step(6 * 60);
    EXPECT_EQ(game.scene()->getChildByTag(LotteryLayer::TAG_GUIDE), nullptr);
    auto* text = dynamic_cast<TextGuideLayer*>(game.findByName("TextGuideLayer"));
    ASSERT_NE(text, nullptr);
    ASSERT_NE(text->textLabel(), nullptr);
    EXPECT_EQ(text->textLabel()->getString().find("Draws bring"), 0u);
    // It outlives the screen's reload, and closing it returns to the home screen.
    game.step(2 * 60);
    ASSERT_NE(game.findByName("TextGuideLayer"), nullptr);
    game.tap(display::cx, display::cy);
    game.step(2);
    EXPECT_EQ(game.findByName("TextGuideLayer"), nullptr);
    EXPECT_EQ(screen(), nullptr);
}

} // namespace

namespace {

// A node's box on the screen.
engine::Rect worldBox(const engine::Node* n) {
    const engine::Rect b = n->getBoundingBox();
    const engine::Node* p = n->getParent();
    const engine::Vec2 a = p->convertToWorldSpace({b.minX(), b.minY()});
    const engine::Vec2 c = p->convertToWorldSpace({b.maxX(), b.maxY()});
    return {std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x), std::abs(c.y - a.y)};
}

double contrast(engine::Color3B a, engine::Color4B b) {
    auto lum = [](double r, double g, double bl) {
        auto lin = [](double c) {
            c /= 255;
            return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(bl);
    };
    const double x = lum(a.r, a.g, a.b), y = lum(b.r, b.g, b.b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The draw as a player sees it: the doors fill the vault above the price and the draw button, their
// scanners sit on the doors, the prize comes out between them clear of the tutorial's frame, and its name
// and the caption keep their contrast whatever lies behind.
TEST_F(LotteryTest, TheDrawPlaysOverTheDoorsAndItsTextsStayReadable) {
    GuideProgress::store(LotteryLayer::GUIDE_STEP);
    engine::Node* lottery = openLottery();
    ASSERT_NE(lottery, nullptr);
    engine::Node* left = engine::ui::seekWidgetByName(lottery, "Image_8");
    engine::Node* right = engine::ui::seekWidgetByName(lottery, "Image_8_0");
    engine::Node* price = engine::ui::seekWidgetByName(lottery, "Panel_13");
    const engine::Rect l = worldBox(left), r = worldBox(right), button = worldBox(drawButton(lottery));
    EXPECT_NEAR(l.maxX(), r.minX(), 1) << "the doors meet";
    EXPECT_GT(l.size.width, 150);
    EXPECT_GT(l.size.height, 200);
    EXPECT_LT(button.maxY(), l.minY()) << "the draw button stands below the doors, not on their seam";
    EXPECT_LT(worldBox(price).maxY(), l.minY());
    const engine::Node* title = game.findByName(LotteryLayer::TITLE_NAME);
    ASSERT_NE(title, nullptr);
    EXPECT_FALSE(worldBox(title).intersectsRect(l)) << "the caption lies under the vault";
    EXPECT_FALSE(worldBox(title).intersectsRect(worldBox(price)));
    auto* caption = dynamic_cast<const engine::Label*>(title);
    ASSERT_NE(caption, nullptr);
    EXPECT_GT(caption->getOutlineThickness(), 0);
    const engine::Color4B t = caption->getTextColor();
    EXPECT_GE(contrast({t.r, t.g, t.b}, caption->getOutlineColor()), 4.5);

    tapNode(drawButton(lottery));
    game.step(30);
    // The scanners sit on the doors (across their seam), above the price.
    const engine::Rect doors{l.minX(), l.minY(), r.maxX() - l.minX(), l.size.height};
    int lights = 0;
    for (engine::Node* door : {left, right})
        for (auto& c : door->getChildren()) {
            const engine::Rect light = worldBox(c.get());
            const engine::Vec2 centre{light.midX(), light.midY()};
            EXPECT_TRUE(doors.containsPoint(centre)) << "a scanner off the doors";
            EXPECT_GT(light.minY(), worldBox(price).maxY());
            ++lights;
        }
    EXPECT_EQ(lights, 2);
    game.step(4 * 60 - 30); // the prize at full size
    engine::Node* prize = game.findByName(LotteryLayer::PRIZE_NAME);
    ASSERT_NE(prize, nullptr);
    const engine::Vec2 at = prize->getParent()->convertToWorldSpace(prize->getPosition());
    EXPECT_NEAR(at.x, l.maxX(), 1);
    EXPECT_NEAR(at.y, l.midY(), 1) << "the prize comes out where the doors part";
    const engine::Node* name = game.findByName(LotteryLayer::PRIZE_TEXT_NAME);
    ASSERT_NE(name, nullptr);
    GuidLayer* guide = dynamic_cast<GuidLayer*>(game.scene()->getChildByTag(LotteryLayer::TAG_GUIDE));
    ASSERT_NE(guide, nullptr) << "the highlight stays for 6 s";
    const engine::Rect hole = guide->holeRect();
    // The frame round the hole and the arrow over it.
    const engine::Rect frame{hole.minX() - 22, hole.minY() - 21, hole.size.width + 44,
                             hole.size.height + 42 + 110};
    EXPECT_FALSE(worldBox(name).intersectsRect(frame)) << "the prize name under the tutorial frame";
    auto* label = dynamic_cast<const engine::Label*>(name);
    ASSERT_NE(label, nullptr);
    EXPECT_GT(label->getOutlineThickness(), 0);
    // Every tier's colour against its outline.
    for (engine::Color3B c : {engine::Color3B{2, 188, 33}, {0, 88, 172}, {162, 0, 172}, {246, 129, 0}, {252, 203, 0}})
        EXPECT_GE(contrast(c, LotteryLayer::outlineFor(c)), 4.5) << int(c.r) << "," << int(c.g) << "," << int(c.b);
}

} // namespace
