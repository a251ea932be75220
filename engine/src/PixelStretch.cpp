#include "engine/PixelStretch.h"

#include <SDL.h>
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
// Four output pixels at a time where the processor has AVX2 (asked once, at run time): a screen's first
// frame stretches a million pixels or more before its copies are kept.
#include <immintrin.h>
#define STRETCH_AVX2 __attribute__((target("avx2")))
#endif

namespace engine {

namespace {

constexpr int FRACTION_BITS = 7, ONE = 1 << FRACTION_BITS;

// Where output pixel i of a side stretched from `from` to `to` pixels reads: the source pixel in the high
// bits, the weight of the next one in the low 7. Before the first pixel's centre and past the last but one
// the edge pixel is held (weight 0).
struct Axis {
    std::int64_t start = 0, step = 0;
    int from = 0;
    Axis(int from, int to) : from(from) {
        step = std::int64_t((std::uint32_t(from) << 16) / std::uint32_t(to));
        start = ((step * 0x8000 + 0x8000) >> 16) - 0x8000;
    }
    std::int32_t at(int i) const {
        const std::int64_t fp = start + std::int64_t(i) * step;
        if (fp < 0) return 0;
        const std::int64_t index = fp >> 16;
        if (index > from - 2) return std::int32_t(from - 1) << FRACTION_BITS;
        return std::int32_t(index << FRACTION_BITS | ((fp >> (16 - FRACTION_BITS)) & (ONE - 1)));
    }
};

inline const std::uint8_t* pixelRow(const PixelView& v, int x, int y) {
    return static_cast<const std::uint8_t*>(v.pixels) + std::ptrdiff_t(y) * v.pitch + std::ptrdiff_t(x) * 4;
}

#if defined(STRETCH_AVX2)
bool hasAvx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

// blendRows sixteen channels at a time; returns how many it did.
STRETCH_AVX2 int blendRowsAvx2(const std::uint8_t* r0, const std::uint8_t* r1, unsigned fy0, unsigned fy,
                               std::uint16_t* row, int n) {
    const __m256i w0 = _mm256_set1_epi16(short(fy0)), w1 = _mm256_set1_epi16(short(fy));
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m256i a = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + i)));
        const __m256i b = _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + i)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(row + i),
                            _mm256_add_epi16(_mm256_mullo_epi16(a, w0), _mm256_mullo_epi16(b, w1)));
    }
    return i;
}

// Output pixels x and x + 1, each beside its right neighbour, channel by channel as blendColumns pairs them.
STRETCH_AVX2 inline __m256i pairOf(const std::uint16_t* row, const std::int32_t* reads, int x) {
    const __m256i v = _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + reads[x]))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + reads[x + 1])), 1);
    return _mm256_unpacklo_epi16(v, _mm256_srli_si256(v, 8));
}

// blendColumns four output pixels at a time; returns how many it did.
STRETCH_AVX2 int blendColumnsAvx2(const std::uint16_t* row, const std::int32_t* reads,
                                  const std::int32_t* weights, int w, std::uint32_t* out) {
    const __m256i first = _mm256_setr_epi32(0, 0, 0, 0, 1, 1, 1, 1);
    const __m256i second = _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3);
    // After the packs, 32-bit elements 0, 4, 1, 5 hold output pixels 0 to 3.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 0, 4, 1, 5);
    int x = 0;
    for (; x + 4 <= w; x += 4) {
        const __m256i wts =
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(weights + x)));
        const __m256i a = _mm256_srli_epi32(
            _mm256_madd_epi16(pairOf(row, reads, x), _mm256_permutevar8x32_epi32(wts, first)),
            2 * FRACTION_BITS);
        const __m256i b = _mm256_srli_epi32(
            _mm256_madd_epi16(pairOf(row, reads, x + 2), _mm256_permutevar8x32_epi32(wts, second)),
            2 * FRACTION_BITS);
        const __m256i packed = _mm256_packs_epi32(a, b);
        const __m256i bytes = _mm256_permutevar8x32_epi32(_mm256_packus_epi16(packed, packed), order);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm256_castsi256_si128(bytes));
    }
    return x;
}
#endif

// Each channel of two source rows weighted: fy0 + fy = 128, so the sums stay under 2^15.
void blendRows(const std::uint8_t* r0, const std::uint8_t* r1, unsigned fy0, unsigned fy, std::uint16_t* row,
               int n) {
    int i = 0;
#if defined(STRETCH_AVX2)
    if (hasAvx2()) i = blendRowsAvx2(r0, r1, fy0, fy, row, n);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), w0 = _mm_set1_epi16(short(fy0)), w1 = _mm_set1_epi16(short(fy));
    for (; i + 8 <= n; i += 8) {
        const __m128i a = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + i)), zero);
        const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1 + i)), zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i),
                         _mm_add_epi16(_mm_mullo_epi16(a, w0), _mm_mullo_epi16(b, w1)));
    }
#endif
    for (; i < n; ++i)
        row[i] = std::uint16_t(r0[i] * fy0 + r1[i] * fy);
}

