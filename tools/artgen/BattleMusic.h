// The two battle loops: the level theme (driving, E minor) and the boss theme (tense, D minor).
#pragma once

#include <vector>

namespace artgen {

// Interleaved stereo at AUDIO_RATE; each loops without a seam.
std::vector<float> battleMusic();
std::vector<float> bossMusic();

} // namespace artgen
