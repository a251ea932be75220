// Every atlas and single image the game loads, with the frames each holds: the one list to check against.
#pragma once

#include "Atlas.h"

#include <span>

namespace artgen {

extern const std::span<const AtlasSpec> ATLASES;
extern const std::span<const ImageSpec> IMAGES;

} // namespace artgen
