// Text: TrueType labels (font fallback, caching of the rendered text, wrapping, alignment, outline) and
// bitmap-font parsing and layout.
#include "engine/BitmapLabel.h"
#include "engine/Label.h"
#include "engine/Renderer.h"
#include "engine/Services.h"
#include "engine/TextureCache.h"
#include <SDL.h>
#include <SDL_ttf.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Font resolution must return exactly these paths: the first for a plain name, the second for a
// name that asks for bold.
constexpr const char* SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Leftmost and rightmost columns holding a bright pixel in rows [y0, y1).
std::pair<int, int> brightColumns(SDL_Surface* s, int y0, int y1) {
    // With no bright pixel these starting values come back unchanged as {width, -1}, so a caller
    // can tell an empty band by a negative maximum.
    int minX = s->w, maxX = -1;
    for (int y = std::max(0, y0); y < std::min(s->h, y1); ++y) {
        auto* row = static_cast<std::uint8_t*>(s->pixels) + std::ptrdiff_t(y) * s->pitch;
        // Brightness is judged by the first byte of each four-byte pixel, which is enough for
        // white text on black.
        for (int x = 0; x < s->w; ++x)
            if (row[std::ptrdiff_t(x) * 4] > 128) {
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
            }
    }
    return {minX, maxX};
}

TEST(LabelFont, NamesThatAreNotFilesFallBackToDejaVu) {
    services().files.setSearchPaths({TEST_DATA_DIR "/"});
    EXPECT_EQ(Label::resolveFont("Arial"), SANS);
    EXPECT_EQ(Label::resolveFont("Helvetica-Bold"), SANS_BOLD);
    EXPECT_EQ(Label::resolveFont(SANS_BOLD), SANS_BOLD);
}

TEST(LabelText, RebuildsOnlyWhenWhatItShowsChanges) {
    auto l = Label::create("Hello", "Arial", 20);
    ASSERT_TRUE(l->getTexture());
    TexturePtr first = l->getTexture(); // held, so a new one cannot reuse its address
    Size size = l->getContentSize();
    EXPECT_GT(size.width, 20);
    EXPECT_GT(size.height, 15);

    // None of these four calls may replace the texture: the string is the same, and position,
    // opacity and colour are not part of the cached pixels.
    l->setString("Hello");
    l->setPosition(10, 10);
    l->setOpacity(100);
    l->setColor({255, 0, 0});
    EXPECT_EQ(l->getTexture(), first);

    l->setString("Hello there");
    EXPECT_NE(l->getTexture(), first);
    EXPECT_GT(l->getContentSize().width, size.width);

    // Held for the same reason as the first one: were it freed, the new texture could get its
    // address and the comparison would fail by chance.
    TexturePtr second = l->getTexture();
    l->setFontSize(40);
    EXPECT_NE(l->getTexture(), second);
    // Going from size 20 to 40 should about double the height; asking for half as much again
    // leaves room for rounding in the font's metrics.
    EXPECT_GT(l->getContentSize().height, size.height * 1.5f);

    // Empty text has neither a texture nor a size; it does not keep the height of a line.
    l->setString("");
    EXPECT_FALSE(l->getTexture());
    EXPECT_EQ(l->getContentSize(), (Size{0, 0}));
}

TEST(LabelText, CachedFontsSurviveTheApplicationRestartingTheFontLibrary) {
    // What the application does on starting, shutting down and starting again in one process (the test
    // harness boots the game more than once).
    ASSERT_EQ(TTF_Init(), 0);
    // Size 21 is used by no other test here, so none of them has already opened a font of this
    // size.
    auto before = Label::create("Again", "Arial", 21);
    ASSERT_TRUE(before->getTexture());
    // SDL_ttf counts its initialisations, so each TTF_Init in this test is paired with one
    // TTF_Quit. Left unbalanced, the count would carry over into the tests that follow.
    TTF_Quit();
    ASSERT_EQ(TTF_Init(), 0);
    auto after = Label::create("Again", "Arial", 21);
    ASSERT_TRUE(after->getTexture());
    EXPECT_EQ(after->getContentSize(), before->getContentSize());
    TTF_Quit();
}

TEST(LabelText, AWidthWrapsWordsIntoTheBox) {
    auto one = Label::create("word", "Arial", 20);
    // The zero height leaves the box open downwards, so wrapping is bounded by the width alone and
    // the label grows with its lines.
    auto wrapped = Label::create("word word word word word word", "Arial", 20, {120, 0});
    // A wrapped label reports the width of its box, not of its longest line; the texture checked
    // below may be narrower.
    EXPECT_EQ(wrapped->getContentSize().width, 120);
    // Six words of about 45 px cannot share fewer than three lines of 120.
    EXPECT_GE(wrapped->getContentSize().height, 3 * one->getContentSize().height - 1);
    ASSERT_TRUE(wrapped->getTexture());
    EXPECT_LE(wrapped->getTexture()->width(), 120);
}

