// Headless drawing: sprites land on the expected pixels with their transform, frame rotation, trim,
// flips, tint, opacity and blend mode; the renderer's design space; next-frame asynchronous loads.
#include "engine/ColorLayer.h"
#include "engine/Renderer.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include <SDL.h>
#include <SDL_image.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr Color4B CLEAR{0, 0, 200, 255};
constexpr Color4B RED{255, 0, 0, 255}, GREEN{0, 255, 0, 255}, BLUE{0, 0, 255, 255};
constexpr Color4B YELLOW{255, 255, 0, 255}, MAGENTA{255, 0, 255, 255}, WHITE{255, 255, 255, 255};

Color4B pixelAt(SDL_Surface* s, int x, int y) {
    auto* row = static_cast<std::uint8_t*>(s->pixels) + std::ptrdiff_t(y) * s->pitch;
    std::uint8_t* p = row + std::ptrdiff_t(x) * 4; // RGBA32: bytes in R, G, B, A order
    return {p[0], p[1], p[2], p[3]};
}

std::string show(Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

bool near(Color4B a, Color4B b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        services().files.setSearchPaths({TEST_DATA_DIR "/"});
        SpriteFrameCache::instance().removeAllSpriteFrames();
        TextureCache::instance().removeAllTextures();
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("frames/good.plist"));
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("frames/rotated.plist"));
        renderer = Renderer::createHeadless(640, 960);
        ASSERT_TRUE(renderer);
    }

    // Draws the tree and returns the frame.
    SurfacePtr render(Node& root) {
        renderer->beginFrame(clear);
        root.visit(*renderer, VisitState{});
        renderer->present();
        SurfacePtr s = renderer->readPixels();
        EXPECT_TRUE(s);
        return s;
    }
    // The pixel under a design point (headless 640 × 960: one pixel per design unit, y flipped).
    Color4B at(SDL_Surface* s, float x, float y) { return pixelAt(s, int(x), int(960 - y)); }

    std::unique_ptr<Renderer> renderer;
    Color4B clear = CLEAR;
};

TEST_F(RenderTest, ScaledSpriteCoversItsScaledBoxAroundItsAnchor) {
    auto root = Node::create();
    auto s = Sprite::createWithSpriteFrameName("red.png");
    ASSERT_TRUE(s);
    s->setPosition(100, 200);
    s->setScale(2);
    root->addChild(s);
    SurfacePtr f = render(*root);
    // 16 px scaled by 2 around the centre: x and y 84..116.
    EXPECT_EQ(at(f.get(), 100, 200), RED);
    EXPECT_EQ(at(f.get(), 85, 185), RED);
    EXPECT_EQ(at(f.get(), 114.5f, 215), RED);
    EXPECT_EQ(at(f.get(), 82, 200), CLEAR);
    EXPECT_EQ(at(f.get(), 100, 218), CLEAR);
    EXPECT_EQ(at(f.get(), 118, 200), CLEAR);
}

// Headless frames smooth a scaled picture as the window does: a red and a blue pixel side by side,
// scaled 32 times, pass through purples between the two, and each end keeps its own colour.
TEST_F(RenderTest, ScaledPicturesAreSmoothedAsInTheWindow) {
    SDL_Surface* pic = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<std::uint8_t*>(pic->pixels);
    const std::uint8_t bytes[8] = {255, 0, 0, 255, 0, 0, 255, 255};
    std::copy(bytes, bytes + 8, px);
    auto texture = Texture::createFromSurface(pic);
    ASSERT_TRUE(texture);
    auto root = Node::create();
    auto s = Sprite::createWithSpriteFrame(SpriteFrame::createWithTexture(texture));
    ASSERT_TRUE(s);
    s->setAnchorPoint({0, 0});
    s->setPosition(100, 300);
    s->setScale(32);
    root->addChild(s);
    SurfacePtr f = render(*root);
    EXPECT_EQ(at(f.get(), 101, 316), RED);
    EXPECT_EQ(at(f.get(), 163, 316), BLUE);
    int between = 0;
    for (int x = 101; x < 164; ++x) {
        const Color4B c = at(f.get(), float(x), 316);
        between += c.r > 0 && c.b > 0;
    }
    EXPECT_GT(between, 16) << "a nearest-pixel copy has no pixel of both colours";
}

