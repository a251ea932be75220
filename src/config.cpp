#include "config.h"

#include <cstdio>

VisibleSize applyDesignResolution(int frameWidth, int frameHeight) {
    double ratio = double(frameWidth) / double(frameHeight);
    std::printf("device frame %dx%d, aspect ratio %.4f\n", frameWidth, frameHeight, ratio);
    return {CONFIG_SCREEN_WIDTH, float(double(frameHeight) * CONFIG_SCREEN_WIDTH / double(frameWidth))};
}
