// The renderer's own pixel loops and the bounded clipping cut give the same pixels as drawing everything
// through SDL (the reference drawing), on a background where every channel value occurs.
#include "TempDir.h"
#include "engine/ClippingNode.h"
#include "engine/ColorLayer.h"
#include "engine/NineSlice.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include "engine/ui/LoadingBar.h"
#include <SDL.h>
#include <SDL_image.h>
#include <functional>
#include <gtest/gtest.h>

using namespace engine;

namespace {

void writePng(const std::string& path, int w, int h, const std::function<Color4B(int, int)>& paint) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Color4B c = paint(x, y);
            auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
        }
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

// Where the two frames differ: "" when they match, else the first differing pixel.
std::string difference(SDL_Surface* a, SDL_Surface* b) {
    if (a->w != b->w || a->h != b->h) return "sizes differ";
    int count = 0;
    std::string first;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            const auto* p = static_cast<const std::uint8_t*>(a->pixels) + y * a->pitch + x * 4;
            const auto* q = static_cast<const std::uint8_t*>(b->pixels) + y * b->pitch + x * 4;
            if (std::equal(p, p + 4, q)) continue;
            if (count++ == 0)
                first = "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(p[0]) +
                        "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," + std::to_string(p[3]) +
                        " against " + std::to_string(q[0]) + "," + std::to_string(q[1]) + "," +
                        std::to_string(q[2]) + "," + std::to_string(q[3]);
        }
    return count ? std::to_string(count) + " pixels differ, first " + first : "";
}

struct FastDraw : ::testing::Test {
    TempDir dir;
    std::unique_ptr<Renderer> renderer;
    ScenePtr scene = Scene::create();

    void SetUp() override {
        services().files.setSearchPaths({dir.path, TEST_DATA_DIR "/"});
        TextureCache::instance().removeAllTextures();
        SpriteFrameCache::instance().removeAllSpriteFrames();
        renderer = Renderer::createHeadless(640, 960);
        ASSERT_TRUE(renderer);
        // Every value of red and green across the screen, blue and alpha varying, so any rounding
        // difference of a blend shows somewhere.
        writePng(dir.file("bg.png"), 256, 256, [](int x, int y) {
            return Color4B{std::uint8_t(x), std::uint8_t(y), std::uint8_t((x * 7 + y * 3) & 255), 255};
        });
        // Soft-edged picture: alpha falls off over its border, colour varies inside.
        writePng(dir.file("soft.png"), 40, 30, [](int x, int y) {
            const int edge = std::min({x, y, 39 - x, 29 - y});
            return Color4B{std::uint8_t(200 - x), std::uint8_t(60 + y * 4), 90,
                           std::uint8_t(std::min(255, 30 + edge * 40))};
        });
        auto bg = Sprite::create("bg.png");
        ASSERT_TRUE(bg);
        bg->setAnchorPoint({0, 0});
        bg->setScale(2.5f, 3.75f);
        scene->addChild(bg);
    }
    // One frame, drawn our way or SDL's; a non-empty `clip` is set on SDL's renderer first.
    SurfacePtr render(bool reference, SDL_Rect clip = {}) {
        renderer->setReferenceDrawing(reference);
        renderer->beginFrame({0, 0, 0, 255});
        if (clip.w > 0) SDL_RenderSetClipRect(renderer->sdlRenderer(), &clip);
        scene->visit(*renderer, VisitState{});
        SurfacePtr s = renderer->readPixels();
        EXPECT_TRUE(s);
        return s;
    }
    void expectSameAsReference() {
        // A scaled picture's first frame stretches it where it is seen, the second keeps a copy of
        // its own, the third draws from that.
        SurfacePtr first = render(false);
        render(false);
        SurfacePtr fast = render(false);
        SurfacePtr slow = render(true);
        ASSERT_TRUE(first && fast && slow);
        EXPECT_EQ(difference(first.get(), slow.get()), "");
        EXPECT_EQ(difference(fast.get(), slow.get()), "");
    }
};

struct FillCase {
    const char* name;
    Color4B color;
    Rect box; // design units, origin bottom left
};

struct Fills : FastDraw, ::testing::WithParamInterface<FillCase> {};

