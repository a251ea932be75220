// Atlases and single images as data: what each file holds, and how one is rendered and written.
#pragma once

#include <cairo.h>
#include <filesystem>
#include <span>
#include <string_view>

namespace artgen {

// Draws one picture into the box (0, 0)–(w, h); variant picks among the siblings a painter draws.
using PaintFn = void (*)(cairo_t* cr, double w, double h, int variant);

// w × h is the size the game sees in points; the texture holds it `density` times finer, for effects
// that the game shows enlarged (the painter still draws into w × h).
struct FrameSpec {
    std::string_view name;
    int w = 0, h = 0;
    PaintFn paint = nullptr;
    int variant = 0;
    int density = 1;
    int pixelW() const { return w * density; }
    int pixelH() const { return h * density; }
};

struct AtlasSpec {
    std::string_view plist;   // frame list path under the output folder
    std::string_view texture; // its texture path
    std::span<const FrameSpec> frames;
};

enum class ImageFormat { Png, Jpeg };

struct ImageSpec {
    std::string_view path;
    int w = 0, h = 0;
    PaintFn paint = nullptr;
    int variant = 0;
    ImageFormat format = ImageFormat::Png;
};

// Renders, packs and writes the frame list and its texture; false after printing the reason.
bool writeAtlas(const AtlasSpec& atlas, const std::filesystem::path& outDir);
// One review picture per atlas: every frame on a checkerboard with its name under it.
bool writeContactSheet(const AtlasSpec& atlas, const std::filesystem::path& sheetDir);
bool writeImage(const ImageSpec& image, const std::filesystem::path& outDir);

} // namespace artgen