TEST(LabelText, AnOutlineWidensTheText) {
    auto plain = Label::create("Outline", "Arial", 24);
    auto outlined = Label::create("Outline", "Arial", 24);
    outlined->enableOutline({0, 0, 0, 255}, 2);
    // The outline adds its thickness on both sides, so 2 px makes the label 2 + 2 = 4 px larger in
    // each direction.
    EXPECT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 4);
    EXPECT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 4);
}

// The pixels of a label as its texture holds them.
std::vector<std::uint8_t> pixelsOf(const Label& l) {
    // A label without a texture yields an empty vector, which the test below refuses as a
    // baseline; otherwise two blank labels would compare as equal.
    SDL_Surface* s = l.getTexture() ? l.getTexture()->surface() : nullptr;
    if (!s) return {};
    std::vector<std::uint8_t> out;
    // Rows are copied one at a time, without the padding that the pitch may add after the last
    // pixel, since those bytes are not part of the picture.
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + std::ptrdiff_t(y) * s->pitch;
        out.insert(out.end(), row, row + std::ptrdiff_t(s->w) * 4);
    }
    return out;
}

TEST(LabelText, PixelsDoNotDependOnWhatTheFontDrewBefore) {
    // Fonts stay open with what they have drawn: outlined and plain text of one size, and text aligned
    // otherwise, come out as they do from freshly opened fonts.
    struct Look {
        const char* text;
        Size box;
        TextAlign align;
        int outline;
    };
    // The first and last looks differ in nothing but the outline, so an outline setting left
    // behind on a shared font would show up in the plain one.
    const Look looks[] = {
        {"Outline me", {}, TextAlign::Left, 2},
        {"Plain words, wrapped in a box", {120, 0}, TextAlign::Center, 0},
        {"Right side words wrapped", {110, 0}, TextAlign::Right, 1},
        {"Outline me", {}, TextAlign::Left, 0},
    };
    auto make = [](const Look& k) {
        auto l = Label::create(k.text, "Arial", 22, k.box, k.align);
        if (k.outline > 0) l->enableOutline({0, 0, 0, 255}, k.outline);
        return l;
    };
    std::vector<std::vector<std::uint8_t>> fresh;
    for (const Look& k : looks) {
        // Closing the fonts before each look makes its baseline independent of the looks drawn
        // ahead of it.
        Label::closeFonts();
        fresh.push_back(pixelsOf(*make(k)));
        ASSERT_FALSE(fresh.back().empty()) << k.text;
    }
    // From here on the fonts stay open through both rounds, which is the state being compared with
    // the baselines.
    Label::closeFonts();
    for (int round = 0; round < 2; ++round)
        for (std::size_t i = 0; i < std::size(looks); ++i) {
            // Backwards in the second round, so each look follows another one.
            const Look& k = looks[round == 0 ? i : std::size(looks) - 1 - i];
            // The baseline index has to turn round together with the look: with four looks the
            // second round goes 3, 2, 1, 0.
            const std::size_t at = round == 0 ? i : std::size(looks) - 1 - i;
            EXPECT_EQ(pixelsOf(*make(k)), fresh[at])
                << k.text << " outline " << k.outline << ", round " << round;
        }
}

struct AlignCase {
    const char* name;
    TextAlign align;
    int expectMinX, expectMaxX; // bounds of the drawn text's columns (box is 100..400)
};

// Keeps test names readable.
void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << c.name;
}

class LabelAlignTest : public ::testing::TestWithParam<AlignCase> {};

TEST_P(LabelAlignTest, TextSitsOnItsSideOfTheBox) {
    auto r = Renderer::createHeadless(640, 960);
    auto root = Node::create();
    auto l = Label::create("IIII", "Arial", 30, {300, 0}, GetParam().align);
    // With the anchor at the lower left corner, the position is that corner, so the 300 px box
    // spans x 100 to 400.
    l->setAnchorPoint({0, 0});
    l->setPosition(100, 500);
    root->addChild(l);
    r->beginFrame({0, 0, 0, 255});
    root->visit(*r, VisitState{});
    SurfacePtr f = r->readPixels();
    ASSERT_TRUE(f);
    // Label coordinates grow upwards and surface rows downwards: the bottom at y 500 is row 960 -
    // 500 = 460, and the top lies the label's height above it, at a smaller row number.
    auto [minX, maxX] = brightColumns(f.get(), 960 - 500 - int(l->getContentSize().height), 960 - 500);
    ASSERT_GE(maxX, 0) << "nothing drawn";
    // The tolerance of 12 px absorbs differences in glyph edges, yet stays far below the 128 px
    // between the expected positions of neighbouring alignments.
    EXPECT_NEAR(minX, GetParam().expectMinX, 12) << minX << ".." << maxX;
    EXPECT_NEAR(maxX, GetParam().expectMaxX, 12) << minX << ".." << maxX;
}

