#include "PixelBlend.h"

#include <SDL.h>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// x / 255 rounded down, exact for 0 <= x <= 65534 (every product of two bytes).
inline unsigned div255(unsigned x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// Each byte of the pixels in `area` becomes (d × mul[k] + add[k]) >> 8, k its place in the pixel; every
// term stays below 65536.
void mulAddShift(SDL_Surface* s, const SDL_Rect& area, const std::uint16_t mul[4],
                 const std::uint16_t add[4]) {
    for (int y = 0; y < area.h; ++y) {
        auto* row =
            static_cast<std::uint8_t*>(s->pixels) + std::ptrdiff_t(area.y + y) * s->pitch + area.x * 4;
        int x = 0;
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
        for (; x < area.w; ++x)
            for (int k = 0; k < 4; ++k) {
                std::uint8_t& d = row[x * 4 + k];
                d = std::uint8_t((unsigned(d) * mul[k] + add[k]) >> 8);
            }
    }
}

} // namespace

void blendCopyColour(SDL_Surface* s, const SDL_Rect& area, Color4B c) {
    if (area.w <= 0 || area.h <= 0 || c.a == 0) return;
    if (c.a == 255) {
        SDL_FillRect(s, &area, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255));
        return;
    }
    // d + (c − d) × a / 256 rounded down is (d × (256 − a) + c × a) / 256; alpha a + d × (255 − a) / 256 is
    // (d × (255 − a) + a × 256) / 256.
    const Uint32 colour = SDL_MapRGBA(s->format, c.r, c.g, c.b, 0);
    const Uint32 alphaMask = s->format->Amask;
    std::uint8_t bytes[4], alpha[4];
    std::memcpy(bytes, &colour, 4);
    std::memcpy(alpha, &alphaMask, 4);
    std::uint16_t mul[4], add[4];
    for (int k = 0; k < 4; ++k) {
        const bool isAlpha = alpha[k] != 0;
        mul[k] = std::uint16_t(isAlpha ? 255 - c.a : 256 - c.a);
        add[k] = std::uint16_t(isAlpha ? c.a * 256 : bytes[k] * c.a);
    }
    mulAddShift(s, area, mul, add);
}

void blendFillRect(SDL_Surface* s, const SDL_Rect& area, Color4B c) {
    if (area.w <= 0 || area.h <= 0) return;
    const unsigned inva = 255u - c.a;
    // The colour's share, premultiplied, laid out as the surface's bytes.
    const Uint32 addPixel =
        SDL_MapRGBA(s->format, Uint8(c.r * c.a / 255), Uint8(c.g * c.a / 255), Uint8(c.b * c.a / 255), c.a);
    std::uint8_t add[4];
    std::memcpy(add, &addPixel, 4);
    for (int y = 0; y < area.h; ++y) {
        auto* row =
            static_cast<std::uint8_t*>(s->pixels) + std::ptrdiff_t(area.y + y) * s->pitch + area.x * 4;
        int x = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i keep = _mm_set1_epi16(short(inva));
        const __m128i one = _mm_set1_epi16(1);
        const __m128i addv = _mm_unpacklo_epi8(_mm_set1_epi32(int(addPixel)), zero);
        for (; x + 4 <= area.w; x += 4) {
            __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x * 4));
            __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(px, zero), keep);
            __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(px, zero), keep);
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

} // namespace engine
