// Bitmap fonts in the AngelCode text format, glyphs drawn from DejaVu Sans with gradient fill and outline.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

namespace artgen {

// Caption: white to sky blue; Price: white to gold; Plain: near-white, for labels the game tints.
enum class FontLook { Caption, Price, Plain };

struct FontSpec {
    std::string_view fntPath; // under the output folder; the page sits beside it with ".png"
    double size = 24;
    FontLook look = FontLook::Caption;
};

extern const std::span<const FontSpec> FONTS;

// Glyphs 32..126 and the ideographic comma on one page; false after printing the reason.
bool writeBitmapFont(const FontSpec& font, const std::filesystem::path& outDir);

} // namespace artgen
