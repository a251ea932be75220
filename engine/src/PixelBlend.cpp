/*
 * Blends 32-bit pixels in plain memory: colour fills, picture copies with or without modulation,
 * and red-blue swaps. Picture copies are first cut to the picture and the clip, then handed on row
 * by row, while fills go straight to their rows. Most row loops run in up to three stages, eight
 * pixels with AVX2, four with SSE2, then single ones, sharing one counter `x` so that each stage
 * starts where the last stopped. The stages must give the same bytes, so a change to one formula
 * has to be made in its wider versions too, or results would differ along a row.
 */
#include "engine/PixelBlend.h"

#include <SDL.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
// Eight pixels at a time where the processor has AVX2 (asked once, at run time); the four-pixel loops
// then take what is left of a row, and one pixel at a time the last few.
#include <immintrin.h>
// Lets a single function use AVX2 while the rest is built for the baseline processor. Such a
// function may run only after hasAvx2() has returned true, or the processor meets instructions it
// doesn't know.
#define PIXEL_AVX2 __attribute__((target("avx2")))
#endif

namespace engine {

namespace {

using Px = std::uint32_t;

// x / 255 rounded down, exact for 0 <= x <= 65534 (every product of two bytes).
inline unsigned div255(unsigned x) {
    // 254 gives 255 >> 8 = 0, 255 gives 256 >> 8 = 1, and 255 × 255 = 65025 gives 65280 >> 8 =
    // 255.
    return (x + 1 + (x >> 8)) >> 8;
}

#if defined(PIXEL_AVX2)
bool hasAvx2() {
    // A function-local static, so the processor is asked on the first call and later calls, one
    // per row, read the stored answer.
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

// div255 in sixteen 16-bit lanes. For a product of two bytes the largest sum is 65280, so no lane
// overflows.
PIXEL_AVX2 inline __m256i div255x16(__m256i x) {
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), _mm256_srli_epi16(x, 8)), 8);
}

// Unaligned, because a row may begin at any pixel.
PIXEL_AVX2 inline __m256i load8(const void* p) {
    return _mm256_loadu_si256(static_cast<const __m256i*>(p));
}

PIXEL_AVX2 inline void store8(void* p, __m256i v) {
    _mm256_storeu_si256(static_cast<__m256i*>(p), v);
}

// mulAddShift's row, eight pixels at a time; returns how many it did.
PIXEL_AVX2 int mulAddShiftAvx2(std::uint8_t* row, int w, const std::uint16_t mul[4],
                               const std::uint16_t add[4]) {
    const __m256i zero = _mm256_setzero_si256();
    // The unpack instructions work within each 128-bit half, so the four factors are repeated to
    // meet byte k of each pixel in lane k.
    const __m256i mulv = _mm256_broadcastsi128_si256(
        _mm_setr_epi16(short(mul[0]), short(mul[1]), short(mul[2]), short(mul[3]), short(mul[0]),
                       short(mul[1]), short(mul[2]), short(mul[3])));
    const __m256i addv = _mm256_broadcastsi128_si256(
        _mm_setr_epi16(short(add[0]), short(add[1]), short(add[2]), short(add[3]), short(add[0]),
                       short(add[1]), short(add[2]), short(add[3])));
    int x = 0;
    // With w = 13 this does 8 and returns 8; the four-pixel loop then does 4 and the last pixel is
    // done singly.
    for (; x + 8 <= w; x += 8) {
        const __m256i px = load8(row + x * 4);
        // The low 16 bits hold the whole result as every term is below 65536; the cast of the
        // factors to short changes only how the bits are read.
        const __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(px, zero), mulv), addv);
        const __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(px, zero), mulv), addv);
        // The logical shift treats lanes above 32767 as unsigned. Packing works per half just as
        // unpacking did, so the pixels come back in their order.
        store8(row + x * 4, _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8)));
    }
    return x;
}

// blendFillRect's row, eight pixels at a time; returns how many it did.
PIXEL_AVX2 int blendFillAvx2(std::uint8_t* row, int w, unsigned inva, Px addPixel) {
    const __m256i zero = _mm256_setzero_si256();
    // One factor for all four bytes: alpha fades by the same share as the colours.
    const __m256i keep = _mm256_set1_epi16(short(inva));
    // All eight pixels are equal, so the low unpack alone serves both halves.
    const __m256i addv = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(addPixel)), zero);
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m256i px = load8(row + x * 4);
        const __m256i lo = div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(px, zero), keep));
        const __m256i hi = div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(px, zero), keep));
        // The sum stays within a byte: what is kept is at most inva and the colour's share at most
        // 255 - inva.
        store8(row + x * 4, _mm256_packus_epi16(_mm256_add_epi16(lo, addv), _mm256_add_epi16(hi, addv)));
    }
    return x;
}

