// Stars thrown out by a boss at its final destruction: counts of star kinds 1, 2 and 3 by boss id.
#pragma once
#include <array>
#include <map>

extern const std::map<int, std::array<int, 3>> RewardData;