// "IIII" at 30 px is about 2 × 16 = 33..40 px wide.
INSTANTIATE_TEST_SUITE_P(Sides, LabelAlignTest,
                         ::testing::Values(AlignCase{"left", TextAlign::Left, 104, 140},
                                           AlignCase{"centre", TextAlign::Center, 232, 268},
                                           AlignCase{"right", TextAlign::Right, 360, 396}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- bitmap fonts ----------------------------------------------------------------------------------

TEST(BitmapFontFile, ParsesTheSmallFixture) {
    services().files.setSearchPaths({TEST_DATA_DIR "/"});
    // Without this a font cached by an earlier test could be returned, and the fixture would not
    // be parsed here.
    BitmapFont::clearCache();
    BitmapFontPtr f = BitmapFont::load("fonts/small.fnt");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->lineHeight(), 12);
    EXPECT_EQ(f->base(), 10);
    EXPECT_EQ(f->glyphCount(), 3u);
    const BitmapGlyph* b = f->glyph('B');
    ASSERT_TRUE(b);
    EXPECT_EQ(b->x, 8);
    EXPECT_EQ(b->width, 6);
    EXPECT_EQ(b->height, 10);
    EXPECT_EQ(b->yoffset, 2);
    EXPECT_EQ(b->xadvance, 7);
    EXPECT_FALSE(f->glyph('C'));
    EXPECT_EQ(f->kerning('A', 'B'), -1);
    // Kerning depends on the order of the pair, and a pair without an entry gives zero.
    EXPECT_EQ(f->kerning('B', 'A'), 0);
    ASSERT_EQ(f->pages().size(), 1u);
    EXPECT_EQ(f->pages()[0]->width(), 16);
}

TEST(BitmapFontFile, ANameIsResolvedAgainWhenTheSearchPathsChange) {
    // Two folders holding a font of one name, told apart by their line heights.
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "bitmap-font-names";
    // Leftovers of an interrupted run have to go first, because copy_file fails when its target
    // already exists.
    std::filesystem::remove_all(root);
    for (int lineHeight : {12, 20}) {
        const std::filesystem::path dir = root / std::to_string(lineHeight) / "fonts";
        std::filesystem::create_directories(dir);
        std::filesystem::copy_file(TEST_DATA_DIR "/fonts/small.png", dir / "small.png");
        // The stream is a temporary, closed at the end of the statement, so the file is complete
        // before it is loaded. It lists no glyphs, and the font must load all the same.
        std::ofstream(dir / "small.fnt")
            << "common lineHeight=" << lineHeight
            << " base=10 scaleW=16 scaleH=16 pages=1\npage id=0 file=\"small.png\"\n";
    }
    BitmapFont::clearCache();
    // The cache is not cleared between passes. Keyed by the name alone, it would answer 12 on the
    // second pass; going back to 12 checks that the first folder is found again.
    for (int lineHeight : {12, 20, 12}) {
        services().files.setSearchPaths({(root / std::to_string(lineHeight)).string() + "/"});
        BitmapFontPtr f = BitmapFont::load("fonts/small.fnt");
        ASSERT_TRUE(f);
        EXPECT_EQ(f->lineHeight(), lineHeight);
        EXPECT_EQ(BitmapFont::load("fonts/small.fnt"), f) << "asked again under the same paths";
    }
    std::filesystem::remove_all(root);
}

TEST(BitmapFontFile, AMalformedFileNamesItsFileAndLine) {
    services().files.setSearchPaths({TEST_DATA_DIR "/"});
    // The reason for a failed load is printed to stdout while the call itself just returns null,
    // so the capture has to start before the create.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(BitmapLabel::create("AB", "fonts/bad_char.fnt"));
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("fonts/bad_char.fnt:6: bad number width=six"), std::string::npos) << out;
}

TEST(BitmapFontFile, MalformedTextsAreRejectedWithTheirReason) {
    const std::string common =
        "common lineHeight=12 base=10 scaleW=16 scaleH=16 pages=1\npage id=0 file=\"p.png\"\n";
    struct Case {
        std::string text, message;
    } cases[] = {
        {"page id=0 file=\"p.png\"\n", "t.fnt: no common line"},
        {"common lineHeight=12 base=10 scaleW=16 scaleH=16\n", "t.fnt: no page line"},
        {common + "char id=65 x=0 y=0 width=6 height=10 xoffset=0 yoffset=0\n", "t.fnt:3: missing xadvance"},
        {common + "char id=65 x=12 y=0 width=6 height=10 xoffset=0 yoffset=0 xadvance=7\n",
         "t.fnt:3: glyph 65 lies outside the page"},
        {common + "char id=65 x=0 y=0 width=6 height=10 xoffset=0 yoffset=0 xadvance=7 page=1\n",
         "t.fnt: glyph 65 is on page 1, which does not exist"},
        {"info face=\"open\n", "t.fnt:1: unterminated quote"},
        {common + "glyph id=1\n", "t.fnt:3: unknown line \"glyph\""},
    };
    // The glyph outside the page starts at x 12 and is 6 wide, which ends at 18 on a page 16 wide.
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        EXPECT_FALSE(BitmapFont::parse(c.text, "t.fnt")) << c.text;
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(c.message), std::string::npos) << "got: " << out << "want: " << c.message;
    }
}