// Each pixel's alpha (16-bit lanes 3 and 7 of each half) in all four of its lanes.
PIXEL_AVX2 inline __m256i alphaLanes16(__m256i x) {
    // 0xff selects lane 3 for all four places of a pixel.
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(x, 0xff), 0xff);
}

// blendPixel (see below), eight pixels at a time; returns how many it did.
PIXEL_AVX2 int blendRowAvx2(const Px* src, Px* dst, int w) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(int(0xff000000u));
    // 255 in each pixel's alpha lane and 0 elsewhere. Or-ed with the spread alpha it makes the
    // alpha lane's factor 255 and leaves the colour lanes at a.
    const __m256i alphaLane = _mm256_set1_epi64x(std::int64_t(255) << 48);
    const __m256i all255 = _mm256_set1_epi16(255);
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m256i s = load8(src + x);
        const __m256i alpha = _mm256_and_si256(s, alphaMask);
        const __m256i clear = _mm256_cmpeq_epi32(alpha, zero);
        // -1 means all 32 mask bits are set: eight clear pixels, and the destination stays as it
        // is.
        if (_mm256_movemask_epi8(clear) == -1) continue;
        const __m256i opaque = _mm256_cmpeq_epi32(alpha, alphaMask);
        // Eight opaque pixels replace the destination, which then need not be read.
        if (_mm256_movemask_epi8(opaque) == -1) {
            store8(dst + x, s);
            continue;
        }
        const __m256i d = load8(dst + x);
        __m256i out[2];
        for (int half = 0; half < 2; ++half) {
            const __m256i sw = half ? _mm256_unpackhi_epi8(s, zero) : _mm256_unpacklo_epi8(s, zero);
            const __m256i dw = half ? _mm256_unpackhi_epi8(d, zero) : _mm256_unpacklo_epi8(d, zero);
            const __m256i a = alphaLanes16(sw);
            const __m256i from = _mm256_srli_epi16(_mm256_mullo_epi16(sw, _mm256_or_si256(a, alphaLane)), 8);
            // For a byte, xor with 255 is 255 - a.
            const __m256i kept = _mm256_srli_epi16(_mm256_mullo_epi16(dw, _mm256_xor_si256(a, all255)), 8);
            out[half] = _mm256_add_epi16(from, kept);
        }
        __m256i blended = _mm256_packus_epi16(out[0], out[1]);
        // Opaque pixels take the source itself, because the arithmetic would give 255 × 255 >> 8 =
        // 254 for a full channel.
        blended = _mm256_blendv_epi8(blended, s, opaque);
        // Clear pixels take the destination back for the same reason: 200 × 255 >> 8 would be 199.
        store8(dst + x, _mm256_blendv_epi8(blended, d, clear));
    }
    return x;
}