// Each output pixel from two neighbouring columns of the blended rows (`reads`: where each one's pixel
// starts; `weights`: the next pixel's weight << 16 | its own), both blends rounded down together.
void blendColumns(const std::uint16_t* row, const std::int32_t* reads, const std::int32_t* weights, int w,
                  std::uint32_t* out) {
    int x = 0;
#if defined(STRETCH_AVX2)
    if (hasAvx2()) x = blendColumnsAvx2(row, reads, weights, w, out);
#endif
    for (; x < w; ++x) {
        const std::uint16_t* p = row + reads[x];
#if defined(__SSE2__)
        // The pixel and the next, as 16-bit channels: paired channel by channel, weighted and summed.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i pairs = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));
        __m128i sum = _mm_srli_epi32(_mm_madd_epi16(pairs, _mm_set1_epi32(weights[x])), 2 * FRACTION_BITS);
        sum = _mm_packs_epi32(sum, sum);
        out[x] = std::uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
#else
        const unsigned fx = unsigned(weights[x]) >> 16, fx0 = unsigned(weights[x]) & 0xffff;
        std::uint32_t px = 0;
        for (int k = 0; k < 4; ++k)
            px |= std::uint32_t((p[k] * fx0 + p[k + 4] * fx) >> (2 * FRACTION_BITS)) << (8 * k);
        out[x] = px;
#endif
    }
}

} // namespace

void stretchLinearArea(const PixelView& src, const SDL_Rect& part, int w, int h, const SDL_Rect& area,
                       void* out, int outPitch, StretchScratch& scratch) {
    if (area.w <= 0 || area.h <= 0 || part.w <= 0 || part.h <= 0) return;
    const Axis across(part.w, w), down(part.h, h);
    scratch.columns.resize(std::size_t(area.w));
    for (int i = 0; i < area.w; ++i)
        scratch.columns[std::size_t(i)] = across.at(area.x + i);
    // The source columns the area reads: from its first column's to the one after its last's.
    const int lo = scratch.columns.front() >> FRACTION_BITS;
    const int hi = std::min(part.w - 1, (scratch.columns.back() >> FRACTION_BITS) + 1);
    scratch.row.resize(std::size_t(hi - lo + 2) * 4);
    std::uint16_t* row = scratch.row.data();
    scratch.reads.resize(std::size_t(area.w));
    scratch.weights.resize(std::size_t(area.w));
    for (std::size_t i = 0; i < std::size_t(area.w); ++i) {
        const std::int32_t c = scratch.columns[i];
        const std::int32_t fx = c & (ONE - 1);
        scratch.reads[i] = ((c >> FRACTION_BITS) - lo) * 4;
        scratch.weights[i] = fx << 16 | (ONE - fx);
    }
    for (int y = 0; y < area.h; ++y) {
        const std::int32_t v = down.at(area.y + y);
        const int top = v >> FRACTION_BITS;
        const unsigned fy = unsigned(v & (ONE - 1)), fy0 = ONE - fy;
        const std::uint8_t* r0 = pixelRow(src, part.x + lo, part.y + top);
        const std::uint8_t* r1 = fy ? r0 + src.pitch : r0;
        const int n = (hi - lo + 1) * 4;
        blendRows(r0, r1, fy0, fy, row, n);
        std::fill(row + n, row + n + 4, std::uint16_t(0)); // read with weight 0 past the last column
        auto* to =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out) + std::ptrdiff_t(y) * outPitch);
        blendColumns(row, scratch.reads.data(), scratch.weights.data(), area.w, to);
    }
}

bool stretchMatchesSdl() {
    static const bool same = [] {
        // Every kind of step: up and down, each side, edges held and fractions of every size.
        constexpr int W = 7, H = 5;
        SDL_Surface* from = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!from) return false;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                auto* p = static_cast<std::uint8_t*>(from->pixels) + y * from->pitch + x * 4;
                for (int k = 0; k < 4; ++k)
                    p[k] = std::uint8_t((x * 97 + y * 59 + k * 43 + x * y * 13) & 255);
            }
        bool ok = true;
        StretchScratch scratch;
        for (const SDL_Point size :
             {SDL_Point{23, 17}, SDL_Point{4, 3}, SDL_Point{61, 2}, SDL_Point{5, 40}}) {
            SDL_Surface* whole =
                SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_ARGB8888);
            std::vector<std::uint32_t> mine(std::size_t(size.x * size.y));
            const SDL_Rect part{0, 0, W, H}, all{0, 0, size.x, size.y};
            ok = ok && whole && SDL_SoftStretchLinear(from, &part, whole, nullptr) == 0;
            if (ok) {
                stretchLinearArea(PixelView{from->pixels, from->pitch, W, H}, part, size.x, size.y, all,
                                  mine.data(), size.x * 4, scratch);
                for (int y = 0; y < size.y && ok; ++y)
                    ok = std::memcmp(static_cast<const std::uint8_t*>(whole->pixels) + y * whole->pitch,
                                     mine.data() + y * size.x, std::size_t(size.x) * 4) == 0;
            }
            SDL_FreeSurface(whole);
        }
        SDL_FreeSurface(from);
        return ok;
    }();
    return same;
}

} // namespace engine
