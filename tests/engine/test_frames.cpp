// Frame lists: what each fixture yields, and that a bad list adds nothing and says why.
#include "engine/PropertyList.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include <gtest/gtest.h>

using namespace engine;

namespace {

// For a rotated frame the rectangle keeps the upright size, not the area taken in the texture.
// turn.png is listed as 16 by 8 at x 16, yet covers x 16 to 24 there, 8 wide and 16 high. The
// original size is that of the picture before its empty border was trimmed, so it can exceed the
// rectangle.
struct ExpectedFrame {
    const char* name;
    Rect rect;
    bool rotated;
    Vec2 offset;
    Size original;
};

// One fixture and its outcome. With ok true the frames must match in full and the message is not
// looked at; with ok false the frames stay empty and the message must appear in the console text.
struct ListCase {
    const char* file;
    bool ok;
    std::vector<ExpectedFrame> frames;
    const char* message; // part of the console line for a rejected list
};

// Keeps test names readable.
void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.file;
}

class FrameListTest : public ::testing::TestWithParam<ListCase> {
  protected:
    void SetUp() override {
        // The caches and services are shared by the whole process, so each case starts from empty
        // caches. Without that, frames left by an earlier list would upset the size checks below.
        // The folder and the slash are adjacent string literals, joined at compile time, so
        // TEST_DATA_DIR has to be a literal too.
        services().files.setSearchPaths({TEST_DATA_DIR "/"});
        SpriteFrameCache::instance().removeAllSpriteFrames();
        TextureCache::instance().removeAllTextures();
    }
};

