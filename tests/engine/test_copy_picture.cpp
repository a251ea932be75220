// The renderer's own one-to-one picture copy writes the very bytes SDL_BlitSurface writes between two
// ARGB8888 surfaces, for every blend mode and modulation the game draws with, cut by the picture's edge, the
// target's edge and a clip rectangle, over widths that are no multiple of the vector width.
#include "TestPixels.h"
#include "engine/PixelBlend.h"
#include <SDL.h>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>

using namespace engine;

namespace {

using testpixels::mix;
using testpixels::Surface;

// Paints each pixel as a pure function of its coordinates, so calling this again with the same
// size and painter gives an identical surface. The tests rely on that for their pairs of targets
// and for the untouched copy they compare against at the end.
Surface makeSurface(int w, int h, std::uint32_t (*paint)(int x, int y)) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    // The pitch is the length of a row in bytes, so it is divided by four to step through 32-bit
    // pixels. Stepping by w instead would go wrong on a surface with padded rows.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            static_cast<std::uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = paint(x, y);
    return s;
}

// Rows of clear, opaque and partly clear runs (each longer than a vector, so the shortcuts for whole
// groups are taken), then rows of every kind mixed pixel by pixel.
std::uint32_t picturePixel(int x, int y) {
    // The mask leaves the top byte empty, so the alpha chosen below can be put there without
    // mixing with hash bits.
    const std::uint32_t colour = mix(std::uint32_t(x * 131 + y * 7919)) & 0x00ffffffu;
    std::uint32_t alpha = 0;
    switch (y % 4) {
    case 0:
        // Runs are nine pixels long: x 0 to 8 is clear, 9 to 17 opaque, 18 to 26 partly clear, and
        // so on. The last formula stays within 1 to 254, so such a run never holds a clear or
        // opaque pixel; at x = 18, 666 % 254 + 1 gives 159.
        alpha = (x / 9) % 3 == 0 ? 0 : (x / 9) % 3 == 1 ? 255 : std::uint32_t(x * 37 % 254 + 1);
        break;
    case 1:
        // Only the two extreme alphas occur here, changing pixel by pixel, so a group of
        // neighbours is seldom all clear or all opaque.
        alpha = mix(std::uint32_t(x + y * 1000)) % 4 == 0 ? 0 : 255;
        break;
    default:
        // Rows with y % 4 of 2 or 3 take the top byte of a hash as alpha, which can be any value
        // from 0 to 255.
        alpha = mix(std::uint32_t(x * 3 + y * 1001)) >> 24;
        break;
    }
    return alpha << 24 | colour;
}

// Every alpha across (y), every channel value down (x), on a target of hashed pixels.
std::uint32_t sweepPixel(int x, int y) {
    // Both coordinates must stay within 0 to 255, or a shifted value would spill into the next
    // channel; the sweep picture is 256 by 256 for that reason. Pixel (10, 200) has alpha 200, red
    // 10, green 245 and blue (70 + 600) & 255 = 158, so it is c80af59e.
    return std::uint32_t(y) << 24 | std::uint32_t(x) << 16 | std::uint32_t(255 - x) << 8 |
           std::uint32_t((x * 7 + y * 3) & 255);
}

// The alpha byte is hashed along with the colours, so the comparison also covers what a copy does
// to a target that is not opaque.
std::uint32_t targetPixel(int x, int y) {
    return mix(std::uint32_t(x * 65537 + y * 257 + 12345));
}

// Whatever is neither Normal nor Additive falls through to SDL_BLENDMODE_NONE. A further blend
// mode needs its own branch here, or SDL would be asked for a plain copy in its place.
SDL_BlendMode toSdl(BlendMode b) {
    return b == BlendMode::Normal     ? SDL_BLENDMODE_BLEND
           : b == BlendMode::Additive ? SDL_BLENDMODE_ADD
                                      : SDL_BLENDMODE_NONE;
}

