// The 20 enemy art names, keyed 1..20; a name is "x" and a number.
#pragma once
#include <map>
#include <string>

struct TextureRow {
    int id = 0;
    std::string texture;
};

extern const std::map<int, TextureRow> ETextures;
