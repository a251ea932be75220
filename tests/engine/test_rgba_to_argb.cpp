// An upload's conversion of RGBA32 pixels into the headless ARGB8888 layout writes the bytes
// SDL_ConvertPixels writes, over widths that are no multiple of the vector width and rows with padding.
#include "TestPixels.h"
#include "engine/PixelBlend.h"
#include <SDL.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

using testpixels::mix;

struct Case {
    int w, h;
    int srcPad, dstPad; // pixels of padding after each row
};

class RgbaToArgb : public testing::TestWithParam<Case> {};

TEST_P(RgbaToArgb, WritesTheBytesSdlConvertPixelsWrites) {
    const Case c = GetParam();
    const int srcStride = c.w + c.srcPad, dstStride = c.w + c.dstPad;
    std::vector<std::uint32_t> src(std::size_t(srcStride) * std::size_t(c.h));
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = mix(std::uint32_t(i) * 2654435761u + 17u);
    // Both targets start with the same marker, so a byte written outside the rows shows.
    constexpr std::uint32_t MARK = 0x5a5a5a5au;
    std::vector<std::uint32_t> ours(std::size_t(dstStride) * std::size_t(c.h), MARK), sdl = ours;

    engine::rgbaToArgb(src.data(), srcStride * 4, ours.data(), dstStride * 4, c.w, c.h);
    ASSERT_EQ(SDL_ConvertPixels(c.w, c.h, SDL_PIXELFORMAT_RGBA32, src.data(), srcStride * 4,
                                SDL_PIXELFORMAT_ARGB8888, sdl.data(), dstStride * 4),
              0)
        << SDL_GetError();
    ASSERT_NE(sdl, std::vector<std::uint32_t>(sdl.size(), MARK)); // SDL wrote something
    for (std::size_t i = 0; i < ours.size(); ++i)
        ASSERT_EQ(ours[i], sdl[i]) << "pixel " << i % std::size_t(dstStride) << ", row "
                                   << i / std::size_t(dstStride);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RgbaToArgb,
                         testing::Values(Case{1, 1, 0, 0}, Case{3, 2, 1, 0}, Case{4, 3, 0, 5},
                                         Case{7, 4, 2, 2}, Case{8, 2, 0, 0}, Case{9, 3, 3, 1},
                                         Case{15, 2, 0, 1}, Case{17, 5, 1, 7}, Case{643, 3, 0, 13}));

} // namespace
