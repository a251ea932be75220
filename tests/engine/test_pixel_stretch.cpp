// The renderer's stretch of one area of a picture writes the very bytes SDL_SoftStretchLinear writes there
// when it stretches the whole picture: up and down, by a little and by far, sides of one and two pixels, a
// part inside a larger picture, areas at every edge and corner of the stretch and in its middle.
#include "TestPixels.h"
#include "engine/PixelStretch.h"
#include <SDL.h>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace engine;

namespace {

using testpixels::mix;
using testpixels::Surface;

struct StretchCase {
    const char* name;
    int pictureW, pictureH;
    SDL_Rect part; // of the picture
    int w, h;      // the stretch's size
};

std::ostream& operator<<(std::ostream& os, const StretchCase& c) {
    return os << c.name;
}

struct Stretch : ::testing::TestWithParam<StretchCase> {};

TEST_P(Stretch, EachAreaHasThePixelsOfSdlsWholeStretch) {
    const StretchCase& c = GetParam();
    ASSERT_TRUE(stretchMatchesSdl());
    Surface picture(SDL_CreateRGBSurfaceWithFormat(0, c.pictureW, c.pictureH, 32, SDL_PIXELFORMAT_ARGB8888));
    for (int y = 0; y < c.pictureH; ++y)
        for (int x = 0; x < c.pictureW; ++x)
            static_cast<std::uint32_t*>(picture->pixels)[y * (picture->pitch / 4) + x] =
                mix(std::uint32_t(x * 131 + y * 7919 + 1));
    Surface whole(SDL_CreateRGBSurfaceWithFormat(0, c.w, c.h, 32, SDL_PIXELFORMAT_ARGB8888));
    ASSERT_EQ(SDL_SoftStretchLinear(picture.get(), &c.part, whole.get(), nullptr), 0) << SDL_GetError();

    // The whole, each corner, each edge's strip, a middle block and single pixels at the far corners.
    const int w = c.w, h = c.h, qw = std::max(1, w / 3), qh = std::max(1, h / 3);
    const SDL_Rect areas[] = {{0, 0, w, h},
                              {0, 0, qw, qh},
                              {w - qw, 0, qw, qh},
                              {0, h - qh, qw, qh},
                              {w - qw, h - qh, qw, qh},
                              {0, 0, w, 1},
                              {0, h - 1, w, 1},
                              {0, 0, 1, h},
                              {w - 1, 0, 1, h},
                              {qw, qh, w - 2 * qw, h - 2 * qh},
                              {w - 1, h - 1, 1, 1},
                              {0, 0, 1, 1}};
    StretchScratch scratch;
    for (const SDL_Rect& a : areas) {
        if (a.w <= 0 || a.h <= 0) continue;
        std::vector<std::uint32_t> out(std::size_t(a.w * a.h) + 1, 0xdeadbeefu);
        stretchLinearArea(PixelView{picture->pixels, picture->pitch, c.pictureW, c.pictureH}, c.part, w, h, a,
                          out.data(), a.w * 4, scratch);
        EXPECT_EQ(out.back(), 0xdeadbeefu) << "wrote past the area";
        int differ = 0;
        std::string first;
        for (int y = 0; y < a.h; ++y)
            for (int x = 0; x < a.w; ++x) {
                const std::uint32_t want = static_cast<const std::uint32_t*>(
                    whole->pixels)[(a.y + y) * (whole->pitch / 4) + a.x + x];
                const std::uint32_t got = out[std::size_t(y * a.w + x)];
                if (want != got && differ++ == 0)
                    first = std::to_string(a.x + x) + "," + std::to_string(a.y + y);
            }
        EXPECT_EQ(differ, 0) << "area " << a.x << "," << a.y << " " << a.w << "x" << a.h << ": first at "
                             << first;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Stretch,
    ::testing::Values(StretchCase{"upByALittle", 40, 30, {0, 0, 40, 30}, 47, 31},
                      StretchCase{"upByFar", 24, 24, {0, 0, 24, 24}, 701, 699},
                      StretchCase{"down", 90, 70, {0, 0, 90, 70}, 37, 29},
                      StretchCase{"upOneWayDownTheOther", 50, 20, {0, 0, 50, 20}, 23, 77},
                      StretchCase{"partOfALargerPicture", 64, 48, {13, 7, 21, 17}, 160, 90},
                      StretchCase{"onePixelWide", 1, 9, {0, 0, 1, 9}, 12, 40},
                      StretchCase{"twoPixelsHigh", 9, 2, {0, 0, 9, 2}, 40, 13},
                      StretchCase{"toOnePixel", 9, 7, {0, 0, 9, 7}, 1, 1},
                      StretchCase{"aNineSlicesEdge", 30, 96, {3, 2, 21, 90}, 21, 417},
                      StretchCase{"aNineSlicesMiddle", 540, 600, {11, 9, 521, 580}, 563, 1017}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
