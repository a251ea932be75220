#include "display.h"

namespace display {

Size size;
float width = 640, height = 960, cx = 320, cy = 480;

void setVisibleSize(float w, float h) {
    size = {w, h};
    width = w;
    height = h;
    cx = w / 2;
    cy = h / 2;
}

} // namespace display