// modulatePixel (see below), eight pixels at a time; returns how many it did.
PIXEL_AVX2 int modulateRowAvx2(const Px* src, Px* dst, int w, Px m, BlendMode blend) {
    const __m256i zero = _mm256_setzero_si256();
    // The modulation pixel widened to 16 bits, the same four lanes for every pixel.
    const __m256i mw = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(m)), zero);
    const __m256i alphaMask = _mm256_set1_epi32(int(0xff000000u));
    const __m256i alphaLane = _mm256_set1_epi64x(std::int64_t(255) << 48);
    const __m256i all255 = _mm256_set1_epi16(255);
    const __m256i colourMask = _mm256_set1_epi32(0x00ffffff);
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m256i s = load8(src + x);
        // BlendMode::None is left out of the shortcut since it replaces the destination, and a
        // clear source pixel must still be written.
        if (blend != BlendMode::None &&
            _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(s, alphaMask), zero)) == -1)
            continue;
        const __m256i d = load8(dst + x);
        __m256i out[2];
        for (int half = 0; half < 2; ++half) {
            const __m256i sw = half ? _mm256_unpackhi_epi8(s, zero) : _mm256_unpacklo_epi8(s, zero);
            const __m256i mod = div255x16(_mm256_mullo_epi16(sw, mw));
            if (blend == BlendMode::None) {
                // No premultiplying and no destination here: the modulated pixel is the result.
                out[half] = mod;
                continue;
            }
            const __m256i a = alphaLanes16(mod);
            // The alpha lane is multiplied by 255 and divided by 255, so it stays alpha.
            const __m256i premul = div255x16(_mm256_mullo_epi16(mod, _mm256_or_si256(a, alphaLane)));
            if (blend == BlendMode::Additive) {
                out[half] = premul;
                continue;
            }
            const __m256i dw = half ? _mm256_unpackhi_epi8(d, zero) : _mm256_unpacklo_epi8(d, zero);
            out[half] =
                _mm256_add_epi16(premul, div255x16(_mm256_mullo_epi16(dw, _mm256_xor_si256(a, all255))));
        }
        const __m256i packed = _mm256_packus_epi16(out[0], out[1]);
        // Clearing the alpha byte before the saturating add keeps the destination's alpha, while
        // colours stop at 255.
        store8(dst + x, blend == BlendMode::Additive
                            ? _mm256_adds_epu8(_mm256_and_si256(packed, colourMask), d)
                            : packed);
    }
    return x;
}
#endif

// Each byte of the pixels in `area` becomes (d × mul[k] + add[k]) >> 8, k its place in the pixel; every
// term stays below 65536.
void mulAddShift(SDL_Surface* s, const SDL_Rect& area, const std::uint16_t mul[4],
                 const std::uint16_t add[4]) {
    // The pitch is in bytes and the pixels are four bytes wide. Nothing here cuts `area`, so it
    // must lie inside the surface.
    for (int y = 0; y < area.h; ++y) {
        auto* row =
            static_cast<std::uint8_t*>(s->pixels) + std::ptrdiff_t(area.y + y) * s->pitch + area.x * 4;
        int x = 0;
#if defined(PIXEL_AVX2)
        if (hasAvx2()) x = mulAddShiftAvx2(row, area.w, mul, add);
#endif
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i mulv = _mm_setr_epi16(short(mul[0]), short(mul[1]), short(mul[2]), short(mul[3]),
                                            short(mul[0]), short(mul[1]), short(mul[2]), short(mul[3]));
        const __m128i addv = _mm_setr_epi16(short(add[0]), short(add[1]), short(add[2]), short(add[3]),
                                            short(add[0]), short(add[1]), short(add[2]), short(add[3]));
        for (; x + 4 <= area.w; x += 4) {
            __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x * 4));
            __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(px, zero), mulv), addv);
            __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(px, zero), mulv), addv);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x * 4),
                             _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8)));
        }
#endif
        // Finishes the row, or does all of it where neither wider loop is built.
        for (; x < area.w; ++x)
            for (int k = 0; k < 4; ++k) {
                std::uint8_t& d = row[x * 4 + k];
                d = std::uint8_t((unsigned(d) * mul[k] + add[k]) >> 8);
            }
    }
}

} // namespace

// Colour laid over an area with division by 256, the rounding mulAddShift works in. `area` must
// already lie within the surface, as the blended path doesn't cut it.
void blendCopyColour(SDL_Surface* s, const SDL_Rect& area, Color4B c) {
    if (area.w <= 0 || area.h <= 0 || c.a == 0) return;
    // Solid colour needs its own path: with a = 255 the formula would turn 0 under 255 into 255 ×
    // 255 >> 8 = 254.
    if (c.a == 255) {
        SDL_FillRect(s, &area, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255));
        return;
    }
    // d + (c − d) × a / 256 rounded down is (d × (256 − a) + c × a) / 256; alpha a + d × (255 − a) / 256 is
    // (d × (255 − a) + a × 256) / 256.
    const Uint32 colour = SDL_MapRGBA(s->format, c.r, c.g, c.b, 0);
    const Uint32 alphaMask = s->format->Amask;
    std::uint8_t bytes[4], alpha[4];
    // Copying to bytes gives each channel's place in memory, whatever the format's channel order;
    // the nonzero byte of the mask marks alpha. Without an alpha mask all four bytes are treated
    // as colour.
    std::memcpy(bytes, &colour, 4);
    std::memcpy(alpha, &alphaMask, 4);
    std::uint16_t mul[4], add[4];
    for (int k = 0; k < 4; ++k) {
        const bool isAlpha = alpha[k] != 0;
        // With a = 128, 200 over 100 gives (100 × 128 + 200 × 128) >> 8 = 150. The largest sum is
        // 65280, which fits the 16-bit lanes.
        mul[k] = std::uint16_t(isAlpha ? 255 - c.a : 256 - c.a);
        add[k] = std::uint16_t(isAlpha ? c.a * 256 : bytes[k] * c.a);
    }
    mulAddShift(s, area, mul, add);
}