TEST_P(FrameListTest, LoadsExactlyTheListedFramesOrNothing) {
    const ListCase& c = GetParam();
    auto& cache = SpriteFrameCache::instance();
    testing::internal::CaptureStdout();
    bool ok = cache.addSpriteFramesWithFile(c.file);
    // The capture is ended before the first ASSERT. A failed ASSERT returns from the test at once,
    // and a capture still open then would break the next test that starts one.
    std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(ok, c.ok) << out;
    if (!c.ok) {
        // SetUp left the cache empty, so a size of zero proves that a rejected list left no frame
        // behind, not even those that come before the faulty one.
        EXPECT_EQ(cache.size(), 0u);
        EXPECT_NE(out.find(c.file), std::string::npos) << out;
        EXPECT_NE(out.find(c.message), std::string::npos) << out;
        return;
    }
    EXPECT_EQ(out, "");
    // The equal count together with the lookup of each expected name rules out surplus frames,
    // which the loop alone would not notice.
    EXPECT_EQ(cache.size(), c.frames.size());
    for (const auto& e : c.frames) {
        SCOPED_TRACE(e.name);
        SpriteFramePtr f = cache.getSpriteFrameByName(e.name);
        // ASSERT rather than EXPECT, since the lines after it dereference the frame.
        ASSERT_TRUE(f);
        EXPECT_EQ(f->getRect(), e.rect);
        EXPECT_EQ(f->isRotated(), e.rotated);
        EXPECT_EQ(f->getOffset(), e.offset);
        EXPECT_EQ(f->getOriginalSize(), e.original);
        ASSERT_TRUE(f->getTexture());
        EXPECT_EQ(f->getTexture()->width(), 48);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, FrameListTest,
    ::testing::Values(
        ListCase{"frames/good.plist",
                 true,
                 {{"red.png", {0, 0, 16, 16}, false, {0, 0}, {16, 16}},
                  {"trim.png", {24, 0, 8, 8}, false, {-2, 3}, {16, 16}},
                  {"grey.png", {32, 0, 8, 8}, false, {0, 0}, {8, 8}}},
                 ""},
        ListCase{"frames/rotated.plist", true, {{"turn.png", {16, 0, 16, 8}, true, {0, 0}, {16, 8}}}, ""},
        ListCase{"frames/format3.plist",
                 true,
                 {{"red3.png", {0, 0, 16, 16}, false, {0, 0}, {16, 16}},
                  {"turn3.png", {16, 0, 16, 8}, true, {1, -1}, {18, 10}}},
                 ""},
        ListCase{"frames/format0.plist", true, {{"sq0.png", {32, 0, 8, 8}, false, {1, -1}, {10, 10}}}, ""},
        ListCase{"frames/no_frames.plist", false, {}, "no \"frames\" dict"},
        ListCase{
            "frames/bad_rect.plist", false, {}, "frame \"bad.png\": bad frame rectangle \"{{1,2},{3}}\""},
        ListCase{"frames/outside.plist", false, {}, "frame \"far.png\" lies outside the 48x16 texture"},
        ListCase{"frames/density.plist", true, {{"fine.png", {0, 0, 16, 8}, false, {2, 0}, {20, 12}}}, ""},
        ListCase{"frames/bad_density.plist", false, {}, "frame \"fine.png\": density is not a number"},
        ListCase{"frames/not_xml.plist", false, {}, "not well-formed XML"},
        ListCase{"frames/missing.plist", false, {}, "file not found"}),
    [](const auto& info) {
        // Turns "frames/good.plist" into "good". GoogleTest takes only letters, digits and
        // underscores in such a name and wants each one unique, so a new fixture called
        // "bad-rect.plist", or two that differ only after the first dot, would not do.
        std::string n = info.param.file;
        n = n.substr(n.find('/') + 1);
        return n.substr(0, n.find('.'));
    });

class FrameCacheTest : public ::testing::Test {
  protected:
    void SetUp() override {
        services().files.setSearchPaths({TEST_DATA_DIR "/"});
        SpriteFrameCache::instance().removeAllSpriteFrames();
        TextureCache::instance().removeAllTextures();
    }
    SpriteFrameCache& cache = SpriteFrameCache::instance();
};

TEST_F(FrameCacheTest, AnExplicitTexturePathIsUsedAndAMissingOneAddsNothing) {
    testing::internal::CaptureStdout();
    EXPECT_FALSE(cache.addSpriteFramesWithFile("frames/good.plist", "frames/nothing.png"));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("frames/nothing.png"), std::string::npos) << out;
    EXPECT_EQ(cache.size(), 0u);

    ASSERT_TRUE(cache.addSpriteFramesWithFile("frames/good.plist", "frames/other.png"));
    SpriteFramePtr f = cache.getSpriteFrameByName("red.png");
    ASSERT_TRUE(f);
    // Only the end of the key is compared, so the check does not depend on the folder that the
    // search path puts in front.
    EXPECT_TRUE(f->getTexture()->key().ends_with("frames/other.png"));
    // Frames are checked against the texture they are cut from: turn.png (x 16..24) lies outside 16 px.
    cache.removeAllSpriteFrames();
    testing::internal::CaptureStdout();
    EXPECT_FALSE(cache.addSpriteFramesWithFile("frames/rotated.plist", "fonts/small.png"));
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("lies outside the 16x16 texture"), std::string::npos) << out;
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(FrameCacheTest, AFrameDrawnFinerShowsItsPixelsOverItsDensity) {
    ASSERT_TRUE(cache.addSpriteFramesWithFile("frames/density.plist"));
    auto sprite = Sprite::createWithSpriteFrameName("fine.png");
    ASSERT_TRUE(sprite);
    // 20 × 12 pixels at two per point; the 16 × 8 trimmed picture and its offset shrink alike.
    EXPECT_EQ(sprite->getContentSize(), (Size{10, 6}));
    Vec2 q[4];
    sprite->quadCorners(q);
    // Worked in pixels first: the 16 by 8 picture centred in 20 by 12 leaves 2 on the left and 2
    // below, and the offset (2, 0) moves it to (4, 2). The opposite corner is then (20, 10).
    // Halved for the density, these are (2, 1) and (10, 5).
    EXPECT_EQ(q[0], Vec2(2, 1));
    EXPECT_EQ(q[2], Vec2(10, 5));
    // The whole texture rectangle is still drawn.
    EXPECT_EQ(sprite->getTextureRect(), Rect(0, 0, 16, 8));
}

