// The one palette every picture draws from, so that splash, menus and battle read as one game.
#pragma once

#include <cstdint>

namespace artgen {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
};

constexpr Color hexColor(std::uint32_t rgb, double alpha = 1.0) {
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

constexpr Color mix(Color a, Color b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
constexpr Color lighten(Color c, double t) {
    return mix(c, {1, 1, 1, c.a}, t);
}
constexpr Color darken(Color c, double t) {
    return mix(c, {0, 0, 0, c.a}, t);
}
constexpr Color withAlpha(Color c, double a) {
    return {c.r, c.g, c.b, a};
}

// Outlines: a deep navy rather than black keeps the bright sky look.
inline constexpr Color INK = hexColor(0x141C3A);
inline constexpr Color WHITE = hexColor(0xFFFFFF);
inline constexpr Color SKY_TOP = hexColor(0x0B1F5C);
inline constexpr Color SKY_MID = hexColor(0x2A6FD6);
inline constexpr Color SKY_LOW = hexColor(0x8FD8FF);
inline constexpr Color SPACE = hexColor(0x070B24);
inline constexpr Color CYAN = hexColor(0x39E1FF);
inline constexpr Color AZURE = hexColor(0x2F8CFF);
inline constexpr Color ORANGE = hexColor(0xFF8A1F);
inline constexpr Color GOLD = hexColor(0xFFC93C);
inline constexpr Color RED = hexColor(0xF2384A);
inline constexpr Color GREEN = hexColor(0x48D65A);
inline constexpr Color PURPLE = hexColor(0xA957FF);
inline constexpr Color STEEL = hexColor(0x8A9BB8);
inline constexpr Color STEEL_DARK = hexColor(0x3B4A68);
inline constexpr Color PANEL = hexColor(0x1E3B78);

// Item quality 1..5: grey, green, blue, purple, gold.
inline constexpr Color QUALITY[6] = {hexColor(0x000000), hexColor(0x9AA3B2), hexColor(0x4CD35C),
                                     hexColor(0x3D9BFF), hexColor(0xB25CFF), hexColor(0xFFC23A)};

// Stroke widths in pixels at a sprite's native size.
inline constexpr double LINE = 2.5;
inline constexpr double LINE_THIN = 1.5;

} // namespace artgen