struct LayoutCase {
    const char* name;
    const char* text;
    TextAlign align;
    Size size;
    std::vector<Vec2> origins; // bottom-left of each drawn glyph
};

// Keeps test names readable.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.name;
}

class BitmapLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(BitmapLayoutTest, GlyphsLandOnTheirLines) {
    services().files.setSearchPaths({TEST_DATA_DIR "/"});
    const LayoutCase& c = GetParam();
    auto l = BitmapLabel::create(c.text, "fonts/small.fnt", c.align);
    ASSERT_TRUE(l);
    // For "AB" the width is 8 - 1 + 7 = 14: A's advance, the kerning, then B's advance. For "B A"
    // it is 7 + 4 + 8 = 19. Each line adds 12 to the height.
    EXPECT_EQ(l->getContentSize(), c.size);
    // A space moves the pen but makes no quad, so "B A" has two. The sizes must agree before the
    // loop indexes both lists.
    ASSERT_EQ(l->glyphQuads().size(), c.origins.size());
    // In "B A" the pen stands at 7 + 4 = 11 and A's xoffset puts it at 12. On two lines the second
    // B has 14 - 7 = 7 px to spare: centring gives 3, the half rounded down, and right alignment
    // 7.
    for (std::size_t i = 0; i < c.origins.size(); ++i)
        EXPECT_EQ(l->glyphQuads()[i].origin, c.origins[i]) << i;
}

// A: xoffset 1, advance 8; B: advance 7, kerned -1 after A; space: advance 4; both 10 tall, 2 below the top.
INSTANTIATE_TEST_SUITE_P(
    Texts, BitmapLayoutTest,
    ::testing::Values(
        LayoutCase{"kerned", "AB", TextAlign::Left, {14, 12}, {{1, 0}, {7, 0}}},
        LayoutCase{"space", "B A", TextAlign::Left, {19, 12}, {{0, 0}, {12, 0}}},
        LayoutCase{"leftLines", "AB\nB", TextAlign::Left, {14, 24}, {{1, 12}, {7, 12}, {0, 0}}},
        LayoutCase{"centreLines", "AB\nB", TextAlign::Center, {14, 24}, {{1, 12}, {7, 12}, {3, 0}}},
        LayoutCase{"rightLines", "AB\nB", TextAlign::Right, {14, 24}, {{1, 12}, {7, 12}, {7, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BitmapLabelDraw, GlyphsComeFromTheirPageRectangles) {
    services().files.setSearchPaths({TEST_DATA_DIR "/"});
    auto r = Renderer::createHeadless(640, 960);
    auto root = Node::create();
    auto l = BitmapLabel::create("AB", "fonts/small.fnt");
    ASSERT_TRUE(l);
    l->setAnchorPoint({0, 0});
    l->setPosition(100, 100);
    root->addChild(l);
    r->beginFrame({0, 0, 0, 255});
    root->visit(*r, VisitState{});
    SurfacePtr f = r->readPixels();
    auto px = [&](int x, int y) {
        // The row is counted from the top, so y 105 reads row 855. Arguments need y from 1 to 960;
        // zero would fall just below the last row.
        auto* p = static_cast<std::uint8_t*>(f->pixels) + std::ptrdiff_t(960 - y) * f->pitch +
                  std::ptrdiff_t(x) * 4;
        return Color4B{p[0], p[1], p[2], p[3]};
    };
    // A (red) covers design x 101..107, B (green) 107..113; both y 100..110.
    EXPECT_EQ(px(103, 105), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(px(111, 105), (Color4B{0, 255, 0, 255}));
    // The glyph tops are at y 110, so this point above A must still show the clear colour.
    EXPECT_EQ(px(103, 112), (Color4B{0, 0, 0, 255}));

    testing::internal::CaptureStdout();
    // The fixture has no C: the label reports it, leaves it out and keeps the quads of A and B.
    l->setString("ABC");
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("no glyph U+0043"), std::string::npos) << out;
    EXPECT_EQ(l->glyphQuads().size(), 2u);
}

} // namespace