// Uses division by 255, unlike blendCopyColour: 200 at alpha 128 over 100 gives 100 + 49 = 149.
// Alpha 0 leaves every byte as it was and 255 writes the plain colour, so neither needs a case of
// its own. `area` must lie inside the surface.
void blendFillRect(SDL_Surface* s, const SDL_Rect& area, Color4B c) {
    if (area.w <= 0 || area.h <= 0) return;
    const unsigned inva = 255u - c.a;
    // The colour's share, premultiplied, laid out as the surface's bytes.
    const Uint32 addPixel =
        SDL_MapRGBA(s->format, Uint8(c.r * c.a / 255), Uint8(c.g * c.a / 255), Uint8(c.b * c.a / 255), c.a);
    std::uint8_t add[4];
    // The same share byte by byte in memory order, for the single-pixel loop.
    std::memcpy(add, &addPixel, 4);
    for (int y = 0; y < area.h; ++y) {
        auto* row =
            static_cast<std::uint8_t*>(s->pixels) + std::ptrdiff_t(area.y + y) * s->pitch + area.x * 4;
        int x = 0;
#if defined(PIXEL_AVX2)
        if (hasAvx2()) x = blendFillAvx2(row, area.w, inva, addPixel);
#endif
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i keep = _mm_set1_epi16(short(inva));
        const __m128i one = _mm_set1_epi16(1);
        const __m128i addv = _mm_unpacklo_epi8(_mm_set1_epi32(int(addPixel)), zero);
        for (; x + 4 <= area.w; x += 4) {
            __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x * 4));
            __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(px, zero), keep);
            __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(px, zero), keep);
            // div255 written out on eight lanes, matching the single-pixel loop below.
            lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(lo, one), _mm_srli_epi16(lo, 8)), 8);
            hi = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(hi, one), _mm_srli_epi16(hi, 8)), 8);
            lo = _mm_add_epi16(lo, addv);
            hi = _mm_add_epi16(hi, addv);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x * 4), _mm_packus_epi16(lo, hi));
        }
#endif
        for (; x < area.w; ++x)
            for (int k = 0; k < 4; ++k) {
                std::uint8_t& d = row[x * 4 + k];
                d = std::uint8_t(div255(d * inva) + add[k]);
            }
    }
}

namespace {

// SDL's loop for a blended copy without modulation (see copyPicture).
inline Px blendPixel(Px s, Px d) {
    // Alpha is the top byte of the pixel value. The two early returns are part of the result, not
    // just a shortcut, since the division by 256 below would darken both cases slightly.
    const unsigned a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const unsigned keep = 255 - a;
    // The two products are shifted down separately, so each loses its fraction: 200 over 100 at
    // alpha 128 gives 100 + 49 = 149. Adding before shifting would give other results than the
    // wider loops.
    Px out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((s >> shift & 255) * a >> 8) + ((d >> shift & 255) * keep >> 8)) << shift;
    // Source alpha is weighed by 255 instead of by itself: 128 over 255 gives 127 + 126 = 253.
    return out | (((255 * a >> 8) + ((d >> 24) * keep >> 8)) << 24);
}

