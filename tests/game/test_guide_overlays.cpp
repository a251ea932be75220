// The tutorial overlays: the highlight lets a touch through its hole only, the text overlay takes every
// touch while it shows; and the progress value, its readers' defaults and its flush.
#include "app/layers/DoubleTap.h"
#include "app/layers/guide/GuidLayer.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/layers/guide/TextGuideLayer.h"
#include "app/sprites/Player.h"

#include "HomeTestEnv.h"
#include "display.h"
#include "engine/Events.h"
#include "engine/Label.h"
#include "engine/ui/Button.h"
#include <SDL_image.h>
#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

class GuideOverlayTest : public HomeTest {
  protected:
    void SetUp() override {
        HomeTest::SetUp();
        display::addSpriteFramesWithFile(GAME_IMAGE.GUIDE_FILE, GAME_IMAGE.GUIDE_IMG);
        enterHome();
        // Two real buttons on the screen below the overlay.
        addButton(inside_, insideClicks_);
        addButton(outside_, outsideClicks_);
    }
    void addButton(engine::Vec2 pos, int& clicks) {
        auto button = engine::ui::Button::create("#btn_shop.png");
        ASSERT_NE(button, nullptr);
        button->setPosition(pos);
        button->addClickEventListener([&clicks](engine::ui::Widget*) { ++clicks; });
        game.scene()->addChild(button, 5);
    }
    engine::Vec2 inside_{200, 400}, outside_{450, 700};
    int insideClicks_ = 0, outsideClicks_ = 0;
};

TEST_F(GuideOverlayTest, ATapInsideTheHoleReachesTheControlBelowAndOutsideIsSwallowed) {
    auto guide = GuidLayer::create();
    game.scene()->addChild(guide, GuidLayer::Z_ORDER, GuidLayer::TAG_SCREEN_POINTER);
    // Hidden, it takes nothing.
    game.tap(outside_.x, outside_.y);
    EXPECT_EQ(outsideClicks_, 1);

    int handled = 0;
    guide->showGuideLayer(inside_, {84, 84}, [&] { ++handled; });
    EXPECT_TRUE(guide->isVisible());
    game.tap(outside_.x, outside_.y);
    EXPECT_EQ(outsideClicks_, 1);
    EXPECT_EQ(handled, 0);
    game.tap(inside_.x, inside_.y);
    EXPECT_EQ(insideClicks_, 1);
    EXPECT_EQ(handled, 1);
    game.tap(inside_.x + 30, inside_.y - 30); // still inside the 84 x 84 hole
    EXPECT_EQ(insideClicks_, 2);
    EXPECT_EQ(handled, 1);               // once only
    game.tap(inside_.x + 60, inside_.y); // just outside the hole, still on the frame
    EXPECT_EQ(insideClicks_, 2);
}

TEST_F(GuideOverlayTest, TheHoleIsLeftClearOfTheShade) {
    auto guide = GuidLayer::create();
    game.scene()->addChild(guide, GuidLayer::Z_ORDER);
    guide->showGuideLayer(inside_, {84, 84});
    const std::string path = game.dataDir() + "guide.png";
    ASSERT_TRUE(game.screenshot(path));
    // Compare the same point with the overlay hidden: the hole is untouched, the rest darkened.
    SDL_Surface* shown = IMG_Load(path.c_str());
    guide->setVisible(false);
    ASSERT_TRUE(game.screenshot(path));
    SDL_Surface* hidden = IMG_Load(path.c_str());
    ASSERT_TRUE(shown && hidden);
    auto pixel = [](SDL_Surface* s, engine::Vec2 design) {
        const float k = float(s->w) / 640;
        const int x = int(design.x * k), y = s->h - 1 - int(design.y * k);
        Uint8 r, g, b;
        Uint32 v = 0;
        std::memcpy(&v,
                    static_cast<Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch +
                        std::ptrdiff_t(x) * s->format->BytesPerPixel,
                    s->format->BytesPerPixel);
        SDL_GetRGB(v, s->format, &r, &g, &b);
        return int(r) + g + b;
    };
    EXPECT_EQ(pixel(shown, inside_), pixel(hidden, inside_));
    EXPECT_LT(pixel(shown, {100, 200}), pixel(hidden, {100, 200}));
    SDL_FreeSurface(shown);
    SDL_FreeSurface(hidden);
}

