#include "FrameStats.h"

#include "engine/Renderer.h"
#include <cerrno>
#include <cstring>

namespace engine {

std::unique_ptr<FrameStats> FrameStats::open(const std::string& path, std::string& error) {
    std::unique_ptr<FrameStats> s(new FrameStats());
    if (path.empty()) return s;
    s->file_ = std::fopen(path.c_str(), "w");
    if (!s->file_) {
        error = "cannot write the frame times to '" + path + "': " + std::strerror(errno);
        return nullptr;
    }
    std::fputs("frame logic_ms draw_ms\n", s->file_);
    return s;
}

FrameStats::~FrameStats() {
    if (file_) std::fclose(file_);
}

void FrameStats::record(int frame, double logicMs, double drawMs) {
    if (file_) std::fprintf(file_, "%d %.3f %.3f\n", frame, logicMs, drawMs);
    ++periodFrames_;
    periodWorkMs_ += logicMs + drawMs;
}

void FrameStats::drawDisplay(Renderer& r) {
    const auto now = Clock::now();
    const double seconds = std::chrono::duration<double>(now - periodStart_).count();
    if (!label_) {
        label_ = Label::create("", "", 16);
        label_->setAnchorPoint({0, 0});
        // Above the bottom row of buttons and their captions, at the left edge, where no screen keeps text.
        label_->setPosition(6, 140);
        label_->enableOutline({0, 0, 0, 255}, 1);
    }
    if (seconds >= 0.5 && periodFrames_ > 0) {
        char text[64];
        std::snprintf(text, sizeof text, "%.1f fps  %.2f ms", periodFrames_ / seconds,
                      periodWorkMs_ / periodFrames_);
        label_->setString(text);
        periodStart_ = now;
        periodFrames_ = 0;
        periodWorkMs_ = 0;
    }
    label_->visit(r, VisitState{});
}

} // namespace engine
