/*
 * Turns an ordered list of names into a table keyed by position.
 */
#include "ETextures.h"

namespace {

std::map<int, TextureRow> build() {
    // The first name gets key 1, and inserting a name shifts the keys after it.
    const char* names[20] = {"x7",  "x14", "x8", "x4", "x101", "x10", "x15", "x13", "x11",  "x16",
                             "x17", "x12", "x9", "x3", "x1",   "x2",  "x5",  "x6",  "x103", "x102"};
    std::map<int, TextureRow> rows;
    for (int i = 0; i < 20; ++i)
        rows[i + 1] = TextureRow{i + 1, names[i]};
    return rows;
}

} // namespace

const std::map<int, TextureRow> ETextures = build();
