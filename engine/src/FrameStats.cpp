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

void FrameStats::drawDisplay(Renderer& r, Clock::time_point now) {
    const double seconds = std::chrono::duration<double>(now - periodStart_).count();
    if (!glyphsMade_) {
        for (const char* c = CHARACTERS; *c; ++c) {
            LabelPtr g = Label::create(std::string(1, *c), "", 16);
            g->setAnchorPoint({0, 0});
            g->enableOutline({0, 0, 0, 255}, 1);
            // Up now, so that a digit seen first later uploads nothing then.
            if (g->getTexture()) r.prepare(*g->getTexture());
            glyphs_[int(*c)] = g;
        }
        glyphsMade_ = true;
    }
    if (seconds >= 0.5 && periodFrames_ > 0) {
        std::snprintf(text_, sizeof text_, "%.1f fps  %.2f ms", periodFrames_ / seconds,
                      periodWorkMs_ / periodFrames_);
        periodStart_ = now;
        periodFrames_ = 0;
        periodWorkMs_ = 0;
    }
    // Above the bottom row of buttons and their captions, at the left edge, where no screen keeps text.
    // Each picture holds its character's advance and the outline on both sides, which overlap.
    float x = 6;
    for (const char* c = text_; *c; ++c) {
        const LabelPtr& g = glyphs_[int(static_cast<unsigned char>(*c)) & 127];
        if (!g) continue;
        g->setPosition(x, 140);
        g->visit(r, VisitState{});
        x += g->getContentSize().width - 2;
    }
}

} // namespace engine
