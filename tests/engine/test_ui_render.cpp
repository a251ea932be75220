// Headless pictures of the UI drawing: nine-slice corners keep their pixels when stretched, a clipping
// node's inverted stencil shows the scene through its hole and darkens the rest, a clipped panel cuts
// its children off at its box.
#include "TempDir.h"
#include "engine/ClippingNode.h"
#include "engine/ColorLayer.h"
#include "engine/NineSlice.h"
#include "engine/Renderer.h"
#include "engine/Services.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/ui/Panel.h"
#include <SDL.h>
#include <SDL_image.h>
#include <functional>
#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr Color4B RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255}, YELLOW{255, 255, 0, 255};
constexpr Color4B WHITE{255, 255, 255, 255}, CYAN{0, 255, 255, 255}, MAGENTA{255, 0, 255, 255};
constexpr Color4B GREY{128, 128, 128, 255}, BLACK{0, 0, 0, 255};

std::string show(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

bool near(Color4B a, Color4B b, int tol = 2) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// Writes a w × h RGBA image whose pixel (x, y) (from the top left) is `paint(x, y)`.
void writePng(const std::string& path, int w, int h, const std::function<Color4B(int, int)>& paint) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B c = paint(x, y);
            auto* p = static_cast<std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

struct UiRender : ::testing::Test {
    TempDir dir;
    std::unique_ptr<Renderer> renderer;
    ScenePtr scene = Scene::create();

    void SetUp() override {
        services().files.setSearchPaths({dir.path, TEST_DATA_DIR "/"});
        TextureCache::instance().removeAllTextures();
        SpriteFrameCache::instance().removeAllSpriteFrames();
        renderer = Renderer::createHeadless(640, 960);
        ASSERT_TRUE(renderer);
    }
    SurfacePtr render() {
        renderer->beginFrame({0, 0, 0, 255});
        scene->visit(*renderer, VisitState{});
        SurfacePtr s = renderer->readPixels();
        EXPECT_TRUE(s);
        return s;
    }
    // The pixel under a design point (one pixel per design unit, y flipped).
    static Color4B at(SDL_Surface* s, float x, float y) {
        auto* p = static_cast<std::uint8_t*>(s->pixels) + int(960 - y) * s->pitch + int(x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
};

// A 30 × 24 picture at (4, 6) of a 40 × 40 grey image, cut by the centre (10, 8, 10 × 8): corners of
// 10 × 8 red (top left), green (top right), blue (bottom left), yellow (bottom right); the top and
// bottom edges white, the side edges cyan, the centre magenta.
Color4B slicePaint(int x, int y) {
    int u = x - 4, v = y - 6;
    if (u < 0 || v < 0 || u >= 30 || v >= 24) return GREY;
    int col = u < 10 ? 0 : u < 20 ? 1 : 2;
    int row = v < 8 ? 0 : v < 16 ? 1 : 2;
    const Color4B table[3][3] = {{RED, WHITE, GREEN}, {CYAN, MAGENTA, CYAN}, {BLUE, WHITE, YELLOW}};
    return table[row][col];
}

TEST_F(UiRender, NineSliceKeepsItsCornersWhenStretched) {
    writePng(dir.file("slice.png"), 40, 40, slicePaint);
    auto n = NineSlice::create("slice.png", Rect(4, 6, 30, 24), Rect(10, 8, 10, 8));
    ASSERT_TRUE(n);
    EXPECT_EQ(n->getContentSize(), (Size{30, 24}));
    n->setPreferredSize({200, 100});
    n->setAnchorPoint({0, 0});
    n->setPosition(100, 100); // covers x 100..300, y 100..200
    scene->addChild(n);
    SurfacePtr f = render();
    struct Sample {
        float x, y;
        Color4B want;
    };
    const Sample samples[] = {
        // Each corner is exactly 10 × 8: its last pixel is the corner colour, the next one is an edge.
        {100.5f, 199.5f, RED},
        {109.5f, 192.5f, RED},
        {110.5f, 199.5f, WHITE},
        {100.5f, 191.5f, CYAN},
        {299.5f, 199.5f, GREEN},
        {290.5f, 192.5f, GREEN},
        {289.5f, 199.5f, WHITE},
        {299.5f, 191.5f, CYAN},
        {100.5f, 100.5f, BLUE},
        {109.5f, 107.5f, BLUE},
        {110.5f, 100.5f, WHITE},
        {100.5f, 108.5f, CYAN},
        {299.5f, 100.5f, YELLOW},
        {290.5f, 107.5f, YELLOW},
        {289.5f, 100.5f, WHITE},
        {299.5f, 108.5f, CYAN},
        // The edges and the centre stretch; nothing of the grey around the source rectangle shows.
        {200, 150, MAGENTA},
        {111, 150, MAGENTA},
        {200, 199.5f, WHITE},
        {200, 100.5f, WHITE},
        {100.5f, 150, CYAN},
        {299.5f, 150, CYAN},
        {99.5f, 150, BLACK},
        {300.5f, 150, BLACK},
        {200, 200.5f, BLACK},
        {200, 99.5f, BLACK},
    };
    for (const Sample& s : samples)
        EXPECT_EQ(at(f.get(), s.x, s.y), s.want) << s.x << "," << s.y << " " << show(at(f.get(), s.x, s.y));
}

TEST_F(UiRender, NineSliceFromARotatedFrameDrawsUpright) {
    // "turn.png" is packed turned; upright it is 16 × 8 with yellow top left, magenta top right, green
    // bottom left and blue bottom right quarters.
    ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("frames/rotated.plist"));
    auto n = NineSlice::createWithSpriteFrameName("turn.png", Rect(4, 2, 8, 4));
    ASSERT_TRUE(n);
    n->setPreferredSize({64, 32});
    n->setAnchorPoint({0, 0});
    n->setPosition(300, 300);
    scene->addChild(n);
    SurfacePtr f = render();
    EXPECT_EQ(at(f.get(), 301, 331), YELLOW) << show(at(f.get(), 301, 331));
    EXPECT_EQ(at(f.get(), 363, 331), MAGENTA) << show(at(f.get(), 363, 331));
    EXPECT_EQ(at(f.get(), 301, 301), GREEN) << show(at(f.get(), 301, 301));
    EXPECT_EQ(at(f.get(), 363, 301), BLUE) << show(at(f.get(), 363, 301));
    // The corners stay 4 × 2: two pixels in from the top-left corner is still yellow.
    EXPECT_EQ(at(f.get(), 303.5f, 330.5f), YELLOW);
}

TEST_F(UiRender, MissingNineSliceImageGivesNull) {
    EXPECT_EQ(NineSlice::create("nothing.png", {}, {}), nullptr);
    EXPECT_EQ(NineSlice::createWithSpriteFrameName("nothing.png", {}), nullptr);
}

// --- clipping --------------------------------------------------------------------------------------

enum class Stencil { Rectangle, HalfFaint };

struct ClipCase {
    const char* name;
    Stencil stencil;
    bool inverted;
    float threshold;
    // Expected look at the hole's left half, right half, and outside it: true = darkened.
    bool leftDark, rightDark, outsideDark;
};

void PrintTo(const ClipCase& c, std::ostream* os) {
    *os << c.name;
}

struct Clipping : UiRender, ::testing::WithParamInterface<ClipCase> {};

// The screen: red left of x 320, green right of it. Over it a full-screen black layer at alpha 110 in a
// clipping node whose stencil covers x 200..440, y 400..600 (so the hole spans both colours).
TEST_P(Clipping, StencilDecidesWhereTheDarkLayerShows) {
    const ClipCase& c = GetParam();
    scene->addChild(ColorLayer::create(RED, 320, 960));
    auto right = ColorLayer::create(GREEN, 320, 960);
    right->setPosition(320, 0);
    scene->addChild(right);

    NodePtr stencil;
    if (c.stencil == Stencil::Rectangle) {
        auto rect = ColorLayer::create({255, 255, 255, 255}, 240, 200);
        rect->setPosition(200, 400);
        stencil = rect;
    } else {
        // Its left half is faint (alpha 100), its right half opaque.
        writePng(dir.file("half.png"), 24, 20, [](int x, int) {
            return Color4B{255, 255, 255, std::uint8_t(x < 12 ? 100 : 255)};
        });
        auto pic = NineSlice::create("half.png", {}, Rect(0, 0, 24, 20));
        ASSERT_TRUE(pic);
        pic->setPreferredSize({240, 200});
        pic->setAnchorPoint({0, 0});
        pic->setPosition(200, 400);
        stencil = pic;
    }
    auto clip = ClippingNode::create(stencil);
    clip->setInverted(c.inverted);
    clip->setAlphaThreshold(c.threshold);
    clip->addChild(ColorLayer::create({0, 0, 0, 110}));
    scene->addChild(clip);
    SurfacePtr f = render();

    // Black at 110 over a full channel leaves 255 × 145 / 255.
    auto expect = [&](float x, float y, Color4B base, bool dark) {
        Color4B want =
            dark ? Color4B{std::uint8_t(base.r ? 145 : 0), std::uint8_t(base.g ? 145 : 0), 0, 255} : base;
        Color4B got = at(f.get(), x, y);
        EXPECT_TRUE(near(got, want)) << "at " << x << "," << y << " got " << show(got) << " want "
                                     << show(want);
    };
    expect(210, 500, RED, c.leftDark);
    expect(310, 590, RED, c.leftDark);
    expect(330, 410, GREEN, c.rightDark);
    expect(430, 500, GREEN, c.rightDark);
    expect(190, 500, RED, c.outsideDark);
    expect(450, 500, GREEN, c.outsideDark);
    expect(300, 620, RED, c.outsideDark);
    expect(400, 380, GREEN, c.outsideDark);
    expect(5, 5, RED, c.outsideDark);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Clipping,
    ::testing::Values(ClipCase{"invertedHole", Stencil::Rectangle, true, 1, false, false, true},
                      ClipCase{"plainClip", Stencil::Rectangle, false, 1, true, true, false},
                      ClipCase{"faintCountsAtOne", Stencil::HalfFaint, true, 1, false, false, true},
                      ClipCase{"faintBelowThreshold", Stencil::HalfFaint, true, 0.5f, true, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiRender, ClippingLeavesLaterDrawsAndTheTargetAsTheyWere) {
    auto stencil = ColorLayer::create(WHITE, 100, 100);
    auto clip = ClippingNode::create(stencil);
    clip->setInverted(true);
    clip->addChild(ColorLayer::create({0, 0, 0, 110}));
    scene->addChild(clip);
    auto after = ColorLayer::create(BLUE, 50, 50); // drawn after the clipping node, over the hole
    after->setPosition(10, 10);
    scene->addChild(after);
    SurfacePtr f = render();
    EXPECT_EQ(at(f.get(), 30, 30), BLUE);
    EXPECT_EQ(at(f.get(), 80, 80), BLACK);
    EXPECT_EQ(SDL_GetRenderTarget(renderer->sdlRenderer()), nullptr);
}

TEST_F(UiRender, ClippedPanelCutsItsChildrenAtItsBox) {
    auto panel = ui::Panel::create();
    panel->setContentSize({100, 100});
    panel->setPosition(200, 200);
    panel->setClippingEnabled(true);
    auto big = ColorLayer::create(RED, 300, 300);
    big->setPosition(-100, -100);
    panel->addChild(big);
    scene->addChild(panel);
    auto after = ColorLayer::create(GREEN, 20, 20); // outside the panel, drawn after it: not clipped
    after->setPosition(400, 400);
    scene->addChild(after);
    SurfacePtr f = render();
    EXPECT_EQ(at(f.get(), 250, 250), RED);
    EXPECT_EQ(at(f.get(), 200.5f, 299.5f), RED);
    EXPECT_EQ(at(f.get(), 199.5f, 250), BLACK);
    EXPECT_EQ(at(f.get(), 250, 300.5f), BLACK);
    EXPECT_EQ(at(f.get(), 410, 410), GREEN);
}

} // namespace
