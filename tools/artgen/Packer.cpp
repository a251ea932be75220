#include "Packer.h"

#include <algorithm>
#include <numeric>

namespace artgen {

namespace {

int roundUp4(int v) {
    return (v + 3) / 4 * 4;
}

// Shelf packing at a fixed width; returns the height used or nothing when a frame is wider than the width.
std::optional<PackResult> packAtWidth(const std::vector<PackRect>& sizes, const std::vector<size_t>& order,
                                      int width) {
    PackResult result;
    result.rects = sizes;
    int x = PACK_PADDING, y = PACK_PADDING, shelfHeight = 0;
    for (size_t i : order) {
        const PackRect& s = sizes[i];
        if (s.w + 2 * PACK_PADDING > width) return std::nullopt;
        if (x + s.w + PACK_PADDING > width) {
            y += shelfHeight + PACK_PADDING;
            x = PACK_PADDING;
            shelfHeight = 0;
        }
        result.rects[i] = {x, y, s.w, s.h};
        x += s.w + PACK_PADDING;
        shelfHeight = std::max(shelfHeight, s.h);
    }
    result.width = roundUp4(width);
    result.height = roundUp4(y + shelfHeight + PACK_PADDING);
    return result;
}

} // namespace

std::optional<PackResult> packFrames(const std::vector<PackRect>& sizes) {
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Tallest first; ties keep the table's order so the layout never depends on the sort's whims.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].h > sizes[b].h; });

    long long area = 0;
    int widest = 0;
    for (const auto& s : sizes) {
        area += static_cast<long long>(s.w + PACK_PADDING) * (s.h + PACK_PADDING);
        widest = std::max(widest, s.w + 2 * PACK_PADDING);
    }
    std::optional<PackResult> best;
    for (int width = std::max(64, roundUp4(widest)); width <= MAX_TEXTURE_SIDE; width += 32) {
        auto r = packAtWidth(sizes, order, width);
        if (!r || r->height > MAX_TEXTURE_SIDE) continue;
        // Prefer the smaller area, then the squarer texture.
        const long long a = static_cast<long long>(r->width) * r->height;
        if (!best || a < static_cast<long long>(best->width) * best->height ||
            (a == static_cast<long long>(best->width) * best->height &&
             std::abs(r->width - r->height) < std::abs(best->width - best->height)))
            best = std::move(r);
        if (static_cast<long long>(width) * width > area * 4) break;
    }
    return best;
}

} // namespace artgen