// SDL's loop for every other copy; `m` holds the modulation as a pixel (alpha in the top byte).
inline Px modulatePixel(Px s, Px d, Px m, BlendMode blend) {
    // The modulated alpha, not the source's own, does the premultiplying below. Source 200 and
    // alpha 255 with modulation 128 in both give a colour of 100 and an alpha of 128.
    unsigned c[3], a = div255((s >> 24) * (m >> 24));
    for (int k = 0; k < 3; ++k)
        c[k] = div255((s >> (8 * k) & 255) * (m >> (8 * k) & 255));
    Px out = 0;
    if (blend == BlendMode::None) {
        for (int k = 0; k < 3; ++k)
            out |= c[k] << (8 * k);
        return out | a << 24;
    }
    for (int k = 0; k < 3; ++k) {
        // Continuing with colour 100 and alpha 128, premul is 50; over a destination of 100,
        // Normal gives 50 + 49 = 99 and Additive 150.
        const unsigned premul = div255(c[k] * a), dc = d >> (8 * k) & 255;
        const unsigned v =
            blend == BlendMode::Normal ? premul + div255((255 - a) * dc) : std::min(premul + dc, 255u);
        out |= v << (8 * k);
    }
    const unsigned da = d >> 24;
    // Additive leaves the destination's alpha alone.
    return out | (blend == BlendMode::Normal ? a + div255((255 - a) * da) : da) << 24;
}

#if defined(__SSE2__)
inline __m128i div255x8(__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_set1_epi16(1)), _mm_srli_epi16(x, 8)), 8);
}

// Each pixel's alpha (16-bit lanes 3 and 7) in all four of its lanes.
inline __m128i alphaLanes(__m128i x) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(x, 0xff), 0xff);
}

// Four pixels of blendPixel.
inline __m128i blend4(__m128i s, __m128i d) {
    // The four pixels may mix clear, opaque and translucent ones, so all are calculated and the
    // special cases are put in afterwards by mask.
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    const __m128i all255 = _mm_set1_epi16(255);
    __m128i out[2];
    for (int half = 0; half < 2; ++half) {
        const __m128i sw = half ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
        const __m128i dw = half ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
        const __m128i a = alphaLanes(sw);
        // The source's alpha channel is weighed by 255, the colour channels by a.
        const __m128i from = _mm_srli_epi16(_mm_mullo_epi16(sw, _mm_or_si128(a, alphaLane)), 8);
        // xor with 255 gives 255 - a for each lane.
        const __m128i kept = _mm_srli_epi16(_mm_mullo_epi16(dw, _mm_xor_si128(a, all255)), 8);
        out[half] = _mm_add_epi16(from, kept);
    }
    __m128i blended = _mm_packus_epi16(out[0], out[1]);
    const __m128i alphaMask = _mm_set1_epi32(int(0xff000000u));
    const __m128i alpha = _mm_and_si128(s, alphaMask);
    const __m128i opaque = _mm_cmpeq_epi32(alpha, alphaMask);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    // SSE2 has no blend instruction, so and / andnot with an all-ones or all-zero mask picks per
    // pixel: the source where opaque, then the destination where clear.
    blended = _mm_or_si128(_mm_and_si128(opaque, s), _mm_andnot_si128(opaque, blended));
    return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, blended));
}

// Four pixels of modulatePixel; `m` is the modulation in 16-bit lanes, twice.
inline __m128i modulate4(__m128i s, __m128i d, __m128i m, BlendMode blend) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    const __m128i all255 = _mm_set1_epi16(255);
    __m128i out[2];
    for (int half = 0; half < 2; ++half) {
        const __m128i sw = half ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
        const __m128i mod = div255x8(_mm_mullo_epi16(sw, m));
        // Matches modulatePixel's early return: modulated but neither premultiplied nor mixed with
        // the destination.
        if (blend == BlendMode::None) {
            out[half] = mod;
            continue;
        }
        const __m128i a = alphaLanes(mod);
        // Colour times alpha; the alpha lane times 255 stays alpha.
        const __m128i premul = div255x8(_mm_mullo_epi16(mod, _mm_or_si128(a, alphaLane)));
        if (blend == BlendMode::Additive) {
            out[half] = premul;
            continue;
        }
        const __m128i dw = half ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
        // Cannot pass 255: premul is at most a and the kept part at most 255 - a.
        out[half] = _mm_add_epi16(premul, div255x8(_mm_mullo_epi16(dw, _mm_xor_si128(a, all255))));
    }
    const __m128i packed = _mm_packus_epi16(out[0], out[1]);
    if (blend != BlendMode::Additive) return packed;
    // Colour added with saturation; the destination's alpha kept.
    const __m128i colourMask = _mm_set1_epi32(0x00ffffff);
    return _mm_adds_epu8(_mm_and_si128(packed, colourMask), d);
}
#endif

