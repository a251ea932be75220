// Particle systems: a particle file's fields, the emitted count frame by frame, the end of the duration
// and self-removal, determinism from the seed (and the game's numbers left alone), blending, where
// particles stay when the system or its parent moves, and refused files.
#include "TempDir.h"
#include "engine/ParticleSystem.h"
#include "engine/Renderer.h"
#include "engine/Scheduler.h"
#include "engine/Services.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include <SDL.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>

using namespace engine;

namespace {

// Runs particle systems in a small live scene and compares live counts and pixels with values
// worked out by hand. The fixture loads a sprite sheet, hangs systems under an entered root,
// advances them with scheduler ticks and draws them into a 640 × 960 headless frame. Several tests
// build a particle file from a map of keys, change a key or two and write it to a temporary
// directory, where it is loaded by name. The sheet has to be loaded before a system is created,
// because a texture name must match a loaded frame or an image. The expected counts assume 60
// ticks a second.
constexpr Color4B CLEAR{0, 0, 200, 255};

// A particle file from key → (type, value) pairs.
std::string particleFile(const std::map<std::string, std::pair<std::string, std::string>>& keys) {
    // Keys and values go in without XML escaping, so one holding & or < would break the file. The
    // map is sorted, so equal maps give equal text.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [k, tv] : keys)
        xml += "<key>" + k + "</key><" + tv.first + ">" + tv.second + "</" + tv.first + ">\n";
    return xml + "</dict>\n</plist>\n";
}

// Particles that stand still for two seconds, one born each frame: 20 × 20 of the red frame, opaque.
std::map<std::string, std::pair<std::string, std::string>> stillKeys() {
    // 120 particles over a life of 2 seconds is 60 a second, so one step() leaves exactly one
    // alive. A duration of -1 sets no end to emission.
    return {{"maxParticles", {"integer", "120"}},        {"duration", {"real", "-1"}},
            {"particleLifespan", {"real", "2"}},         {"startParticleSize", {"real", "20"}},
            {"textureFileName", {"string", "red.png"}},  {"blendFuncSource", {"integer", "1"}},
            {"blendFuncDestination", {"integer", "771"}}};
}

// The services and both caches are shared by the whole process, so SetUp brings them to a known
// state for each test instead of relying on what ran before.
class ParticleTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Files a test writes and the shared test data are both found by bare relative names.
        services().files.setSearchPaths({dir.path, TEST_DATA_DIR "/"});
        // Frames and pictures left by an earlier test, such as the tip_spark.png added below,
        // could otherwise satisfy a name that should be missing.
        SpriteFrameCache::instance().removeAllSpriteFrames();
        TextureCache::instance().removeAllTextures();
        ASSERT_TRUE(SpriteFrameCache::instance().addSpriteFramesWithFile("frames/good.plist"));
        // Nothing else enters this root, so the test does it before any system is added.
        root->onEnter();
    }
    void TearDown() override {
        root->removeAllChildren();
        // Comes after the removal, so nodes just removed are let go here and don't linger into the
        // next test.
        Node::releaseRemovedNodes();
    }
    // A null parent means root. ASSERT_ macros can't be used in a function that returns a value,
    // so a failed load is only recorded and null comes back; a caller that goes on to use the
    // pointer needs its own check.
    ParticleSystemPtr add(const std::string& path, Node* parent = nullptr) {
        ParticleSystemPtr p = ParticleSystem::create(path);
        EXPECT_TRUE(p) << path;
        if (p) (parent ? parent : root.get())->addChild(p);
        return p;
    }
    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            scheduler.tick({root.get()});
            // Released after each tick, as a system may remove itself during it. A test that still
            // holds its pointer can go on asking for the parent and the count.
            Node::releaseRemovedNodes();
        }
    }
    // Draws without advancing time, so a node moved after the last step shows its particles
    // exactly as that step left them.
    SurfacePtr render() {
        // Made on first use, so tests that look only at counts never create a renderer.
        if (!renderer) renderer = Renderer::createHeadless(640, 960);
        renderer->beginFrame(CLEAR);
        root->visit(*renderer, VisitState{});
        SurfacePtr s = renderer->readPixels();
        EXPECT_TRUE(s);
        return s;
    }
    // Takes design coordinates with y upwards, while surface rows run downwards: y 489 is row 960
    // - 489 = 471. Fractions are cut off. x must lie in 0..639 and y in 1..960, since y 0 would be
    // the row past the last.
    static Color4B at(SDL_Surface* s, float x, float y) {
        auto* p = static_cast<std::uint8_t*>(s->pixels) + std::ptrdiff_t(960 - int(y)) * s->pitch +
                  std::ptrdiff_t(x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    TempDir dir;
    NodePtr root = Node::create();
    Scheduler scheduler;
    std::unique_ptr<Renderer> renderer;
};

TEST_F(ParticleTest, AFileLoadsWithItsFields) {
    ParticleSystemPtr p = ParticleSystem::create("particles/spark.plist");
    ASSERT_TRUE(p);
    const ParticleConfig& c = p->getConfig();
    EXPECT_EQ(c.maxParticles, 30);
    EXPECT_FLOAT_EQ(c.duration, 0.5f);
    EXPECT_EQ(c.emitterType, ParticleConfig::Emitter::Gravity);
    EXPECT_FLOAT_EQ(c.angle, 90);
    EXPECT_FLOAT_EQ(c.angleVariance, 10);
    EXPECT_FLOAT_EQ(c.speed, 100);
    EXPECT_FLOAT_EQ(c.speedVariance, 20);
    EXPECT_EQ(c.gravity, (Vec2{0, -50}));
    EXPECT_FLOAT_EQ(c.radialAcceleration, -20);
    EXPECT_FLOAT_EQ(c.tangentialAcceleration, 15);
    EXPECT_FLOAT_EQ(c.particleLifespan, 1);
    EXPECT_FLOAT_EQ(c.particleLifespanVariance, 0.25f);
    EXPECT_FLOAT_EQ(c.startParticleSize, 12);
    EXPECT_FLOAT_EQ(c.finishParticleSize, 4);
    EXPECT_FLOAT_EQ(c.startColor.g, 0.8f);
    EXPECT_FLOAT_EQ(c.startColorVariance.b, 0.1f);
    EXPECT_FLOAT_EQ(c.finishColor.b, 0.2f);
    EXPECT_FLOAT_EQ(c.finishColor.a, 0);
    EXPECT_FLOAT_EQ(c.rotationEnd, 180);
    EXPECT_FLOAT_EQ(c.rotationStartVariance, 30);
    EXPECT_EQ(c.sourcePositionVariance, (Vec2{8, 2}));
    EXPECT_EQ(c.textureFileName, "red.png");
    EXPECT_EQ(c.blendMode(), BlendMode::Additive);
    // 30 particles over a mean life of 1 second; the life's variance of 0.25 doesn't enter the
    // rate.
    EXPECT_FLOAT_EQ(c.emissionRate(), 30);
    // Active from creation, before it has a parent or has had a tick.
    EXPECT_TRUE(p->isActive());
}

TEST_F(ParticleTest, EmitsTheDueCountForItsDurationThenRemovesItselfWhenEmpty) {
    ParticleSystemPtr p = add("particles/spark.plist");
    ASSERT_TRUE(p);
    p->setAutoRemoveOnFinish(true);
    // 30 a second is one every other frame; nothing dies before 45 frames.
    for (int n = 1; n <= 30; ++n) {
        step();
        // Integer division: no particle on frame 1, one on frame 2, 15 on frame 30. The duration
        // of 0.5 s is 30 frames, and the last frame still emits its particle although the system
        // is inactive after it.
        ASSERT_EQ(p->getParticleCount(), n / 2) << "frame " << n;
        ASSERT_EQ(p->isActive(), n < 30) << "frame " << n;
    }
    // The first particle is born on frame 2 and so can't die before frame 47, which makes frame 46
    // the last on which all 15 are sure to live.
    step(16);
    EXPECT_EQ(p->getParticleCount(), 15); // frame 46: the first-born lives at least 45 frames
    // Lives are 45..75 frames and the last was born on frame 30.
    int removedOn = 0;
    // The limit of 110 only ends the loop if removal never comes; removedOn then stays 0 and fails
    // the lower bound.
    for (int n = 47; n <= 110 && !removedOn; ++n) {
        step();
        if (!p->getParent()) removedOn = n;
    }
    EXPECT_GE(removedOn, 77);
    // The last particle is born on frame 30 and lives at most 75 frames: 30 + 75 = 105.
    EXPECT_LE(removedOn, 105);
    EXPECT_EQ(p->getParticleCount(), 0);
}

TEST_F(ParticleTest, TheSameSeedGivesTheSameRunAndTheGamesNumbersAreUntouched) {
    // Each run uses a new system at the same place; without a seed it keeps the one it was created
    // with.
    auto run = [&](std::optional<std::uint64_t> seed) {
        ParticleSystemPtr p = add("particles/spark.plist");
        p->setPosition(320, 480);
        if (seed) p->setRandomSeed(*seed);
        std::vector<int> counts;
        SurfacePtr picture;
        for (int n = 1; n <= 100; ++n) {
            step();
            counts.push_back(p->getParticleCount());
            // By frame 20 ten particles are born and none has died, so the counts can't yet differ
            // between seeds. The picture compares their places and looks, the later counts their
            // lives.
            if (n == 20) picture = render();
        }
        // Otherwise this run's particles would appear in the next run's picture.
        p->removeFromParent();
        std::vector<std::uint8_t> pixels(static_cast<std::uint8_t*>(picture->pixels),
                                         static_cast<std::uint8_t*>(picture->pixels) +
                                             std::ptrdiff_t(picture->pitch) * picture->h);
        return std::make_pair(counts, pixels);
    };
    // A copy of the game's generator, not a reference. If any run drew from the real one, the two
    // would be out of step at the last check.
    Random before = services().random;
    auto first = run(std::nullopt);
    auto second = run(std::nullopt);
    EXPECT_EQ(first.first, second.first);
    EXPECT_TRUE(first.second == second.second);
    auto other = run(12345);
    // Other lives and other places.
    EXPECT_NE(first.first, other.first);
    EXPECT_FALSE(first.second == other.second);
    EXPECT_EQ(services().random.next(), before.next());
}

struct BlendCase {
    const char* name;
    const char* source;
    const char* destination;
    // Expected over CLEAR, whose blue of 200 shows whether the background was covered or added to.
    Color4B centre;
};

class ParticleBlendTest : public ParticleTest, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(ParticleBlendTest, EachParticleIsOneQuadBlendedAsTheFileSays) {
    const BlendCase& c = GetParam();
    auto keys = stillKeys();
    keys["blendFuncSource"] = {"integer", c.source};
    keys["blendFuncDestination"] = {"integer", c.destination};
    dir.write("still.plist", particleFile(keys));
    ParticleSystemPtr p = add("still.plist");
    ASSERT_TRUE(p);
    p->setPosition(320, 480);
    step();
    // Checked before the picture, because two opaque red quads on top of each other would give the
    // same pixels as one.
    ASSERT_EQ(p->getParticleCount(), 1);
    SurfacePtr s = render();
    EXPECT_EQ(at(s.get(), 320, 480), c.centre);
    EXPECT_EQ(at(s.get(), 329, 489), c.centre); // 20 × 20 around the centre
    // The quad spans x 310..330 and y 470..490, so this point and the next lie two units outside
    // it.
    EXPECT_EQ(at(s.get(), 332, 480), CLEAR);
    EXPECT_EQ(at(s.get(), 320, 468), CLEAR);
}

// The first two cases agree because the red frame is opaque. In the additive case red is added to
// (0, 0, 200), which keeps the blue: (255, 0, 200).
INSTANTIATE_TEST_SUITE_P(Blends, ParticleBlendTest,
                         ::testing::Values(BlendCase{"normal", "1", "771", {255, 0, 0, 255}},
                                           BlendCase{"straight", "770", "771", {255, 0, 0, 255}},
                                           BlendCase{"additive", "770", "1", {255, 0, 200, 255}}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PlaceCase {
    const char* name;
    ParticleSystem::PositionType type;
    bool moveParent; // else the system moves
    Vec2 expected;   // where the particle is drawn afterwards
};

class ParticlePlaceTest : public ParticleTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(ParticlePlaceTest, LiveParticlesStayWhereThePositionTypeSays) {
    const PlaceCase& c = GetParam();
    dir.write("still.plist", particleFile(stillKeys()));
    auto parent = Node::create();
    parent->setPosition(100, 100);
    root->addChild(parent);
    ParticleSystemPtr p = add("still.plist", parent.get());
    ASSERT_TRUE(p);
    // Set before the first step, so that the particle is born under the type being tested.
    p->setPositionType(c.type);
    p->setPosition(200, 300); // the particle is born at (300, 400)
    step();
    (c.moveParent ? static_cast<Node*>(parent.get()) : p.get())
        ->setPosition(c.moveParent ? Vec2{150, 100} : Vec2{250, 300});
    // No step since the move, so the picture still holds the single particle born before it and no
    // new one at the new place.
    SurfacePtr s = render();
    EXPECT_EQ(at(s.get(), c.expected.x, c.expected.y), (Color4B{255, 0, 0, 255}));
    // Half the particle's width is 10, so 12 to either side must be clear.
    EXPECT_EQ(at(s.get(), c.expected.x - 12, c.expected.y), CLEAR);
    EXPECT_EQ(at(s.get(), c.expected.x + 12, c.expected.y), CLEAR);
}

using P = ParticleSystem::PositionType;
// Each move is 50 to the right from a birth at (300, 400). Free particles ignore both moves,
// relative ones follow the parent only, and grouped ones follow both, ending at x 350 where they
// follow.
INSTANTIATE_TEST_SUITE_P(Places, ParticlePlaceTest,
                         ::testing::Values(PlaceCase{"free_system_moves", P::Free, false, {300, 400}},
                                           PlaceCase{"free_parent_moves", P::Free, true, {300, 400}},
                                           PlaceCase{"relative_system_moves", P::Relative, false, {300, 400}},
                                           PlaceCase{"relative_parent_moves", P::Relative, true, {350, 400}},
                                           PlaceCase{"grouped_system_moves", P::Grouped, false, {350, 400}},
                                           PlaceCase{"grouped_parent_moves", P::Grouped, true, {350, 400}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ParticleTest, StopLetsParticlesLiveOnAndResetStartsAfresh) {
    auto keys = stillKeys();
    keys["maxParticles"] = {"integer", "10"};
    keys["particleLifespan"] = {"real", "0.5"}; // 20 a second, 30 frames each
    // An image beside the file serves as the texture.
    keys["textureFileName"] = {"string", "dot.png"};
    // dot.png is not a frame of the loaded sheet, so the texture has to come from the image file.
    std::filesystem::copy_file(TEST_DATA_DIR "/frames/atlas.png", dir.file("dot.png"));
    dir.write("burst.plist", particleFile(keys));
    ParticleSystemPtr p = add("burst.plist");
    ASSERT_TRUE(p);
    step(6);
    EXPECT_EQ(p->getParticleCount(), 2);
    p->stopSystem();
    EXPECT_FALSE(p->isActive());
    // This reaches frame 26. Had emission gone on, six more would have been born, on frames 9 to
    // 24.
    step(20);
    EXPECT_EQ(p->getParticleCount(), 2);
    step(10); // born on frames 3 and 6, gone 30 frames later
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_TRUE(p->getParent()); // auto-removal is off
    p->resetSystem();
    EXPECT_TRUE(p->isActive());
    // Three frames to the first birth, as in a new system: no part of an emission is carried over
    // the reset.
    step(3);
    EXPECT_EQ(p->getParticleCount(), 1);
}

TEST_F(ParticleTest, ADurationOfNoTimeEmitsNothingAndGoesAtOnce) {
    auto keys = stillKeys();
    keys["duration"] = {"real", "0"};
    dir.write("none.plist", particleFile(keys));
    ParticleSystemPtr p = add("none.plist");
    ASSERT_TRUE(p);
    p->setAutoRemoveOnFinish(true);
    // One tick is enough to end the system, find it empty and remove it.
    step();
    EXPECT_EQ(p->getParticleCount(), 0);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->getParent(), nullptr);
}

TEST_F(ParticleTest, TheDocumentedExampleLoads) {
    // Ties the test to the document: its first xml block must remain a complete particle file that
    // gives the values checked below.
    std::ifstream doc(TEST_DATA_DIR "/../../docs/particles.md");
    ASSERT_TRUE(doc);
    std::stringstream text;
    text << doc.rdbuf();
    std::string md = text.str();
    auto start = md.find("```xml\n");
    ASSERT_NE(start, std::string::npos);
    // Skips the opening fence itself, seven characters with its line break.
    start += 7;
    dir.write("tip.plist", md.substr(start, md.find("```", start) - start));
    // The example's texture is not in the test data, so the whole atlas is registered under that
    // name before the file is loaded.
    SpriteFrameCache::instance().addSpriteFrame(
        SpriteFrame::createWithTexture(TextureCache::instance().addImage("frames/atlas.png")),
        "tip_spark.png");
    ParticleSystemPtr p = add("tip.plist");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->getConfig().blendMode(), BlendMode::Additive);
    EXPECT_FLOAT_EQ(p->getConfig().finishColor.g, 0.5f);
    step(6); // 40 per 0.8 s is 50 a second
    // 50 a second over 6 of 60 frames: 50 × 6 / 60 = 5.
    EXPECT_EQ(p->getParticleCount(), 5);
}

// The name serves as both the test's name and the file's, and the message is only a part of the
// line expected.
struct BadParticleFile {
    const char* name;
    std::string content; // empty: no file
    const char* message;
};

class BadParticleFileTest : public ParticleTest, public ::testing::WithParamInterface<BadParticleFile> {};

TEST_P(BadParticleFileTest, IsRefusedWithALineNamingTheFileAndTheFault) {
    const BadParticleFile& c = GetParam();
    std::string file = std::string(c.name) + ".plist";
    if (!c.content.empty()) dir.write(file, c.content);
    // Between here and the end of the capture only a non-fatal EXPECT_ is used; a fatal one would
    // return with stdout still captured.
    testing::internal::CaptureStdout();
    EXPECT_EQ(ParticleSystem::create(file), nullptr);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("ParticleSystem: " + file + ": "), std::string::npos) << out;
    EXPECT_NE(out.find(c.message), std::string::npos) << out;
}

// Gives the still file with one key changed, so that a refusal can only be due to that key. An
// empty type removes the key; otherwise it is replaced, or added if stillKeys lacks it, as with
// "angle".
std::string stillWith(const std::string& key, const std::string& type, const std::string& value) {
    auto keys = stillKeys();
    if (type.empty())
        keys.erase(key);
    else
        keys[key] = {type, value};
    return particleFile(keys);
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadParticleFileTest,
    ::testing::Values(
        BadParticleFile{"missing", "", "file not found"},
        BadParticleFile{"not_xml", "<plist><dict><key>a</key>", "not well-formed"},
        BadParticleFile{"array", "<plist version=\"1.0\"><array/></plist>", "the top level is not a dict"},
        BadParticleFile{"no_max", stillWith("maxParticles", "", ""), "no \"maxParticles\""},
        BadParticleFile{"no_texture", stillWith("textureFileName", "", ""), "no \"textureFileName\""},
        BadParticleFile{"zero_max", stillWith("maxParticles", "integer", "0"), "\"maxParticles\" must be"},
        BadParticleFile{"zero_life", stillWith("particleLifespan", "real", "0"),
                        "\"particleLifespan\" must be greater than 0"},
        BadParticleFile{"emitter", stillWith("emitterType", "integer", "2"), "\"emitterType\" must be 0"},
        BadParticleFile{"text_angle", stillWith("angle", "string", "up"), "\"angle\" is not a number"},
        BadParticleFile{"lost_texture", stillWith("textureFileName", "string", "nowhere.png"),
                        "texture \"nowhere.png\" is neither a loaded frame nor an image"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
