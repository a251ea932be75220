/*
 * Turns seconds into whole ticks and moves an interval action forward by ticks, returning the
 * ticks it did not need so that the caller can spend them elsewhere.
 */
#include "engine/Action.h"

#include <algorithm>
#include <cmath>

namespace engine {

int secondsToFrames(float seconds) {
    // Written as a negated test so that NaN also gives 0.
    if (!(seconds > 0)) return 0;
    return static_cast<int>(std::lround(static_cast<double>(seconds) * FRAMES_PER_SECOND));
}

int IntervalAction::step(int frames) {
    if (done_) return frames;
    if (frames_ <= 0) {
        done_ = true;
        update(1.f);
        return frames;
    }
    int use = std::min(frames, frames_ - elapsed_);
    if (use <= 0) return frames;
    elapsed_ += use;
    update(static_cast<float>(elapsed_) / static_cast<float>(frames_));
    if (elapsed_ >= frames_) done_ = true;
    return frames - use;
}

} // namespace engine
