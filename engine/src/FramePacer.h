// Holds a window run to 60 frames a second of real time without rushing to catch up after a stall.
#pragma once
#include <chrono>

namespace engine {

class FramePacer {
  public:
    FramePacer();
    // Sleeps until the end of the current frame's period.
    void waitForNextFrame();

  private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point next_;
};

} // namespace engine
