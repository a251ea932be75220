#include "FramePacer.h"

#include "engine/Action.h"
#include <thread>

namespace engine {
namespace {
constexpr auto FRAME_PERIOD = std::chrono::nanoseconds(1'000'000'000 / FRAMES_PER_SECOND);
// Further behind than this (a breakpoint, a stall), the pacer starts afresh from now.
constexpr int MAX_LAG_FRAMES = 4;
} // namespace

FramePacer::FramePacer() : next_(Clock::now()) {}

void FramePacer::waitForNextFrame() {
    next_ += FRAME_PERIOD;
    const auto now = Clock::now();
    if (next_ > now)
        std::this_thread::sleep_for(next_ - now);
    else if (now - next_ > FRAME_PERIOD * MAX_LAG_FRAMES)
        next_ = now;
}

} // namespace engine