// One row of the unmodulated Normal copy; blendPixel defines the result for every width.
void blendRow(const Px* src, Px* dst, int w) {
    int x = 0;
#if defined(PIXEL_AVX2)
    if (hasAvx2()) x = blendRowAvx2(src, dst, w);
#endif
#if defined(__SSE2__)
    const __m128i alphaMask = _mm_set1_epi32(int(0xff000000u));
    for (; x + 4 <= w; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        const __m128i alpha = _mm_and_si128(s, alphaMask);
        // Runs of clear or opaque pixels, common in pictures, need no arithmetic.
        const int clear = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, _mm_setzero_si128()));
        // All 16 mask bits set means all four pixels are clear.
        if (clear == 0xffff) continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaMask)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), blend4(s, d));
    }
#endif
    for (; x < w; ++x)
        dst[x] = blendPixel(src[x], dst[x]);
}

// One row of a modulated or additive copy; modulatePixel defines the result for every width.
void modulateRow(const Px* src, Px* dst, int w, Px m, BlendMode blend) {
    int x = 0;
#if defined(PIXEL_AVX2)
    if (hasAvx2()) x = modulateRowAvx2(src, dst, w, m, blend);
#endif
#if defined(__SSE2__)
    // The low unpack yields the modulation's four channels twice, as modulate4 expects.
    const __m128i mw = _mm_unpacklo_epi8(_mm_set1_epi32(int(m)), _mm_setzero_si128());
    const __m128i alphaMask = _mm_set1_epi32(int(0xff000000u));
    for (; x + 4 <= w; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        // Clear pixels change nothing when blended or added.
        if (blend != BlendMode::None &&
            _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), _mm_setzero_si128())) == 0xffff)
            continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), modulate4(s, d, mw, blend));
    }
#endif
    for (; x < w; ++x)
        dst[x] = modulatePixel(src[x], dst[x], m, blend);
}

// SDL_BlitSurface's cuts: the part to the picture (moving the corner with it), then the copy to the clip.
// False when nothing is left.
bool cutBlit(const PixelView& src, SDL_Rect& part, const SDL_Rect& clip, int& x, int& y) {
    // With part.x = -3, width 10 and x = 5, the copy becomes 7 wide, from column 0 to x = 8.
    if (part.x < 0) {
        part.w += part.x;
        x -= part.x;
        part.x = 0;
    }
    part.w = std::min(part.w, src.w - part.x);
    if (part.y < 0) {
        part.h += part.y;
        y -= part.y;
        part.y = 0;
    }
    part.h = std::min(part.h, src.h - part.y);
    // With x = -4 and a clip starting at 0, four columns go: x becomes 0 and part.x moves on by 4,
    // keeping the picture in place.
    if (const int dx = clip.x - x; dx > 0) {
        part.w -= dx;
        x += dx;
        part.x += dx;
    }
    if (const int dx = x + part.w - clip.x - clip.w; dx > 0) part.w -= dx;
    if (const int dy = clip.y - y; dy > 0) {
        part.h -= dy;
        y += dy;
        part.y += dy;
    }
    if (const int dy = y + part.h - clip.y - clip.h; dy > 0) part.h -= dy;
    // A copy wholly outside ends with a zero or negative size, which this catches.
    return part.w > 0 && part.h > 0;
}

// SDL's loop for a blended copy of an RGBA32 picture (see blendRgbaPicture).
inline Px blendRgbaPixel(Px s, Px d) {
    const unsigned a = s >> 24;
    if (a == 0) return d;
    // Red and blue change places; green and alpha stay.
    const Px swapped = (s & 0xff00ff00u) | (s >> 16 & 255) | (s & 255) << 16;
    // Returned as it is because the formula below would still mix in 1/256 of the destination.
    if (a == 255) return swapped;
    // Both products are added before the shift, unlike blendPixel: 200 over 100 at alpha 128 gives
    // 38400 >> 8 = 150.
    Px out = 0;
    for (int shift = 0; shift < 24; shift += 8)
        out |= (((d >> shift & 255) * (256 - a) + (swapped >> shift & 255) * a) >> 8) << shift;
    return out | (((d >> 24) * (255 - a) + a * 256) >> 8) << 24;
}

