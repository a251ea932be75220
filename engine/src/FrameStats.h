// Each frame's logic and drawing time: written to the --frame-times file, and shown in a corner of the
// window as frames per second and frame time when the game turns the display on.
#pragma once
#include "engine/Label.h"
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

namespace engine {

class Renderer;

class FrameStats {
  public:
    // An empty path writes no file. Null with the reason in `error` when the file cannot be made.
    static std::unique_ptr<FrameStats> open(const std::string& path, std::string& error);
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    bool writesFile() const { return file_ != nullptr; }
    // One line per frame: frame number, logic ms, drawing ms (0 for a frame not drawn).
    void record(int frame, double logicMs, double drawMs);
    // The display over the frame drawn so far: frames per second and frame time, bottom left. `now`: the
    // time of this frame (tests step it).
    void drawDisplay(Renderer& r, std::chrono::steady_clock::time_point now = std::chrono::steady_clock::now());

  private:
    FrameStats() = default;
    using Clock = std::chrono::steady_clock;
    std::FILE* file_ = nullptr;
    // The display's figures are averaged over half a second, so the text changes twice a second.
    Clock::time_point periodStart_ = Clock::now();
    int periodFrames_ = 0;
    double periodWorkMs_ = 0;
    char text_[64] = "";
    // One picture per character the figures use, made once and drawn side by side: text rendered anew
    // each time the figures change would allocate in those frames.
    static constexpr const char* CHARACTERS = "0123456789. fpsm";
    LabelPtr glyphs_[128];
    bool glyphsMade_ = false;
};

} // namespace engine