struct CopyCase {
    const char* name;
    BlendMode blend;
    Color4B mod;
    SDL_Rect part;       // of the picture; may reach past it
    int x, y;            // where it lands on the target
    // SDL_SetClipRect intersects this with the surface: {41, 30, 50, 50} on the 67 by 43 target
    // becomes {41, 30, 26, 13}.
    SDL_Rect clip;       // the target's clip, cut to the target as SDL cuts it
    bool changes = true; // whether SDL writes anything new
    // Takes the 256 by 256 alpha and channel sweep on a 300 by 260 target instead of the small
    // hashed picture.
    bool sweep = false;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CopyCase. Without it a failing case would be shown as raw bytes.
void PrintTo(const CopyCase& c, std::ostream* os) {
    *os << c.name;
}

// A modulation of 255 leaves a channel as it is, so cases with this colour copy unmodulated.
constexpr Color4B WHITE{255, 255, 255, 255};
// A picture row of 45 pixels holds five whole runs of nine. All four sizes are odd, so a full row
// leaves pixels over after the last whole vector.
constexpr int PICTURE_W = 45, PICTURE_H = 21, TARGET_W = 67, TARGET_H = 43;
constexpr SDL_Rect WHOLE{0, 0, TARGET_W, TARGET_H};

class CopyPicture : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyPicture, WritesTheBytesSdlBlitSurfaceWrites) {
    const CopyCase& c = GetParam();
    Surface picture =
        c.sweep ? makeSurface(256, 256, sweepPixel) : makeSurface(PICTURE_W, PICTURE_H, picturePixel);
    // The sweep lands at (13, 1) and reaches column 268 and row 256, so the larger target holds it
    // without cutting off any alpha or channel value.
    const int tw = c.sweep ? 300 : TARGET_W, th = c.sweep ? 260 : TARGET_H;
    Surface bySdl = makeSurface(tw, th, targetPixel), ours = makeSurface(tw, th, targetPixel);

    // SDL reads blend mode, modulation and clip from the surfaces, whereas copyPicture gets the
    // same values as arguments. Both sides must be fed from the same case fields.
    SDL_SetSurfaceBlendMode(picture.get(), toSdl(c.blend));
    SDL_SetSurfaceColorMod(picture.get(), c.mod.r, c.mod.g, c.mod.b);
    SDL_SetSurfaceAlphaMod(picture.get(), c.mod.a);
    SDL_SetClipRect(bySdl.get(), &c.clip);
    // SDL ignores the width and height of the landing rectangle and writes the area it really drew
    // back into it, so it has to be a local that may change.
    SDL_Rect part = c.part, at{c.x, c.y, 0, 0};
    ASSERT_EQ(SDL_BlitSurface(picture.get(), &part, bySdl.get(), &at), 0) << SDL_GetError();

    const PixelView view{picture->pixels, picture->pitch, picture->w, picture->h};
    // The part goes in uncut, so copyPicture has to do its own cutting against picture and target.
    // The clip is read back from SDL's target, already intersected with it.
    copyPicture(view, c.part, ours.get(), bySdl->clip_rect, c.x, c.y, c.mod, c.blend);

    int differing = 0;
    std::string first;
    for (int y = 0; y < th; ++y)
        for (int x = 0; x < tw; ++x) {
            const auto a = static_cast<const std::uint32_t*>(bySdl->pixels)[y * (bySdl->pitch / 4) + x];
            const auto b = static_cast<const std::uint32_t*>(ours->pixels)[y * (ours->pitch / 4) + x];
            if (a == b) continue;
            // Each differing pixel is counted, but only the first in row order is described, which
            // keeps the failure message to one line.
            if (differing++ == 0) {
                char text[96];
                std::snprintf(text, sizeof text, "at %d,%d: SDL %08x, ours %08x", x, y, a, b);
                first = text;
            }
        }
    EXPECT_EQ(differing, 0) << first;
    // A case meant to copy something copies something, or it would prove nothing.
    const auto untouched = makeSurface(tw, th, targetPixel);
    // This checks both ways: a case marked as changing nothing fails if SDL touches even one byte
    // of the target.
    EXPECT_EQ(std::memcmp(untouched->pixels, bySdl->pixels, std::size_t(bySdl->pitch) * std::size_t(th)) != 0,
              c.changes);
}

