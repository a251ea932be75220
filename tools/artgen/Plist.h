// Writes a frame list as an XML property list (format 2) that the engine's sprite-frame cache reads.
#pragma once

#include <string>
#include <vector>

namespace artgen {

struct PlistFrame {
    std::string name;
    int x = 0, y = 0, w = 0, h = 0; // texture pixels
    int density = 1;                // texture pixels per point
    // A trimmed frame: the whole picture's size and where the kept box lies in it (0: untrimmed).
    int sourceW = 0, sourceH = 0, keptX = 0, keptY = 0;
};

// The whole document for frames on a texture of width × height whose file name is textureFile.
std::string framePlist(const std::vector<PlistFrame>& frames, const std::string& textureFile, int width,
                       int height);

} // namespace artgen
