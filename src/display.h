// Screen metrics taken once at start, the five colours, and the node factories every screen builds with.
#pragma once

namespace display {

struct Size {
    float width = 640, height = 960;
};

// Visible design size: 640 wide, height following the device's aspect ratio.
extern Size size;
extern float width, height, cx, cy;

// Sets the metrics from the visible design size; called once at start-up (tests may call it again).
void setVisibleSize(float w, float h);

} // namespace display
