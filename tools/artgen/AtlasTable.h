// Every atlas and single image the game loads, with the frames each holds: the one list to check against.
#pragma once

#include "Atlas.h"

#include <span>

namespace artgen {

extern const std::span<const AtlasSpec> ATLASES;
extern const std::span<const ImageSpec> IMAGES;

// Pictures that float free over the scene (planes, glows, bullets, clouds, sparks): their alpha is
// feathered to 0 at the canvas edge, so that no glow ends in a hard line.
bool floatsFree(PaintFn paint, int variant);
// Tiles that scroll as two copies edge to edge: the atlas pads them with their own wrapped edges.
bool wrapsVertically(PaintFn paint, int variant);

} // namespace artgen
