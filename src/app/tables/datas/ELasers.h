// The 16 enemy beams, keyed 1..16: a 120-frame warning, the beam for `delay` frames, then a pause.
#pragma once
#include "LaserEntry.h"
#include <map>

extern const std::map<int, LaserEntry> ELasers;