TEST_F(GuideOverlayTest, AVisibleTextOverlayBlocksEveryTouchAndItsHandlerRunsOnce) {
    auto text = TextGuideLayer::create();
    game.scene()->addChild(text, TextGuideLayer::Z_ORDER);
    game.tap(inside_.x, inside_.y); // hidden: lets touches through
    EXPECT_EQ(insideClicks_, 1);

    int handled = 0;
    text->showTextGuideLayer(GAME_GUIDE_TEXT.TEXT_4, {display::cx, display::cy - 100}, {448, 190},
                             [&] { ++handled; });
    // The second tap of the double tap that brought the box up: taken, and the box stays to be read.
    game.step(2);
    game.tap(inside_.x, inside_.y);
    game.step(int(DOUBLE_TAP_FRAMES) - 6);
    game.tap(inside_.x, inside_.y);
    EXPECT_EQ(handled, 0);
    EXPECT_EQ(insideClicks_, 1);
    game.step(4);
    game.touchDown(inside_.x, inside_.y);
    game.step();
    EXPECT_EQ(handled, 0); // the handler waits for the end of the touch
    game.touchUp(inside_.x, inside_.y);
    game.step();
    EXPECT_EQ(handled, 1);
    game.tap(outside_.x, outside_.y);
    game.tap(inside_.x, inside_.y);
    EXPECT_EQ(handled, 1);
    EXPECT_EQ(insideClicks_, 1);
    EXPECT_EQ(outsideClicks_, 0);
}

TEST_F(GuideOverlayTest, TheTextWrapsAtTheGivenWidthWhileTheBoxStays556Wide) {
    auto text = TextGuideLayer::create();
    game.scene()->addChild(text, TextGuideLayer::Z_ORDER);
    text->showTextGuideLayer(GAME_GUIDE_TEXT.TEXT_1, {display::cx, display::cy - 100}, {448, 300});
    auto* label = text->textLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_FLOAT_EQ(text->box()->getContentSize().width, 556);
    EXPECT_FLOAT_EQ(text->box()->getContentSize().height, 300);
    EXPECT_LE(label->getContentSize().width, 368);
    EXPECT_GT(label->getContentSize().width, 250); // wrapped, not broken word by word
    EXPECT_NE(label->getString().find('\n'), std::string::npos);

    // A text too long for a 190 high box makes the box taller, keeping the text clear of the red hint.
    text->showTextGuideLayer(GAME_GUIDE_TEXT.TEXT_6, {display::cx, display::cy - 100}, {448, 190});
    const float h = text->box()->getContentSize().height;
    EXPECT_GT(h, 190);
    EXPECT_GE(label->getBoundingBox().minY(), 55);
    EXPECT_LE(label->getBoundingBox().maxY(), h);
    text->setText("Short");
    EXPECT_FLOAT_EQ(text->box()->getContentSize().height, 190);
    EXPECT_EQ(label->getString(), "Short");
    text->showTextGuideLayerWithPlayer(GAME_GUIDE_TEXT.TEXT_3, {display::cx, display::cy - 100}, {448, 300});
    EXPECT_FLOAT_EQ(label->getPositionX(), 556.0f * 2 / 3);
    // The sentence fills the column right of the plane to the box's inner edge, in a few lines.
    const engine::Rect column = label->getBoundingBox();
    EXPECT_LE(column.maxX(), 556 - TextGuideLayer::INNER_MARGIN + 1);
    EXPECT_GE(column.minX(), 556.0f / 3 + TextGuideLayer::INNER_MARGIN - 1);
    const std::string wrapped = label->getString();
    EXPECT_LE(std::count(wrapped.begin(), wrapped.end(), '\n') + 1, 6) << wrapped;
    // The first body line's preview plane sits on the left as the avatar, and only in this variant.
    auto* avatar = dynamic_cast<PreviewPlayer*>(text->avatar());
    ASSERT_NE(avatar, nullptr);
    EXPECT_EQ(avatar->bodyId(), 1);
    EXPECT_TRUE(avatar->isVisible());
    EXPECT_EQ(avatar->getParent(), text->box());
    EXPECT_FLOAT_EQ(avatar->getScale(), 1.3f);
    // Centred on the left third, a little above the box's middle (the box grew to fit the narrower text).
    EXPECT_EQ(avatar->getPosition(), (engine::Vec2{139, text->box()->getContentSize().height / 2 + 30}));
    EXPECT_FALSE(avatar->laser.body); // body 1 fires bullets, and nobody fires it here
    const auto folder = std::filesystem::path(GAME_BINARY).parent_path() / "battle-objects";
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(game.screenshot((folder / "guide-with-player.png").string()));
    text->showTextGuideLayer(GAME_GUIDE_TEXT.TEXT_6, {display::cx, display::cy - 100}, {448, 190});
    EXPECT_FALSE(avatar->isVisible());
}