TEST_P(Fills, BlendedFillsMatchSdl) {
    const FillCase& c = GetParam();
    auto layer = ColorLayer::create(c.color, c.box.size.width, c.box.size.height);
    layer->setPosition(c.box.origin);
    scene->addChild(layer);
    expectSameAsReference();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Fills,
    ::testing::Values(FillCase{"dimWholeScreen", {0, 0, 0, 110}, Rect(0, 0, 640, 960)},
                      FillCase{"colouredHalfAlpha", {200, 90, 17, 128}, Rect(13, 27, 301, 555)},
                      FillCase{"fractionalEdges", {255, 255, 255, 77}, Rect(10.6f, 20.3f, 99.7f, 33.2f)},
                      FillCase{"faint", {40, 200, 250, 1}, Rect(0, 0, 640, 960)},
                      FillCase{"nearlyOpaque", {9, 250, 128, 254}, Rect(100, 100, 3, 700)},
                      FillCase{"opaque", {9, 250, 128, 255}, Rect(1, 2, 5, 7)},
                      FillCase{"thinnerThanAPixel", {255, 0, 0, 90}, Rect(50.2f, 60.1f, 0.4f, 0.3f)},
                      FillCase{"partlyOffScreen", {0, 0, 0, 110}, Rect(-30.5f, 900.5f, 100, 200)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FastDraw, FillsInsideAClippedAreaMatchSdl) {
    auto layer = ColorLayer::create({0, 0, 0, 110});
    scene->addChild(layer);
    SurfacePtr fast, slow;
    for (bool reference : {false, true}) {
        renderer->setReferenceDrawing(reference);
        renderer->beginFrame({0, 0, 0, 255});
        const SDL_Rect clip{100, 200, 33, 400};
        SDL_RenderSetClipRect(renderer->sdlRenderer(), &clip);
        scene->visit(*renderer, VisitState{});
        (reference ? slow : fast) = renderer->readPixels();
    }
    EXPECT_EQ(difference(fast.get(), slow.get()), "");
}

// Scaled pictures are drawn from copies stretched once; the frame must not tell.
struct ScaledCase {
    const char* name;
    const char* picture;
    Vec2 position;
    Vec2 scale;
    std::uint8_t opacity;
    bool clipped; // drawn inside a clip rectangle that cuts it
};

struct Scaled : FastDraw, ::testing::WithParamInterface<ScaledCase> {};

TEST_P(Scaled, ScaledPicturesMatchSdl) {
    const ScaledCase& c = GetParam();
    writePng(dir.file("solid.png"), 33, 21, [](int x, int y) {
        return Color4B{std::uint8_t(x * 7), std::uint8_t(y * 11), std::uint8_t(x * y), 255};
    });
    auto sprite = Sprite::create(c.picture);
    ASSERT_TRUE(sprite);
    sprite->setPosition(c.position);
    sprite->setScale(c.scale.x, c.scale.y);
    sprite->setOpacity(c.opacity);
    scene->addChild(sprite);
    if (!c.clipped) {
        expectSameAsReference();
        return;
    }
    SurfacePtr frames[4];
    for (int i = 0; i < 4; ++i) {
        renderer->setReferenceDrawing(i == 3);
        renderer->beginFrame({0, 0, 0, 255});
        const SDL_Rect clip{300, 400, 37, 61};
        SDL_RenderSetClipRect(renderer->sdlRenderer(), &clip);
        scene->visit(*renderer, VisitState{});
        frames[i] = renderer->readPixels();
    }
    EXPECT_EQ(difference(frames[0].get(), frames[3].get()), "");
    EXPECT_EQ(difference(frames[2].get(), frames[3].get()), "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Scaled,
    ::testing::Values(ScaledCase{"tallerOnly", "soft.png", {320, 480}, {1, 1.37f}, 255, false},
                      ScaledCase{"oneAndAHalf", "soft.png", {100.3f, 700.6f}, {1.5f, 1.5f}, 255, false},
                      ScaledCase{"smaller", "soft.png", {400.5f, 200.5f}, {0.8f, 0.6f}, 255, false},
                      ScaledCase{"halfSeen", "soft.png", {320, 480}, {2.2f, 1.1f}, 128, false},
                      ScaledCase{"opaquePicture", "solid.png", {250.7f, 300.2f}, {3.3f, 1.9f}, 255, false},
                      ScaledCase{"opaqueFaded", "solid.png", {250.7f, 300.2f}, {3.3f, 1.9f}, 90, false},
                      ScaledCase{"overTheEdge", "soft.png", {5, 955}, {2.5f, 2}, 255, false},
                      ScaledCase{"cutByAClip", "soft.png", {320, 540}, {1.5f, 2.5f}, 255, true},
                      ScaledCase{"insideAClip", "soft.png", {318, 530}, {0.7f, 1.3f}, 255, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Pictures stretched past the frame's edges are stretched only where they are seen, from SDL's own steps
// across the whole stretch: from the first frame on, and never kept when larger than the frame.
struct PastTheEdgeCase {
    const char* name;
    const char* picture;
    Vec2 position; // the picture's centre
    Vec2 scale;
    std::uint8_t opacity;
    Color3B colour;
    BlendMode blend;
    bool mirrored;
    bool clipped; // drawn under a clip rectangle
};

struct PastTheEdge : FastDraw, ::testing::WithParamInterface<PastTheEdgeCase> {};

TEST_P(PastTheEdge, StretchedPicturesMatchSdl) {
    const PastTheEdgeCase& c = GetParam();
    writePng(dir.file("solid.png"), 33, 21, [](int x, int y) {
        return Color4B{std::uint8_t(x * 7), std::uint8_t(y * 11), std::uint8_t(x * y), 255};
    });
    auto sprite = Sprite::create(c.picture);
    ASSERT_TRUE(sprite);
    sprite->setPosition(c.position);
    sprite->setScale(c.scale.x, c.scale.y);
    sprite->setOpacity(c.opacity);
    sprite->setColor(c.colour);
    sprite->setBlendMode(c.blend);
    sprite->setFlippedX(c.mirrored);
    scene->addChild(sprite);
    // Its first frame, then two more (a size drawn again may be kept), then SDL's own drawing.
    SurfacePtr frames[4];
    for (int i = 0; i < 4; ++i) {
        frames[i] = render(i == 3, c.clipped ? SDL_Rect{21, 700, 300, 250} : SDL_Rect{});
        ASSERT_TRUE(frames[i]);
    }
    EXPECT_EQ(difference(frames[0].get(), frames[3].get()), "");
    EXPECT_EQ(difference(frames[2].get(), frames[3].get()), "");
}

constexpr Color3B WHITE{255, 255, 255}, VIOLET{200, 120, 255};

constexpr BlendMode NORMAL = BlendMode::Normal, ADD = BlendMode::Additive, NONE = BlendMode::None;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, PastTheEdge,
    ::testing::Values(
        PastTheEdgeCase{"pastTheLeft", "soft.png", {10.4f, 480.2f}, {3, 3}, 255, WHITE, NORMAL, false, false},
        PastTheEdgeCase{"pastTheRight", "soft.png", {630.3f, 300.7f}, {2.7f, 1.9f}, 255, WHITE, NORMAL, false, false},
        PastTheEdgeCase{"pastTheTop", "soft.png", {320, 955}, {5, 4}, 255, WHITE, NORMAL, false, false},
        PastTheEdgeCase{"pastTheBottomFaded", "soft.png", {200.5f, 3}, {1.3f, 6.1f}, 140, WHITE, NORMAL, false, false},
        PastTheEdgeCase{"pastEveryEdge", "soft.png", {320, 480}, {40, 40}, 200, WHITE, NORMAL, false, false},
        // The bomb's ring at its largest, tinted.
        PastTheEdgeCase{"ringAtItsLargest", "soft.png", {333.3f, 470.6f}, {72, 96}, 255, VIOLET, NORMAL, false, false},
        PastTheEdgeCase{"additive", "soft.png", {300, 500}, {30, 41}, 180, VIOLET, ADD, false, false},
        PastTheEdgeCase{"unblended", "soft.png", {630.3f, 300.7f}, {2.7f, 1.9f}, 255, WHITE, NONE, false, false},
        PastTheEdgeCase{"opaquePicture", "solid.png", {600.2f, 940.9f}, {4.1f, 3.3f}, 255, WHITE, NORMAL, false, false},
        PastTheEdgeCase{"opaqueTinted", "solid.png", {-20.5f, 10.5f}, {5, 5}, 99, VIOLET, NORMAL, false, false},
        // SDL copies a mirrored quad another way: it must still be drawn as SDL draws it.
        PastTheEdgeCase{"mirrored", "soft.png", {10.4f, 480.2f}, {3, 3}, 255, WHITE, NORMAL, true, false},
        PastTheEdgeCase{"pastEveryEdgeUnderAClip", "soft.png", {320, 480}, {40, 40}, 200, WHITE, NORMAL, false, true},
        PastTheEdgeCase{"pastTheLeftUnderAClip", "soft.png", {10.4f, 250.2f}, {3, 3}, 255, WHITE, NORMAL, false, true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// Pictures at an angle are rasterised by the renderer's own triangle, as SDL's software renderer
// rasterises them: two triangles at most angles, four around the centre at a quarter turn.
struct TurnedCase {
    const char* name;
    const char* picture;
    Vec2 position;
    float rotation;
    Vec2 scale;
    std::uint8_t opacity;
    Color3B colour;
    BlendMode blend;
    bool clipped; // drawn under a clip rectangle
};

struct Turned : FastDraw, ::testing::WithParamInterface<TurnedCase> {};

TEST_P(Turned, TurnedPicturesMatchSdl) {
    const TurnedCase& c = GetParam();
    writePng(dir.file("solid.png"), 33, 21, [](int x, int y) {
        return Color4B{std::uint8_t(x * 7), std::uint8_t(y * 11), std::uint8_t(x * y), 255};
    });
    auto sprite = Sprite::create(c.picture);
    ASSERT_TRUE(sprite);
    sprite->setPosition(c.position);
    sprite->setRotation(c.rotation);
    sprite->setScale(c.scale.x, c.scale.y);
    sprite->setOpacity(c.opacity);
    sprite->setColor(c.colour);
    sprite->setBlendMode(c.blend);
    scene->addChild(sprite);
    SurfacePtr frames[2];
    for (int i = 0; i < 2; ++i) {
        frames[i] = render(i == 1, c.clipped ? SDL_Rect{300, 400, 37, 61} : SDL_Rect{});
        ASSERT_TRUE(frames[i]);
    }
    EXPECT_EQ(difference(frames[0].get(), frames[1].get()), "");
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, Turned,
    ::testing::Values(
        TurnedCase{"aLittle", "soft.png", {320.3f, 480.6f}, 0.5f, {1, 1}, 255, WHITE, NORMAL, false},
        TurnedCase{"thirtyThree", "soft.png", {100.5f, 700.5f}, 33, {1, 1}, 255, WHITE, NORMAL, false},
        TurnedCase{"quarterTurn", "soft.png", {320, 480}, 90, {1, 1}, 255, WHITE, NORMAL, false},
        TurnedCase{"threeQuarters", "soft.png", {211.7f, 333.2f}, 270, {1.3f, 1}, 255, WHITE, NORMAL, false},
        TurnedCase{"scaledAndFaded", "soft.png", {400.2f, 200.9f}, 47, {2.3f, 1.7f}, 200, WHITE, NORMAL, false},
        TurnedCase{"additiveTinted", "soft.png", {300, 500}, 120, {3, 3}, 180, VIOLET, ADD, false},
        TurnedCase{"unblended", "soft.png", {300, 500}, 200, {1, 2}, 255, WHITE, NONE, false},
        TurnedCase{"opaquePicture", "solid.png", {250.7f, 300.2f}, 15, {3.3f, 1.9f}, 255, WHITE, NORMAL, false},
        TurnedCase{"opaqueTinted", "solid.png", {250.7f, 300.2f}, 300, {3.3f, 1.9f}, 99, VIOLET, NORMAL, false},
        TurnedCase{"pastTheCorner", "soft.png", {5, 955}, 60, {9, 7}, 255, WHITE, NORMAL, false},
        TurnedCase{"underAClip", "soft.png", {318, 430}, 75, {2, 2}, 255, WHITE, NORMAL, true},
        // Upside down SDL takes the quad for a rectangle whose texels run backwards and mirrors a copy of
        // them; mirrored one way only, it does not (the corners it looks for are not in one triangle).
        TurnedCase{"halfTurn", "soft.png", {320.3f, 480.6f}, 180, {1, 1}, 255, WHITE, NORMAL, false},
        TurnedCase{"halfTurnTintedAdditive", "soft.png", {100, 900}, 180, {1, 1}, 140, VIOLET, ADD, false},
        TurnedCase{"halfTurnPastTheEdge", "soft.png", {3.5f, 950.2f}, 180, {1, 1}, 255, WHITE, NORMAL, false},
        TurnedCase{"halfTurnUnderAClip", "soft.png", {318, 430}, 180, {1, 1}, 255, WHITE, NORMAL, true},
        TurnedCase{"halfTurnScaled", "soft.png", {318, 430}, 180, {2.5f, 1.5f}, 255, WHITE, NORMAL, false},
        TurnedCase{"halfTurnOpaque", "solid.png", {318, 430}, 180, {1, 1}, 255, WHITE, NORMAL, false},
        TurnedCase{"mirrored", "soft.png", {200.5f, 300.5f}, 0, {-1, 1}, 255, WHITE, NORMAL, false},
        TurnedCase{"mirroredFaded", "soft.png", {200.5f, 300.5f}, 0, {-1, 1}, 100, VIOLET, NORMAL, false},
        TurnedCase{"upsideDown", "soft.png", {200.5f, 300.5f}, 0, {1, -1}, 255, WHITE, NORMAL, false},
        TurnedCase{"upsideDownUnderAClip", "soft.png", {318, 430}, 0, {1.2f, -1.6f}, 255, WHITE, NORMAL, true}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The loading screen's ring turns a sixtieth of a turn a frame: every angle of it, at the screen's middle.
TEST_F(FastDraw, EveryStepOfATurnMatchesSdl) {
    auto sprite = Sprite::create("soft.png");
    ASSERT_TRUE(sprite);
    sprite->setPosition(320, 480);
    sprite->setScale(6.5f, 8.6f);
    scene->addChild(sprite);
    for (int step = 0; step < 60; ++step) {
        sprite->setRotation(float(step) * 6);
        SurfacePtr fast = render(false), slow = render(true);
        ASSERT_TRUE(fast && slow);
        EXPECT_EQ(difference(fast.get(), slow.get()), "") << "at " << step * 6 << " degrees";
    }
}

TEST_F(FastDraw, APictureStretchedLargerThanAFrameKeepsNoCopy) {
    auto sprite = Sprite::create("soft.png");
    ASSERT_TRUE(sprite);
    sprite->setPosition(320, 480);
    sprite->setScale(40); // 1600 x 1200 pixels
    ASSERT_GT(std::size_t(1600 * 1200 * 4), Renderer::SCALED_COPY_LARGEST);
    scene->addChild(sprite);
    sprite->setVisible(false);
    render(false);
    render(false);
    render(false); // the background's copy is kept (its 2.5 MB waited a frame for pages touched ahead)
    const std::size_t bytes = renderer->scaledCopyBytes();
    sprite->setVisible(true);
    for (int i = 0; i < 5; ++i)
        render(false);
    EXPECT_EQ(renderer->scaledCopyBytes(), bytes);
    // Shrunk inside the frame, the same picture is kept from its second frame on.
    sprite->setScale(2);
    for (int i = 0; i < 3; ++i)
        render(false);
    EXPECT_EQ(renderer->scaledCopyBytes(), bytes + std::size_t(80 * 60 * 4));
}

// Nine-slices stretch their edges and centre to the box; at several sizes, one of them below its caps.
TEST_F(FastDraw, NineSlicesMatchSdlAtEachSize) {
    for (Size size : {Size{180.5f, 77.25f}, Size{41, 300}, Size{33.3f, 20.2f}, Size{600, 31}}) {
        auto slice = NineSlice::create("soft.png", {}, Rect(10, 10, 20, 10));
        ASSERT_TRUE(slice);
        slice->setContentSize(size);
        slice->setPosition(320.4f, 480.7f);
        scene->addChild(slice);
    }
    expectSameAsReference();
}

// Copies of new sizes, each drawn on two frames, push the oldest out; the kept ones stay under the bound.
TEST_F(FastDraw, ScaledCopiesStayUnderTheirBound) {
    auto sprite = Sprite::create("bg.png");
    ASSERT_TRUE(sprite);
    sprite->setAnchorPoint({0, 0});
    scene->addChild(sprite);
    std::size_t most = 0;
    for (int i = 0; i < 30; ++i) {
        sprite->setScale(1.6f + float(i) * 0.03f, 2.4f + float(i) * 0.03f);
        render(false);
        render(false);
        most = std::max(most, renderer->scaledCopyBytes());
        ASSERT_LE(renderer->scaledCopyBytes(), Renderer::SCALED_COPY_BYTES);
    }
    EXPECT_GT(most, Renderer::SCALED_COPY_BYTES / 2); // the bound was reached, not merely never tested
}

// A beam: a whole-width picture cut to a length that keeps changing, often by a fraction of a pixel (SDL
// then stretches one more row than it draws), and now and then uncut. Every frame is SDL's own, and all
// its cuts share one copy.
TEST_F(FastDraw, APictureCutToChangingLengthsMatchesSdlFromOneCopy) {
    writePng(dir.file("beam.png"), 24, 120, [](int x, int y) {
        return Color4B{std::uint8_t(x * 10), std::uint8_t(y * 2), std::uint8_t(255 - y),
                       std::uint8_t(40 + x * 9)};
    });
    auto beam = Sprite::create("beam.png");
    ASSERT_TRUE(beam);
    beam->setAnchorPoint({0.5f, 0});
    beam->setPosition(320.3f, 200.6f);
    beam->setBlendMode(BlendMode::Additive);
    scene->addChild(beam);
    for (const float scaleX : {2.5f, 1.0f}) {
        beam->setScaleX(scaleX);
        std::size_t copies = 0;
        for (const float length : {80.7f, 119.4f, 33.0f, 120.0f, 57.5f, 101.9f, 12.2f}) {
            SCOPED_TRACE("scale " + std::to_string(scaleX) + ", length " + std::to_string(length));
            beam->setTextureRect(Rect(0, 120 - length, 24, length));
            SurfacePtr frames[4];
            for (int i = 0; i < 4; ++i)
                frames[i] = render(i == 3);
            for (int i = 0; i < 3; ++i)
                EXPECT_EQ(difference(frames[i].get(), frames[3].get()), "") << "frame " << i;
            if (copies == 0) copies = renderer->scaledCopyCount();
            EXPECT_EQ(renderer->scaledCopyCount(), copies);
        }
    }
}

// A bar almost empty shows less than one texel of its picture. SDL's software renderer fills such a
// rectangle with the tint (a white column on an enemy's bar); nothing of it is drawn, either way of drawing.
// A bar showing a texel or more is drawn as SDL draws it.
TEST_F(FastDraw, ABarCutToLessThanATexelDrawsNothing) {
    writePng(dir.file("bar.png"), 76, 8, [](int x, int y) {
        return Color4B{std::uint8_t(250 - x), std::uint8_t(30 + y * 20), 40, 255};
    });
    auto bar = ui::LoadingBar::create("bar.png");
    ASSERT_TRUE(bar);
    scene->addChild(bar);
    bar->setPercent(0);
    SurfacePtr empty = render(true);
    ASSERT_TRUE(empty);
    struct Case {
        float percent;
        bool shows; // at least one whole texel of the picture
    };
    for (const Case c : {Case{0.025f, false}, Case{0.4f, false}, Case{1.3f, false}, Case{1.4f, true},
                         Case{60.f, true}})
        for (const Vec2 at : {Vec2{282, 430.5f}, Vec2{282.13f, 430.21f}, Vec2{282.65f, 429.05f}}) {
            SCOPED_TRACE("percent " + std::to_string(c.percent) + " at " + std::to_string(at.x) + "," +
                         std::to_string(at.y));
            bar->setPercent(c.percent);
            bar->setPosition(at);
            SurfacePtr fast = render(false), slow = render(true);
            ASSERT_TRUE(fast && slow);
            EXPECT_EQ(difference(fast.get(), slow.get()), "");
            EXPECT_EQ(difference(slow.get(), empty.get()).empty(), !c.shows);
        }
}

// A new size takes the texture of a copy not drawn for half a second, of its size or a little larger,
// rather than a new one; a larger one gets its own.
TEST_F(FastDraw, ANewSizeTakesTheCopyOfOneNoLongerDrawn) {
    auto sprite = Sprite::create("soft.png");
    ASSERT_TRUE(sprite);
    sprite->setPosition(300.5f, 400.2f);
    scene->addChild(sprite);
    struct Step {
        float scale;
        bool reused;
    };
    std::size_t count = 0, bytes = 0;
    for (const Step step : {Step{1.5f, false}, Step{1.45f, true}, Step{1.3f, true}, Step{1.9f, false}}) {
        SCOPED_TRACE("scale " + std::to_string(step.scale));
        sprite->setVisible(false);
        for (int i = 0; i < 31; ++i)
            render(false);
        sprite->setVisible(true);
        sprite->setScale(step.scale);
        SurfacePtr frames[4];
        for (int i = 0; i < 4; ++i)
            frames[i] = render(i == 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(difference(frames[i].get(), frames[3].get()), "") << "frame " << i;
        if (count != 0 && step.reused) {
            EXPECT_EQ(renderer->scaledCopyCount(), count);
            EXPECT_EQ(renderer->scaledCopyBytes(), bytes);
        } else if (count != 0) {
            EXPECT_EQ(renderer->scaledCopyCount(), count + 1);
        }
        count = renderer->scaledCopyCount();
        bytes = renderer->scaledCopyBytes();
    }
}

// A size drawn once is not kept (a bar that keeps changing); one drawn again is, until its picture goes.
TEST_F(FastDraw, APictureGoneDropsItsScaledCopies) {
    TexturePtr picture = Texture::createFromSurface(IMG_Load(dir.file("soft.png").c_str()));
    ASSERT_TRUE(picture);
    const std::size_t before = renderer->scaledCopyCount();
    for (int frame = 0; frame < 2; ++frame) {
        renderer->beginFrame({0, 0, 0, 255});
        const Vec2 corners[4] = {{10, 10}, {90, 10}, {90, 70}, {10, 70}};
        renderer->drawTexturedQuad(*picture, Rect(0, 0, 40, 30), false, corners, {255, 255, 255, 255},
                                   BlendMode::Normal);
        renderer->present();
        EXPECT_EQ(renderer->scaledCopyCount(), before + std::size_t(frame));
    }
    picture.reset();
    EXPECT_EQ(renderer->scaledCopyCount(), before);
}

// A copy left undrawn (a screen left behind) goes after its frames; one drawn meanwhile stays, drawn the
// same.
TEST_F(FastDraw, ScaledCopiesLeftUndrawnGo) {
    TexturePtr left = Texture::createFromSurface(IMG_Load(dir.file("soft.png").c_str()));
    TexturePtr shown = Texture::createFromSurface(IMG_Load(dir.file("soft.png").c_str()));
    ASSERT_TRUE(left && shown);
    const Vec2 leftCorners[4] = {{10, 10}, {90, 10}, {90, 70}, {10, 70}};
    const Vec2 shownCorners[4] = {{200, 200}, {300, 200}, {300, 290}, {200, 290}};
    auto frame = [&](bool drawLeft) {
        renderer->beginFrame({0, 0, 0, 255});
        if (drawLeft)
            renderer->drawTexturedQuad(*left, Rect(0, 0, 40, 30), false, leftCorners, {255, 255, 255, 255},
                                       BlendMode::Normal);
        renderer->drawTexturedQuad(*shown, Rect(0, 0, 40, 30), false, shownCorners, {255, 255, 255, 255},
                                   BlendMode::Normal);
        SurfacePtr pixels = renderer->readPixels();
        renderer->present();
        return pixels;
    };
    const std::size_t before = renderer->scaledCopyCount();
    frame(true);
    SurfacePtr first = frame(true);
    ASSERT_EQ(renderer->scaledCopyCount(), before + 2);
    for (std::uint64_t i = 0; i < Renderer::SCALED_COPY_FRAMES + 60; ++i)
        frame(false);
    EXPECT_EQ(renderer->scaledCopyCount(), before + 1) << "the copy of the picture left undrawn went";
    // Both are drawn as before: the one that went is stretched again.
    frame(true);
    EXPECT_EQ(difference(frame(true).get(), first.get()), "");
    EXPECT_EQ(renderer->scaledCopyCount(), before + 2);
}

// The tutorial's highlight as the game builds it: a full-screen dim and a soft frame (with a soft child
// picture) in an inverted clipping node whose stencil is a sliced picture at a fractional position.
struct HighlightCase {
    const char* name;
    bool inverted;
    float threshold;
    Vec2 hole;  // the stencil's centre
    bool frame; // the soft frame and its child drawn in the clipping node
    Size dim;   // the dim's size; empty for the whole screen
    float stencilTurn = 0; // degrees: a turned stencil can only be drawn through SDL
};

struct Highlight : FastDraw, ::testing::WithParamInterface<HighlightCase> {};

TEST_P(Highlight, BoundedCutMatchesTheWholeFrameCut) {
    const HighlightCase& c = GetParam();
    auto stencil = NineSlice::create("soft.png", {}, Rect(10, 10, 20, 10));
    ASSERT_TRUE(stencil);
    stencil->setContentSize({180.5f, 77.25f});
    stencil->setPosition(c.hole);
    stencil->setRotation(c.stencilTurn);
    auto clip = ClippingNode::create(stencil);
    clip->setInverted(c.inverted);
    clip->setAlphaThreshold(c.threshold);
    clip->addChild(c.dim.width > 0 ? ColorLayer::create({0, 0, 0, 110}, c.dim.width, c.dim.height)
                                   : ColorLayer::create({0, 0, 0, 110}));
    if (c.frame) {
        auto frame = NineSlice::create("soft.png", {}, Rect(12, 12, 16, 6));
        frame->setContentSize({224.5f, 119.25f});
        frame->setPosition(c.hole);
        auto child = Sprite::create("soft.png");
        child->setPosition(112, 140);
        child->setScale(0.8f);
        frame->addChild(child);
        clip->addChild(frame);
    }
    scene->addChild(clip);
    expectSameAsReference();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Highlight,
    ::testing::Values(HighlightCase{"guideHole", true, 1, {320.3f, 480.6f}, true, {}},
                      HighlightCase{"holeOnly", true, 1, {100.5f, 200.25f}, false, {}},
                      HighlightCase{"faintStencilBelowThreshold", true, 0.5f, {320, 480}, true, {}},
                      HighlightCase{"plainClip", false, 1, {320.3f, 480.6f}, true, {}},
                      HighlightCase{"holeAtTheEdge", true, 1, {20, 950}, true, {}},
                      HighlightCase{"holeOffScreen", true, 1, {-400, 480}, true, {}},
                      // A visible height that is not whole leaves the last row of pixels undimmed.
                      HighlightCase{"dimShortOfTheBottom", true, 1, {320, 480}, true, {640, 959.6f}},
                      HighlightCase{"dimOverPartOfTheScreen", true, 1, {320, 480}, true, {400.5f, 700.2f}},
                      HighlightCase{"turnedStencil", true, 1, {320.3f, 480.6f}, true, {}, 30}),
    [](const auto& info) { return std::string(info.param.name); });

// The renderer's own layer stands in for the frame: what its own loops draw lands there, and a draw only
// SDL could make is dropped and told, the frame left as it was.
TEST_F(FastDraw, ALayerTakesTheDrawsOfTheRenderersOwnLoopsOnly) {
    scene->removeAllChildren();
    auto fill = ColorLayer::create({200, 100, 50, 128}, 100, 100);
    scene->addChild(fill);
    SDL_Surface* layer = renderer->layerSurface(0);
    ASSERT_TRUE(layer);
    renderer->beginFrame({0, 0, 0, 255});
    SurfacePtr before = renderer->readPixels();
    SDL_FillRect(layer, nullptr, 0);
    ASSERT_TRUE(renderer->beginLayer(layer));
    EXPECT_FALSE(renderer->beginLayer(layer)) << "one layer at a time";
    scene->visit(*renderer, VisitState{});
    EXPECT_TRUE(renderer->endLayer());
    SurfacePtr after = renderer->readPixels();
    ASSERT_TRUE(before && after);
    EXPECT_EQ(difference(after.get(), before.get()), "") << "the frame is untouched";
    // The fill's bottom-left corner, blended onto transparency: 200 × 128 / 255 and so on, alpha 128.
    const auto* px = static_cast<const std::uint32_t*>(layer->pixels);
    EXPECT_EQ(px[std::size_t(959) * std::size_t(layer->pitch / 4)], 0x80643219u);
    EXPECT_EQ(px[0], 0u) << "outside the fill";

    fill->setRotation(30);
    ASSERT_TRUE(renderer->beginLayer(layer));
    scene->visit(*renderer, VisitState{});
    EXPECT_FALSE(renderer->endLayer()) << "a turned fill is drawn by SDL alone";
    EXPECT_EQ(difference(renderer->readPixels().get(), before.get()), "");

    renderer->setReferenceDrawing(true);
    EXPECT_FALSE(renderer->beginLayer(layer));
    renderer->setReferenceDrawing(false);
}

TEST_F(FastDraw, NestedClippingMatchesTheWholeFrameCut) {
    auto inner = ClippingNode::create(ColorLayer::create({255, 255, 255, 255}, 60, 40));
    inner->addChild(ColorLayer::create({255, 0, 0, 100}));
    auto outerStencil = ColorLayer::create({255, 255, 255, 255}, 200, 100);
    outerStencil->setPosition(30.5f, 10.5f);
    auto outer = ClippingNode::create(outerStencil);
    outer->setInverted(true);
    outer->addChild(ColorLayer::create({0, 0, 0, 110}));
    inner->setPosition(50, 50);
    outer->addChild(inner);
    scene->addChild(outer);
    expectSameAsReference();
}

} // namespace
