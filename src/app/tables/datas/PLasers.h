// The player's beams, keyed 1..30: body beams widen with the level, wingman beams change image on level 5.
#pragma once
#include "LaserEntry.h"
#include <map>

extern const std::map<int, LaserEntry> PLasers;