// Worked cuts: at (-7, -5) the picture loses 7 columns and 5 rows and 38 by 16 pixels remain; 40
// by 19 at (31, 29) is cut to 36 by 14. The part {-3, -2, 60, 30} starts outside the picture, so
// SDL moves the landing point by the same amount and the whole picture lands at (7, 8). The
// one-pixel case sits on column 66, the last one. The names become part of the test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyPicture,
    ::testing::Values(
        CopyCase{"blend", BlendMode::Normal, WHITE, {0, 0, PICTURE_W, PICTURE_H}, 9, 11, WHOLE},
        CopyCase{"blendOddPart", BlendMode::Normal, WHITE, {3, 2, 13, 17}, 5, 1, WHOLE},
        CopyCase{"blendNarrowerThanAVector", BlendMode::Normal, WHITE, {7, 0, 3, PICTURE_H}, 2, 4, WHOLE},
        CopyCase{"blendOnePixelWide", BlendMode::Normal, WHITE, {40, 3, 1, 9}, 66, 0, WHOLE},
        CopyCase{
            "blendOverTheTopLeft", BlendMode::Normal, WHITE, {0, 0, PICTURE_W, PICTURE_H}, -7, -5, WHOLE},
        CopyCase{"blendOverTheBottomRight", BlendMode::Normal, WHITE, {1, 1, 40, 19}, 31, 29, WHOLE},
        CopyCase{"blendPartPastThePicture", BlendMode::Normal, WHITE, {-3, -2, 60, 30}, 4, 6, WHOLE},
        CopyCase{"blendClipped", BlendMode::Normal, WHITE, {0, 0, PICTURE_W, PICTURE_H}, 3, 2, {5, 3, 17, 9}},
        CopyCase{"blendClipPastTheTarget",
                 BlendMode::Normal,
                 WHITE,
                 {0, 0, PICTURE_W, PICTURE_H},
                 30,
                 25,
                 {41, 30, 50, 50}},
        CopyCase{"blendEmptyClip",
                 BlendMode::Normal,
                 WHITE,
                 {0, 0, PICTURE_W, PICTURE_H},
                 3,
                 2,
                 {5, 3, 0, 9},
                 false},
        CopyCase{
            "blendOffTheTarget", BlendMode::Normal, WHITE, {0, 0, PICTURE_W, PICTURE_H}, 70, 2, WHOLE, false},
        CopyCase{"alphaModHalf",
                 BlendMode::Normal,
                 {255, 255, 255, 128},
                 {0, 0, PICTURE_W, PICTURE_H},
                 9,
                 11,
                 WHOLE},
        CopyCase{"alphaModOne", BlendMode::Normal, {255, 255, 255, 1}, {2, 0, 37, PICTURE_H}, 0, 0, WHOLE},
        CopyCase{"alphaModZero",
                 BlendMode::Normal,
                 {255, 255, 255, 0},
                 {0, 0, PICTURE_W, PICTURE_H},
                 9,
                 11,
                 WHOLE,
                 false},
        CopyCase{"colourMod", BlendMode::Normal, {200, 100, 0, 255}, {1, 0, 43, PICTURE_H}, 9, 11, WHOLE},
        CopyCase{"colourModOneChannel",
                 BlendMode::Normal,
                 {255, 255, 254, 255},
                 {0, 0, PICTURE_W, PICTURE_H},
                 -2,
                 30,
                 {0, 0, 60, 43}},
        CopyCase{"colourAndAlphaMod",
                 BlendMode::Normal,
                 {90, 250, 160, 77},
                 {0, 0, PICTURE_W, PICTURE_H},
                 9,
                 11,
                 {10, 12, 29, 7}},
        CopyCase{"additive", BlendMode::Additive, WHITE, {0, 0, PICTURE_W, PICTURE_H}, 9, 11, WHOLE},
        CopyCase{
            "additiveModulated", BlendMode::Additive, {255, 40, 130, 200}, {5, 3, 33, 15}, 40, -3, WHOLE},
        CopyCase{"none", BlendMode::None, WHITE, {0, 0, PICTURE_W, PICTURE_H}, 9, 11, {0, 0, 30, 20}},
        CopyCase{
            "noneColourMod", BlendMode::None, {10, 20, 30, 255}, {0, 0, PICTURE_W, PICTURE_H}, 9, 11, WHOLE},
        CopyCase{"noneAlphaMod", BlendMode::None, {255, 255, 255, 99}, {3, 3, 19, 11}, 60, 40, WHOLE},
        CopyCase{
            "sweepBlend", BlendMode::Normal, WHITE, {0, 0, 256, 256}, 13, 1, {0, 0, 300, 260}, true, true},
        CopyCase{"sweepAlphaMod",
                 BlendMode::Normal,
                 {255, 255, 255, 201},
                 {0, 0, 256, 256},
                 13,
                 1,
                 {0, 0, 300, 260},
                 true,
                 true},
        CopyCase{"sweepColourMod",
                 BlendMode::Normal,
                 {33, 180, 255, 255},
                 {0, 0, 256, 256},
                 13,
                 1,
                 {0, 0, 300, 260},
                 true,
                 true},
        CopyCase{"sweepAdditive",
                 BlendMode::Additive,
                 WHITE,
                 {0, 0, 256, 256},
                 13,
                 1,
                 {0, 0, 300, 260},
                 true,
                 true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// The clipping node's cut is an RGBA32 picture blended over the frame.
struct RgbaCase {
    const char* name;
    // There is no part, modulation or blend mode to choose: the whole picture is blended
    // unmodulated.
    int w, h;      // of the picture
    int x, y;      // where it lands
    SDL_Rect clip; // on the target
};

void PrintTo(const RgbaCase& c, std::ostream* os) {
    *os << c.name;
}

class BlendRgbaPicture : public ::testing::TestWithParam<RgbaCase> {};

TEST_P(BlendRgbaPicture, WritesTheBytesSdlBlitSurfaceWrites) {
    const RgbaCase& c = GetParam();
    // The same pixels as the ARGB pictures above, their bytes in RGBA order.
    Surface argb = makeSurface(c.w, c.h, picturePixel);
    // RGBA32 names the byte order in memory, red first, whatever the machine's endianness. The
    // conversion makes a new surface and can fail, hence the assertion before the picture is used.
    Surface picture(SDL_ConvertSurfaceFormat(argb.get(), SDL_PIXELFORMAT_RGBA32, 0));
    ASSERT_TRUE(picture);
    Surface bySdl = makeSurface(TARGET_W, TARGET_H, targetPixel),
            ours = makeSurface(TARGET_W, TARGET_H, targetPixel);
    SDL_SetSurfaceBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetClipRect(bySdl.get(), &c.clip);
    SDL_Rect at{c.x, c.y, 0, 0};
    // A null source rectangle means the whole picture.
    ASSERT_EQ(SDL_BlitSurface(picture.get(), nullptr, bySdl.get(), &at), 0) << SDL_GetError();

    blendRgbaPicture(PixelView{picture->pixels, picture->pitch, picture->w, picture->h}, ours.get(),
                     bySdl->clip_rect, c.x, c.y);

    // Both targets have the same size and format and so the same pitch, which lets whole rows be
    // compared at once. Unlike CopyPicture, a failure does not say where the bytes differ.
    EXPECT_EQ(std::memcmp(bySdl->pixels, ours->pixels, std::size_t(ours->pitch) * TARGET_H), 0);
    const auto untouched = makeSurface(TARGET_W, TARGET_H, targetPixel);
    // Each case in this table has to change the target; one that lands nothing would fail here.
    EXPECT_NE(std::memcmp(untouched->pixels, bySdl->pixels, std::size_t(bySdl->pitch) * TARGET_H), 0);
}

// In the clipped case the picture lies at (3, 2) and the clip starts at (5, 3), so the first pixel
// blended is (2, 1) of the picture and 17 by 9 are drawn.
INSTANTIATE_TEST_SUITE_P(Cases, BlendRgbaPicture,
                         ::testing::Values(RgbaCase{"whole", PICTURE_W, PICTURE_H, 9, 11, WHOLE},
                                           RgbaCase{"oddWidth", 13, 17, 5, 1, WHOLE},
                                           RgbaCase{"narrowerThanAVector", 3, PICTURE_H, 2, 4, WHOLE},
                                           RgbaCase{"overTheTopLeft", PICTURE_W, PICTURE_H, -7, -5, WHOLE},
                                           RgbaCase{"overTheBottomRight", 40, 19, 31, 29, WHOLE},
                                           RgbaCase{"clipped", PICTURE_W, PICTURE_H, 3, 2, {5, 3, 17, 9}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
