// Places frames on one texture: shelves of falling height, 2 px apart, texture sides a multiple of 4.
#pragma once

#include <optional>
#include <vector>

namespace artgen {

struct PackRect {
    int x = 0, y = 0, w = 0, h = 0;
};

struct PackResult {
    int width = 0, height = 0;
    std::vector<PackRect> rects; // in the order of the sizes given
};

inline constexpr int PACK_PADDING = 2;
inline constexpr int MAX_TEXTURE_SIDE = 2048;

// Packs the sizes (w, h in rects) into the smallest-area texture found; nothing when they cannot fit 2048².
std::optional<PackResult> packFrames(const std::vector<PackRect>& sizes);

} // namespace artgen
