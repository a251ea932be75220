// Touches that begin this soon after a dialog or a tutorial box appeared are taken for the second tap of
// the double tap that opened it, and press nothing on it (a notice's OK opens the exchange with a purchase
// under it; the tutorial's Advance opens the next box right where the finger is).
#pragma once
#include "engine/Director.h"
#include <cstdint>

inline constexpr std::uint64_t DOUBLE_TAP_FRAMES = 21;

// Whether a touch beginning now is still within the double tap of something shown at frame `shownAt`.
inline bool withinDoubleTap(std::uint64_t shownAt) {
    return engine::Director::instance().frame() < shownAt + DOUBLE_TAP_FRAMES;
}
