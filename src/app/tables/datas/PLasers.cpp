#include "PLasers.h"

namespace {

// The plane replaces the attack of 1 with the item's own.
LaserEntry beam(int id, const char* texture, int quantity, double scaleX, double y) {
    return LaserEntry{id, texture, quantity, scaleX, 0, y, 1};
}

std::map<int, LaserEntry> build() {
    std::map<int, LaserEntry> rows;
    const double widths[5] = {0.3, 0.4, 0.5, 0.6, 0.9};
    const char* bodyTextures[3] = {"l1", "l2", "l3"};
    for (int line = 0; line < 3; ++line)
        for (int level = 0; level < 5; ++level) {
            int id = line * 5 + level + 1;
            rows[id] = beam(id, bodyTextures[line], 4, widths[level], 0);
        }
    // Wingman beams: levels 1-4 share one image, level 5 has its own.
    const char* wingTextures[3][2] = {{"l4", "l5"}, {"l6", "l7"}, {"l8", "l9"}};
    const int wingFrames[3] = {2, 2, 3};
    for (int line = 0; line < 3; ++line)
        for (int level = 0; level < 5; ++level) {
            int id = 16 + line * 5 + level;
            rows[id] = beam(id, wingTextures[line][level == 4 ? 1 : 0], wingFrames[line], 1, -20);
        }
    return rows;
}

} // namespace

const std::map<int, LaserEntry> PLasers = build();