// The box of a node on the screen.
engine::Rect screenBox(const engine::Node* n) {
    const engine::Rect b = n->getBoundingBox();
    const engine::Vec2 a = n->getParent()->convertToWorldSpace({b.minX(), b.minY()});
    const engine::Vec2 c = n->getParent()->convertToWorldSpace({b.maxX(), b.maxY()});
    return {std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x), std::abs(c.y - a.y)};
}

// The arrow points at its control from the first side where it covers no text and stays on the screen,
// through its whole bob.
TEST_F(GuideOverlayTest, TheArrowPointsFromASideWhereItCoversNoText) {
    struct Case {
        const char* name;
        engine::Vec2 control;
        std::vector<engine::Vec2> captions; // texts around the control
        float rotation;                     // of the arrow: 0 above, 180 below, 90 left, -90 right
    };
    const Case cases[] = {
        {"NothingAround", {320, 400}, {}, 0},
        {"ACaptionAbove", {320, 400}, {{320, 480}}, 180},
        {"CaptionsAboveAndBelow", {320, 400}, {{320, 480}, {320, 320}}, 90},
        {"UnderTheTopBar", {320, display::height - 60}, {}, 180},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::NodePtr> texts;
        for (engine::Vec2 at : c.captions) {
            auto label = engine::Label::create("Reach the max level to advance.", "", 24);
            label->setPosition(at);
            game.scene()->addChild(label, 5);
            texts.push_back(label);
        }
        auto guide = GuidLayer::create();
        game.scene()->addChild(guide, GuidLayer::Z_ORDER);
        guide->showGuideLayer(c.control, {200, 80});
        EXPECT_FLOAT_EQ(guide->arrow()->getRotation(), c.rotation);
        for (int f = 0; f < 40; ++f) {
            const engine::Rect arrow = screenBox(guide->arrow());
            EXPECT_GE(arrow.minX(), 0);
            EXPECT_LE(arrow.maxX(), display::width);
            EXPECT_LE(arrow.maxY(), display::height);
            for (const auto& t : texts)
                ASSERT_FALSE(arrow.intersectsRect(screenBox(t.get()))) << "frame " << f;
            game.step();
        }
        guide->removeFromParent();
        for (const auto& t : texts)
            t->removeFromParent();
    }
}

TEST_F(HomeTest, GuideProgressReadsUnsetByTheReadersDefaultAndEveryStoreIsFlushed) {
    auto& settings = static_cast<engine::MemoryUserSettings&>(*engine::services().settings);
    EXPECT_FALSE(GuideProgress::isSet());
    EXPECT_EQ(GuideProgress::read(GuideProgress::UNSET_AS_START), 1);
    EXPECT_EQ(GuideProgress::read(GuideProgress::UNSET_AS_AFTER_BATTLE), 2);
    EXPECT_EQ(GuideProgress::read(GuideProgress::UNSET_AS_DONE), 0);

    // Each writer moves on from its own step only; the battle's 1 -> 2 works from unset too.
    const int flushes = settings.flushCount();
    EXPECT_FALSE(GuideProgress::advance(2, 3, GuideProgress::UNSET_AS_START));
    EXPECT_TRUE(GuideProgress::advance(1, 2, GuideProgress::UNSET_AS_START));
    EXPECT_EQ(settings.flushCount(), flushes + 1);
    EXPECT_EQ(GuideProgress::read(GuideProgress::UNSET_AS_DONE), 2);
    GuideProgress::store(GuideProgress::DONE);
    EXPECT_EQ(settings.flushCount(), flushes + 2);
    EXPECT_EQ(GuideProgress::read(GuideProgress::UNSET_AS_START), 0);
}

} // namespace