// The rotated frame's upright picture is 16 × 8: green bottom-left, yellow top-left, blue bottom-right,
// magenta top-right. Samples are offsets from the sprite's centre.
struct OrientationCase {
    const char* name;
    float rotation;
    bool flipX, flipY;
    Vec2 green, yellow, blue, magenta;
};

// Keeps test names readable.
void PrintTo(const OrientationCase& c, std::ostream* os) {
    *os << c.name;
}

class OrientationTest : public RenderTest, public ::testing::WithParamInterface<OrientationCase> {};

TEST_P(OrientationTest, RotatedFrameDrawsUprightThenNodeRotationAndFlipsApply) {
    const OrientationCase& c = GetParam();
    auto root = Node::create();
    auto s = Sprite::createWithSpriteFrameName("turn.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), (Size{16, 8}));
    s->setPosition(300, 300);
    s->setRotation(c.rotation);
    s->setFlippedX(c.flipX);
    s->setFlippedY(c.flipY);
    root->addChild(s);
    SurfacePtr f = render(*root);
    auto sample = [&](Vec2 d) { return at(f.get(), 300 + d.x, 300 + d.y); };
    EXPECT_EQ(sample(c.green), GREEN) << show(sample(c.green));
    EXPECT_EQ(sample(c.yellow), YELLOW) << show(sample(c.yellow));
    EXPECT_EQ(sample(c.blue), BLUE) << show(sample(c.blue));
    EXPECT_EQ(sample(c.magenta), MAGENTA) << show(sample(c.magenta));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrientationTest,
    ::testing::Values(OrientationCase{"upright", 0, false, false, {-4, -2}, {-4, 2}, {4, -2}, {4, 2}},
                      // Clockwise: the picture's left edge turns to face up.
                      OrientationCase{"cw90", 90, false, false, {-2, 4}, {2, 4}, {-2, -4}, {2, -4}},
                      OrientationCase{"flipX", 0, true, false, {4, -2}, {4, 2}, {-4, -2}, {-4, 2}},
                      OrientationCase{"flipY", 0, false, true, {-4, 2}, {-4, -2}, {4, 2}, {4, -2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, UnrotatedPictureTurnedAQuarterByItsNode) {
    // The atlas block x 16..24, y 0..16 as an upright 8 × 16 picture: green top-left, yellow top-right,
    // blue bottom-left, magenta bottom-right.
    auto frame =
        SpriteFrame::create(TextureCache::instance().addImage("frames/atlas.png"), Rect(16, 0, 8, 16));
    auto root = Node::create();
    auto s = Sprite::createWithSpriteFrame(frame);
    s->setPosition(300, 300);
    s->setRotation(90);
    root->addChild(s);
    SurfacePtr f = render(*root);
    auto sample = [&](float dx, float dy) { return at(f.get(), 300 + dx, 300 + dy); };
    // Clockwise a quarter: local (x, y) lands at (y, -x).
    EXPECT_EQ(sample(4, 2), GREEN) << show(sample(4, 2));       // local (-2, 4)
    EXPECT_EQ(sample(4, -2), YELLOW) << show(sample(4, -2));    // local (2, 4)
    EXPECT_EQ(sample(-4, 2), BLUE) << show(sample(-4, 2));      // local (-2, -4)
    EXPECT_EQ(sample(-4, -2), MAGENTA) << show(sample(-4, -2)); // local (2, -4)
}

TEST_F(RenderTest, PictureTurnedAtAnyAngleKeepsEveryQuarterInPlace) {
    // The same four-colour 8 x 16 picture; each colour is sampled at the centre of its quarter, and the
    // whole picture must cover its area (a quarter drawn twice or left out shows in both).
    auto frame =
        SpriteFrame::create(TextureCache::instance().addImage("frames/atlas.png"), Rect(16, 0, 8, 16));
    struct Quarter {
        float x, y;
    };
    const Quarter quarters[] = {{-2, 4}, {2, 4}, {-2, -4}, {2, -4}};
    const Color4B colours[] = {GREEN, YELLOW, BLUE, MAGENTA};
    struct Place {
        float x, y, scale;
    };
    for (Place at0 : {Place{300, 300, 4}, Place{120, 200, 1}, Place{120.5f, 200.25f, 3}, Place{77, 431, 2}}) {
        for (float angle : {30.f, 45.f, 135.f, 225.f, 300.f, 315.f}) {
            auto root = Node::create();
            auto s = Sprite::createWithSpriteFrame(frame);
            s->setPosition(at0.x, at0.y);
            s->setScale(at0.scale);
            s->setRotation(angle);
            root->addChild(s);
            SurfacePtr f = render(*root);
            const float r = angle * 3.14159265f / 180, c = std::cos(r), n = std::sin(r);
            int counts[4] = {};
            for (int y = 0; y < f->h; ++y)
                for (int x = 0; x < f->w; ++x)
                    for (int i = 0; i < 4; ++i)
                        if (pixelAt(f.get(), x, y) == colours[i]) ++counts[i];
            const float quarterArea = 4 * 8 * at0.scale * at0.scale;
            for (int i = 0; i < 4; ++i) {
                // Clockwise by `angle`: local (x, y) lands at (x cos + y sin, -x sin + y cos).
                float lx = quarters[i].x * at0.scale, ly = quarters[i].y * at0.scale;
                Color4B got = at(f.get(), at0.x + lx * c + ly * n, at0.y - lx * n + ly * c);
                EXPECT_EQ(got, colours[i])
                    << "angle " << angle << " at " << at0.x << " quarter " << i << " " << show(got);
                EXPECT_NEAR(counts[i], quarterArea, quarterArea * 0.35f + 6)
                    << "angle " << angle << " at " << at0.x << " quarter " << i;
            }
        }
    }
}

TEST_F(RenderTest, SquareTurnedAnEighthIsDrawnWhole) {
    // A square at 45°: lines from its centre to its corners are axis-aligned, the case the software
    // renderer's rectangle shortcut gets wrong when the quad is cut into a fan.
    for (float scale : {1.f, 3.f}) {
        auto root = Node::create();
        auto s = Sprite::createWithSpriteFrameName("red.png");
        ASSERT_TRUE(s);
        s->setPosition(120, 200);
        s->setScale(scale);
        s->setRotation(45);
        root->addChild(s);
        SurfacePtr f = render(*root);
        int red = 0, other = 0;
        for (int y = 0; y < f->h; ++y)
            for (int x = 0; x < f->w; ++x) {
                Color4B p = pixelAt(f.get(), x, y);
                if (p == RED)
                    ++red;
                else if (!(p == CLEAR))
                    ++other;
            }
        const float area = 16 * 16 * scale * scale;
        EXPECT_NEAR(red, area, area * 0.1f + 8) << "scale " << scale;
        EXPECT_LE(other, int(area * 0.1f) + 8) << "scale " << scale; // nothing from elsewhere in the atlas
    }
}

TEST_F(RenderTest, TrimmedFrameSitsWhereItWasCutFromAndFlipsWithinTheBox) {
    // trim.png: 8 × 8 cut from a 16 × 16 picture, 2 px from its left and 1 px from its top.
    auto root = Node::create();
    auto s = Sprite::createWithSpriteFrameName("trim.png");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), (Size{16, 16}));
    s->setPosition(100, 100); // box 92..108 on both axes
    root->addChild(s);
    auto mirrored = Sprite::createWithSpriteFrameName("trim.png");
    mirrored->setPosition(300, 100);
    mirrored->setFlippedX(true);
    root->addChild(mirrored);
    SurfacePtr f = render(*root);
    // Picture x 2..10, y (from the bottom) 7..15 → design x 94..102, y 99..107.
    EXPECT_EQ(at(f.get(), 95, 100), WHITE);
    EXPECT_EQ(at(f.get(), 101, 106), WHITE);
    EXPECT_EQ(at(f.get(), 93, 103), CLEAR);
    EXPECT_EQ(at(f.get(), 104, 103), CLEAR);
    EXPECT_EQ(at(f.get(), 98, 97.5f), CLEAR);
    // Mirrored: picture x 6..14 → design x 298..306.
    EXPECT_EQ(at(f.get(), 305, 103), WHITE);
    EXPECT_EQ(at(f.get(), 296, 103), CLEAR);
}

TEST_F(RenderTest, TintAndOpacityCascadeFromTheParent) {
    auto root = Node::create();
    auto parent = Node::create();
    parent->setColor({255, 0, 255});
    parent->setOpacity(128);
    auto s = Sprite::createWithSpriteFrameName("grey.png"); // (100, 100, 100)
    s->setPosition(50, 50);
    parent->addChild(s);
    root->addChild(parent);
    SurfacePtr f = render(*root);
    // Tinted to (100, 0, 100), half over the clear (0, 0, 200).
    Color4B c = at(f.get(), 50, 50);
    EXPECT_TRUE(near(c, {50, 0, 150, 255}, 2)) << show(c);
}

struct BlendCase {
    const char* name;
    BlendMode blend;
    Color4B expected; // grey (100) over (50, 50, 50)
};

// Keeps test names readable.
void PrintTo(const BlendCase& c, std::ostream* os) {
    *os << c.name;
}

class BlendTest : public RenderTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(BlendTest, GreyOverGrey) {
    clear = {50, 50, 50, 255};
    auto root = Node::create();
    auto s = Sprite::createWithSpriteFrameName("grey.png");
    s->setPosition(50, 50);
    s->setBlendMode(GetParam().blend);
    root->addChild(s);
    SurfacePtr f = render(*root);
    EXPECT_EQ(at(f.get(), 50, 50), GetParam().expected) << show(at(f.get(), 50, 50));
    EXPECT_EQ(at(f.get(), 60, 50), clear);
}

INSTANTIATE_TEST_SUITE_P(Modes, BlendTest,
                         ::testing::Values(BlendCase{"normal", BlendMode::Normal, {100, 100, 100, 255}},
                                           BlendCase{"additive", BlendMode::Additive, {150, 150, 150, 255}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, ColorLayerFillsItsRectangleAndKeepsItsFadeToItself) {
    auto root = Node::create();
    auto layer = ColorLayer::create({0, 255, 0, 128}, 100, 50);
    layer->setPosition(10, 20);
    auto child = Sprite::createWithSpriteFrameName("red.png");
    child->setPosition(200, 25); // layer space: design (210, 45), outside the fill
    layer->addChild(child);
    root->addChild(layer);
    SurfacePtr f = render(*root);
    EXPECT_TRUE(near(at(f.get(), 60, 45), {0, 128, 100, 255}, 2)) << show(at(f.get(), 60, 45));
    EXPECT_EQ(at(f.get(), 8, 45), CLEAR);
    EXPECT_EQ(at(f.get(), 60, 72), CLEAR);
    EXPECT_EQ(at(f.get(), 210, 45), RED);
}

TEST_F(RenderTest, SavedPngHoldsTheFrame) {
    auto root = Node::create();
    auto s = Sprite::createWithSpriteFrameName("red.png");
    s->setPosition(100, 200);
    root->addChild(s);
    renderer->beginFrame(clear);
    root->visit(*renderer, VisitState{});
    auto path = (std::filesystem::temp_directory_path() / "render_test_frame.png").string();
    std::string error;
    ASSERT_TRUE(renderer->savePng(path, &error)) << error;
    SurfacePtr file(IMG_Load(path.c_str()));
    ASSERT_TRUE(file);
    SurfacePtr loaded(SDL_ConvertSurfaceFormat(file.get(), SDL_PIXELFORMAT_RGBA32, 0));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->w, 640);
    EXPECT_EQ(pixelAt(loaded.get(), 100, 760), RED);
    EXPECT_EQ(pixelAt(loaded.get(), 10, 10), CLEAR);
    std::filesystem::remove(path);

    EXPECT_FALSE(renderer->savePng("/nonexistent-dir/x.png", &error));
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos) << error;
}

TEST(RendererDesignSpace, WidthIs640AndHeightFollowsTheAspect) {
    struct Case {
        int w, h;
        float designH;
    };
    for (Case c : {Case{640, 960, 960}, Case{320, 480, 960}, Case{720, 1280, 640.f * 16 / 9}}) {
        auto r = Renderer::createHeadless(c.w, c.h);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->designSize().width, 640);
        EXPECT_FLOAT_EQ(r->designSize().height, c.designH) << c.w << "x" << c.h;
        // Pixel (0, 0) is the design screen's top-left corner; the centre maps to the centre.
        Vec2 topLeft = r->windowToDesign(0, 0);
        EXPECT_FLOAT_EQ(topLeft.x, 0);
        EXPECT_FLOAT_EQ(topLeft.y, c.designH);
        Vec2 mid = r->windowToDesign(c.w / 2, c.h / 2);
        EXPECT_FLOAT_EQ(mid.x, 320);
        EXPECT_NEAR(mid.y, c.designH / 2, 0.01);
    }
}

// A window resized to another shape shows the design area scaled to fit and centred between black bars,
// on the screen and in its screenshots, and mouse positions map back through the bars.
TEST(RendererDesignSpace, AResizedWindowIsLetterboxedAndMouseMapsBack) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* w = SDL_CreateWindow("t", 0, 0, 320, 480, SDL_WINDOW_RESIZABLE);
    ASSERT_TRUE(w) << SDL_GetError();
    struct Case {
        int w, h;
        SDL_Rect area; // where the design area lands
    };
    // Twice as wide: scale 0.5, bars of 160 px left and right; twice as tall: bars of 240 px above and
    // below; a third larger: scale 1.5 between bars of 40 px.
    for (const Case c : {Case{640, 480, {160, 0, 320, 480}}, Case{320, 960, {0, 240, 320, 480}},
                         Case{640, 960, {0, 0, 640, 960}}, Case{560, 720, {40, 0, 480, 720}}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        SDL_SetWindowSize(w, 320, 480);
        auto r = Renderer::createForWindow(w);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->designSize(), (Size{640, 960}));
        SDL_SetWindowSize(w, c.w, c.h);
        SDL_PumpEvents();
        r->beginFrame({0, 0, 200, 255});
        SurfacePtr f = r->readPixels();
        ASSERT_TRUE(f);
        if (f->w != c.w) GTEST_SKIP() << "this video driver does not resize its window surface";
        const SDL_Rect a = c.area;
        for (auto [x, y] : {std::pair{a.x - 1, a.y + a.h / 2}, std::pair{a.x + a.w, a.y + a.h / 2},
                            std::pair{a.x + a.w / 2, a.y - 1}, std::pair{a.x + a.w / 2, a.y + a.h}})
            if (x >= 0 && y >= 0 && x < c.w && y < c.h) {
                EXPECT_EQ(pixelAt(f.get(), x, y), (Color4B{0, 0, 0, 255})) << x << "," << y;
            }
        for (auto [x, y] : {std::pair{a.x, a.y}, std::pair{a.x + a.w - 1, a.y + a.h - 1}})
            EXPECT_EQ(pixelAt(f.get(), x, y), (Color4B{0, 0, 200, 255})) << x << "," << y;
        Vec2 bl = r->windowToDesign(a.x, a.y + a.h);
        EXPECT_NEAR(bl.x, 0, 1e-3);
        EXPECT_NEAR(bl.y, 0, 1e-3);
        Vec2 tr = r->windowToDesign(a.x + a.w, a.y);
        EXPECT_NEAR(tr.x, 640, 1e-3);
        EXPECT_NEAR(tr.y, 960, 1e-3);
        // In a bar: outside the design area.
        Vec2 bar = r->windowToDesign(a.x / 2, a.y / 2);
        if (a.x > 0) {
            EXPECT_LT(bar.x, 0);
        }
        if (a.y > 0) {
            EXPECT_GT(bar.y, 960);
        }
    }
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Vsync is kept only where presenting waits for the display; where SDL would fake it by sleeping in each
// present (its software renderer, a GL context that took no swap interval, as Mesa's software GL under X),
// the frame pacer alone keeps the time.
TEST(RendererVsync, KeptOnlyWhereTheDisplayWaits) {
    struct Case {
        const char* name;
        int swapInterval;
        bool waits;
    };
    for (const Case c : {Case{"opengl", 1, true}, Case{"opengl", 0, false}, Case{"opengles2", -1, true},
                         Case{"opengles2", 0, false}, Case{"software", 0, false}, Case{"software", 1, false},
                         Case{"direct3d11", 0, true}, Case{"metal", 0, true}, Case{nullptr, 0, false}})
        EXPECT_EQ(Renderer::vsyncWaitsForDisplay(c.name, c.swapInterval), c.waits)
            << (c.name ? c.name : "null") << " " << c.swapInterval;

    // The renderer this video driver gives a window, when the user names SDL's software one (else it
    // would be drawn in memory, never through SDL's present), claims vsync only where that holds.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* w = SDL_CreateWindow("t", 0, 0, 320, 480, 0);
    ASSERT_TRUE(w) << SDL_GetError();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    {
        auto r = Renderer::createForWindow(w);
        ASSERT_TRUE(r);
        EXPECT_FALSE(r->drawsInMemory());
        SDL_RendererInfo info{};
        SDL_GetRendererInfo(r->sdlRenderer(), &info);
        EXPECT_STREQ(info.name, "software");
        const bool vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        if (vsync) {
            EXPECT_TRUE(Renderer::vsyncWaitsForDisplay(info.name, SDL_GL_GetSwapInterval())) << info.name;
        }
    }
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A window is drawn in memory where SDL's GL renderer would run on a software rasteriser, or where no
// accelerated renderer exists; a graphics card's GL, Direct3D and Metal, and a renderer the user named,
// are SDL's.
TEST(RendererWindowPath, InMemoryOnlyWhereGlIsSoftwareAndNoDriverWasNamed) {
    struct Case {
        const char* asked;
        const char* name;
        const char* gl;
        bool inMemory;
    };
    const Case cases[] = {
        {nullptr, "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {nullptr, "opengles2", "llvmpipe (LLVM 15.0.6, 128 bits)", true},
        {nullptr, "opengl", "softpipe", true},
        {nullptr, "opengl", "Software Rasterizer", true},
        {nullptr, "opengl", "zink Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits) (MESA_LLVMPIPE))", true},
        {nullptr, "opengl", "GDI Generic", true},
        {nullptr, "opengl", "Apple Software Renderer", true},
        // Mesa on real hardware names LLVM too, but not its software rasteriser.
        {nullptr, "opengl", "AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-13-amd64)", false},
        {nullptr, "opengl", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {nullptr, "opengl", "NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {nullptr, "opengl", nullptr, false}, // GL that could not be asked
        {nullptr, "direct3d11", nullptr, false},
        {nullptr, "metal", nullptr, false},
        {nullptr, nullptr, nullptr, true}, // no accelerated renderer at all
        {"", "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", true}, // an empty hint names nothing
        {"opengl", "opengl", "llvmpipe (LLVM 15.0.6, 256 bits)", false},
        {"software", nullptr, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Renderer::drawsWindowInMemory(c.asked, c.name, c.gl), c.inMemory)
            << (c.asked ? c.asked : "-") << " / " << (c.name ? c.name : "-") << " / " << (c.gl ? c.gl : "-");
}

TEST(TextureCacheAsync, CallbacksRunAtTheNextPollInRequestOrder) {
    services().files.setSearchPaths({TEST_DATA_DIR "/"});
    auto& cache = TextureCache::instance();
    cache.removeAllTextures();
    std::vector<std::string> order;
    std::vector<TexturePtr> got;
    auto record = [&](const std::string& tag) {
        return [&, tag](const TexturePtr& t) {
            order.push_back(tag);
            got.push_back(t);
        };
    };
    testing::internal::CaptureStdout();
    cache.addImageAsync("frames/atlas.png", record("atlas"));
    cache.addImageAsync("fonts/small.png", [&](const TexturePtr& t) {
        record("small")(t);
        // Asked for from inside a callback: reported one poll later.
        cache.addImageAsync("frames/other.png", record("other"));
    });
    cache.addImageAsync("frames/missing.png", record("missing"));
    cache.addImageAsync("frames/atlas.png", record("atlas again"));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("frames/missing.png"), std::string::npos) << out;
    EXPECT_TRUE(order.empty());

    cache.poll();
    ASSERT_EQ(order, (std::vector<std::string>{"atlas", "small", "missing", "atlas again"}));
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0]->width(), 48);
    ASSERT_TRUE(got[1]);
    EXPECT_EQ(got[1]->width(), 16);
    EXPECT_FALSE(got[2]);
    EXPECT_EQ(got[3], got[0]); // one texture per file
    EXPECT_EQ(cache.getTextureForKey("frames/atlas.png"), got[0]);

    cache.poll();
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[4], "other");
    ASSERT_TRUE(got[4]);
    cache.poll();
    EXPECT_EQ(order.size(), 5u);
}

TEST(TextureCacheReload, SpritesHoldingTheTextureSeeTheNewPixels) {
    auto dir = std::filesystem::temp_directory_path() / "render_test_reload";
    std::filesystem::create_directories(dir);
    auto file = (dir / "pic.png").string();
    std::filesystem::copy_file(TEST_DATA_DIR "/fonts/small.png", file,
                               std::filesystem::copy_options::overwrite_existing);
    auto& cache = TextureCache::instance();
    auto s = Sprite::create(file);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), (Size{16, 16}));
    std::filesystem::copy_file(TEST_DATA_DIR "/frames/other.png", file,
                               std::filesystem::copy_options::overwrite_existing);
    ASSERT_TRUE(cache.reloadTexture(file));
    EXPECT_EQ(s->getTexture()->width(), 48);
    EXPECT_EQ(cache.getTextureForKey(file), s->getTexture());
    std::filesystem::remove_all(dir);

    testing::internal::CaptureStdout();
    EXPECT_FALSE(Sprite::create("no/such/picture.png"));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("no/such/picture.png"), std::string::npos) << out;
}

} // namespace

// Pixels changed in place and handed back as the texture's own surface keep the texture whole.
TEST(Texture, ReplacePixelsWithItsOwnSurfaceKeepsThem) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(s);
    TexturePtr t = Texture::createFromSurface(s, "own");
    ASSERT_TRUE(t);
    ++s->refcount; // the test's own hold, so that a wrong release shows in the count, not as a crash
    auto* p = static_cast<std::uint8_t*>(t->surface()->pixels);
    p[0] = 255, p[1] = 0, p[2] = 0, p[3] = 255;
    ASSERT_TRUE(t->replacePixels(t->surface()));
    ASSERT_EQ(t->surface(), s);
    EXPECT_EQ(s->refcount, 2) << "the texture let go of the pixels it keeps";
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(t->height(), 2);
    EXPECT_EQ(show(pixelAt(t->surface(), 0, 0)), show(RED));
    SDL_FreeSurface(s);

    // A new surface still replaces the old one.
    SDL_Surface* other = SDL_CreateRGBSurfaceWithFormat(0, 3, 5, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_TRUE(t->replacePixels(other));
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 5);
}
