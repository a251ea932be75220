// Writes finished pictures, texts and sample data to files under the output folder.
#pragma once

#include <cairo.h>
#include <filesystem>
#include <string>
#include <string_view>

namespace artgen {

// Where a game path ("res/bg/bgUI.jpg") lands: in full under the output folder, which is the folder that
// holds the game's "res/" (the build passes its own folder).
std::filesystem::path outputPath(const std::filesystem::path& outDir, std::string_view gamePath);

// Each returns false after printing why on stderr; parent folders are created as needed.
bool writeTextFile(const std::filesystem::path& path, const std::string& text);
bool writeBinaryFile(const std::filesystem::path& path, const void* data, size_t size);
bool writePng(const std::filesystem::path& path, cairo_surface_t* surface);
// JPEG at quality 90 through SDL2_image; alpha is dropped (the backgrounds are opaque).
bool writeJpeg(const std::filesystem::path& path, cairo_surface_t* surface);

} // namespace artgen