#if defined(__SSE2__)
// Four pixels of blendRgbaPixel: d × (256 − a) + s × a for colours, d × (255 − a) + a × 256 for alpha,
// each over 256 (every term below 65536).
inline __m128i blendRgba4(__m128i s, __m128i d) {
    const __m128i zero = _mm_setzero_si128();
    // Here -1 is a full 16-bit mask for choosing lanes, not the factor 255 that blend4 uses.
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    // Less alpha this gives 256 - a for the colours and 255 - a for the alpha lane.
    const __m128i colourBase = _mm_setr_epi16(256, 256, 256, 255, 256, 256, 256, 255);
    __m128i out[2], swapped[2];
    for (int half = 0; half < 2; ++half) {
        __m128i sw = half ? _mm_unpackhi_epi8(s, zero) : _mm_unpacklo_epi8(s, zero);
        // R, G, B, A to the frame's B, G, R, A.
        sw = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sw, 0xc6), 0xc6);
        // Kept for the opaque pixels, which take the swapped source unblended.
        swapped[half] = sw;
        const __m128i dw = half ? _mm_unpackhi_epi8(d, zero) : _mm_unpacklo_epi8(d, zero);
        const __m128i a = alphaLanes(sw);
        const __m128i keep = _mm_sub_epi16(colourBase, a);
        // The source's share: its colours times a; in the alpha lane, a times 256.
        const __m128i from = _mm_or_si128(_mm_andnot_si128(alphaLane, _mm_mullo_epi16(sw, a)),
                                          _mm_and_si128(alphaLane, _mm_slli_epi16(a, 8)));
        // At most 65280 before the logical shift, so the 16-bit lanes hold it.
        out[half] = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(dw, keep), from), 8);
    }
    const __m128i blended = _mm_packus_epi16(out[0], out[1]);
    const __m128i copied = _mm_packus_epi16(swapped[0], swapped[1]);
    const __m128i alphaMask = _mm_set1_epi32(int(0xff000000u));
    const __m128i alpha = _mm_and_si128(s, alphaMask);
    const __m128i opaque = _mm_cmpeq_epi32(alpha, alphaMask);
    const __m128i clear = _mm_cmpeq_epi32(alpha, zero);
    // Opaque pixels take the swapped copy, then clear ones the untouched destination, as in
    // blendRgbaPixel's early returns.
    const __m128i out4 = _mm_or_si128(_mm_and_si128(opaque, copied), _mm_andnot_si128(opaque, blended));
    return _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, out4));
}
#endif

// Skips groups of four clear pixels; groups with anything else go through blendRgba4, which
// settles clear and opaque pixels itself.
void blendRgbaRow(const Px* src, Px* dst, int w) {
    int x = 0;
#if defined(__SSE2__)
    const __m128i alphaMask = _mm_set1_epi32(int(0xff000000u));
    for (; x + 4 <= w; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphaMask), _mm_setzero_si128())) == 0xffff)
            continue;
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), blendRgba4(s, d));
    }
#endif
    for (; x < w; ++x)
        dst[x] = blendRgbaPixel(src[x], dst[x]);
}

// The pitch counts bytes and `x` counts pixels, so the row step is made on a byte pointer and the
// column step after the cast.
Px* rowAt(SDL_Surface* s, int x, int y) {
    return reinterpret_cast<Px*>(static_cast<std::uint8_t*>(s->pixels) + std::ptrdiff_t(y) * s->pitch) + x;
}

const Px* rowAt(const PixelView& v, int x, int y) {
    return reinterpret_cast<const Px*>(static_cast<const std::uint8_t*>(v.pixels) +
                                       std::ptrdiff_t(y) * v.pitch) +
           x;
}

} // namespace

// Draws the whole picture with its corner at (x, y). The corner is passed by value, so cutBlit may
// move it without the caller seeing.
void blendRgbaPicture(const PixelView& src, SDL_Surface* dst, const SDL_Rect& clip, int x, int y) {
    SDL_Rect part{0, 0, src.w, src.h};
    if (!cutBlit(src, part, clip, x, y)) return;
    for (int row = 0; row < part.h; ++row)
        blendRgbaRow(rowAt(src, part.x, part.y + row), rowAt(dst, x, y + row), part.w);
}