TEST_F(FrameCacheTest, RemovingAListRemovesOnlyItsFrames) {
    ASSERT_TRUE(cache.addSpriteFramesWithFile("frames/good.plist"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("frames/rotated.plist"));
    cache.removeSpriteFramesFromFile("frames/good.plist");
    EXPECT_FALSE(cache.getSpriteFrameByName("red.png"));
    EXPECT_FALSE(cache.getSpriteFrameByName("trim.png"));
    EXPECT_TRUE(cache.getSpriteFrameByName("turn.png"));
}

TEST_F(FrameCacheTest, UnusedFramesAndTexturesAreDroppedHeldOnesKept) {
    ASSERT_TRUE(cache.addSpriteFramesWithFile("frames/good.plist"));
    SpriteFramePtr held = cache.getSpriteFrameByName("trim.png");
    cache.removeUnusedSpriteFrames();
    // The list brought three frames. The cache's own reference does not count as use, so just the
    // one held by this test survives.
    EXPECT_EQ(cache.size(), 1u);
    // Compares pointers: the cache still hands out the same object, not an equal copy.
    EXPECT_EQ(cache.getSpriteFrameByName("trim.png"), held);

    auto& textures = TextureCache::instance();
    TexturePtr font = textures.addImage("fonts/small.png");
    ASSERT_TRUE(font);
    EXPECT_EQ(textures.size(), 2u);
    // After this the cache is the last holder of the font texture, which is what makes it unused.
    font.reset();
    textures.removeUnusedTextures();
    EXPECT_EQ(textures.size(), 1u); // the atlas stays: the held frame holds it
    EXPECT_EQ(textures.getTextureForKey("frames/atlas.png"), held->getTexture());
}

// A list loaded once and left whole needs no second read; one that lost a frame, was removed, or is asked
// for with another texture than it was cut from does.
TEST_F(FrameCacheTest, AListIsHeldWholeUntilItLosesAFrame) {
    EXPECT_FALSE(cache.holdsFramesOf("frames/good.plist"));
    ASSERT_TRUE(cache.addSpriteFramesWithFile("frames/good.plist"));
    EXPECT_TRUE(cache.holdsFramesOf("frames/good.plist"));
    EXPECT_TRUE(cache.holdsFramesOf("frames/good.plist", "frames/atlas.png"));
    // With a second argument the question is whether the frames were cut from that texture;
    // without one, the texture named in the list itself is meant.
    EXPECT_FALSE(cache.holdsFramesOf("frames/good.plist", "frames/other.png"));
    EXPECT_FALSE(cache.holdsFramesOf("frames/rotated.plist"));

    SpriteFramePtr held = cache.getSpriteFrameByName("trim.png");
    cache.removeUnusedSpriteFrames();
    EXPECT_FALSE(cache.holdsFramesOf("frames/good.plist")) << "its unused frames were dropped";
    // The first frame of this name is still held by the test and was cut from the atlas. Loading
    // again must make the list whole with the new texture all the same.
    ASSERT_TRUE(cache.addSpriteFramesWithFile("frames/good.plist", "frames/other.png"));
    EXPECT_TRUE(cache.holdsFramesOf("frames/good.plist", "frames/other.png"));
    EXPECT_FALSE(cache.holdsFramesOf("frames/good.plist", "frames/atlas.png"));
    EXPECT_FALSE(cache.holdsFramesOf("frames/good.plist")) << "not cut from the texture it names";

    cache.removeSpriteFramesFromFile("frames/good.plist");
    EXPECT_FALSE(cache.holdsFramesOf("frames/good.plist"));
}

TEST_F(FrameCacheTest, LookupOfAMissingNamePrintsNothing) {
    testing::internal::CaptureStdout();
    EXPECT_FALSE(cache.getSpriteFrameByName("nope.png"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

} // namespace

// A damaged list nested far deeper than any real one is refused with a reason, not read into a stack
// overflow; so is a geometry text of nested braces.
TEST(PropertyList, NestingDeeperThanAnyListIsRefused) {
    // 63 and 64 lie just below and on the limit, and 100000 is deep enough to exhaust the stack of
    // a parser that recurses without a bound.
    const int depths[] = {63, 64, 100000};
    for (int depth : depths) {
        std::string xml = "<plist>";
        for (int i = 0; i < depth; ++i)
            xml += i % 2 ? "<array>" : "<dict><key>k</key>";
        // The innermost string does not count as a level: 64 containers around it are still
        // accepted.
        xml += "<string>x</string>";
        // Counts down so that each closing tag meets its opening one. At depth 63 the last
        // container opened has index 62, an even number, so a dict is closed first.
        for (int i = depth - 1; i >= 0; --i)
            xml += i % 2 ? "</array>" : "</dict>";
        xml += "</plist>";
        std::string error;
        auto v = plist::parse(xml, &error);
        if (depth <= 64) {
            EXPECT_TRUE(v.has_value()) << depth << ": " << error;
        } else {
            EXPECT_FALSE(v.has_value()) << depth;
            EXPECT_NE(error.find("nested deeper than 64 levels"), std::string::npos) << error.substr(0, 200);
            // The message must not quote the input or the path to the fault, either of which would
            // grow with the depth.
            EXPECT_LT(error.size(), 400u) << "the message stays short";
        }
    }
    const std::string braces = std::string(100000, '{') + "1" + std::string(100000, '}');
    EXPECT_FALSE(plist::parseRect(braces).has_value());
    EXPECT_FALSE(plist::parsePoint(braces).has_value());
    // One pair of braces too many is refused, although the four numbers could still be read in
    // order.
    EXPECT_FALSE(plist::parseRect("{{{1,2}},{3,4}}").has_value());
    EXPECT_EQ(plist::parseRect("{{1,2},{3,4}}"), (std::vector<float>{1, 2, 3, 4}));
}
