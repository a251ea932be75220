// A progress bar: the part of its picture that the percent asks for, filling from the left or the right.
#pragma once
#include "engine/Picture.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

enum class BarDirection { Left, Right };

class LoadingBar : public Widget {
  public:
    // Null when the picture does not load.
    static std::shared_ptr<LoadingBar> create(const std::string& nameOrPath, float percent = 100);
    static std::shared_ptr<LoadingBar> create() { return std::make_shared<LoadingBar>(); }

    bool loadTexture(const std::string& nameOrPath);
    void setPicture(const Picture& picture);
    // Clamped to 0..100; a value that is not a number counts as 0.
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    // Left: the bar grows from its left end; Right: from its right end.
    void setDirection(BarDirection d) { direction_ = d; }
    BarDirection getDirection() const { return direction_; }

    void draw(Renderer& r, const VisitState& self) override;

  private:
    Picture picture_;
    float percent_ = 100;
    BarDirection direction_ = BarDirection::Left;
};

using LoadingBarPtr = std::shared_ptr<LoadingBar>;

} // namespace engine::ui