// Cuts the copy, then picks the cheapest row loop that gives the right result.
void copyPicture(const PixelView& src, SDL_Rect part, SDL_Surface* dst, const SDL_Rect& clip, int x, int y,
                 Color4B mod, BlendMode blend) {
    if (!cutBlit(src, part, clip, x, y)) return;
    const bool modulated = mod.r != 255 || mod.g != 255 || mod.b != 255 || mod.a != 255;
    // Laid out like the pixels, alpha on top and blue lowest, so modulatePixel can pair channels
    // by shift.
    const Px m = Px(mod.a) << 24 | Px(mod.r) << 16 | Px(mod.g) << 8 | mod.b;
    for (int row = 0; row < part.h; ++row) {
        const auto* from = reinterpret_cast<const Px*>(static_cast<const std::uint8_t*>(src.pixels) +
                                                       std::ptrdiff_t(part.y + row) * src.pitch) +
                           part.x;
        auto* to = reinterpret_cast<Px*>(static_cast<std::uint8_t*>(dst->pixels) +
                                         std::ptrdiff_t(y + row) * dst->pitch) +
                   x;
        // A plain copy needs no arithmetic. Unmodulated Normal must go to blendRow, whose division
        // by 256 rounds differently from modulateRow. Additive lands in modulateRow even
        // unmodulated, where multiplying by 255 and dividing by 255 changes nothing.
        if (!modulated && blend == BlendMode::None)
            std::memcpy(to, from, std::size_t(part.w) * 4);
        else if (!modulated && blend == BlendMode::Normal)
            blendRow(from, to, part.w);
        else
            modulateRow(from, to, part.w, m, blend);
    }
}

namespace {

// 0xff112233 becomes 0xff332211.
inline Px swapRedBlue(Px p) {
    return (p & 0xff00ff00u) | ((p & 0xffu) << 16) | ((p >> 16) & 0xffu);
}

#if defined(PIXEL_AVX2)
PIXEL_AVX2 int swapRedBlueAvx2(const Px* src, Px* dst, int w) {
    const __m256i keep = _mm256_set1_epi32(int(0xff00ff00u)), low = _mm256_set1_epi32(0xff);
    int x = 0;
    for (; x + 8 <= w; x += 8) {
        const __m256i p = load8(src + x);
        // The low byte goes up to bits 16 to 23 and the next line brings that byte down; masking
        // keeps neighbouring channels out.
        const __m256i red = _mm256_slli_epi32(_mm256_and_si256(p, low), 16);
        const __m256i blue = _mm256_and_si256(_mm256_srli_epi32(p, 16), low);
        store8(dst + x, _mm256_or_si256(_mm256_and_si256(p, keep), _mm256_or_si256(red, blue)));
    }
    return x;
}
#endif

} // namespace

// Opens modulateRow to callers that have a single row. Nothing is cut here, so both rows must hold
// `w` pixels.
void modulatedRow(const std::uint32_t* src, std::uint32_t* dst, int w, Color4B mod, BlendMode blend) {
    modulateRow(src, dst, w, Px(mod.a) << 24 | Px(mod.r) << 16 | Px(mod.g) << 8 | mod.b, blend);
}

// Both pitches are in bytes and may differ. Each group is read before it is written at the same
// place, so src and dst may be one block if the pitches match.
void rgbaToArgb(const void* src, int srcPitch, void* dst, int dstPitch, int w, int h) {
    for (int y = 0; y < h; ++y) {
        const Px* from =
            reinterpret_cast<const Px*>(static_cast<const std::uint8_t*>(src) + std::ptrdiff_t(y) * srcPitch);
        Px* to = reinterpret_cast<Px*>(static_cast<std::uint8_t*>(dst) + std::ptrdiff_t(y) * dstPitch);
        int x = 0;
#if defined(PIXEL_AVX2)
        if (hasAvx2()) x = swapRedBlueAvx2(from, to, w);
#endif
#if defined(__SSE2__)
        const __m128i keep = _mm_set1_epi32(int(0xff00ff00u)), low = _mm_set1_epi32(0xff);
        for (; x + 4 <= w; x += 4) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + x));
            const __m128i red = _mm_slli_epi32(_mm_and_si128(p, low), 16);
            const __m128i blue = _mm_and_si128(_mm_srli_epi32(p, 16), low);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + x),
                             _mm_or_si128(_mm_and_si128(p, keep), _mm_or_si128(red, blue)));
        }
#endif
        // Takes the last pixels of the row, fewer than four when the SSE2 loop is built.
        for (; x < w; ++x)
            to[x] = swapRedBlue(from[x]);
    }
}

} // namespace engine
