/*
 * Fits a device frame to the fixed design width: 1080 × 1920 pixels give 640 wide by about 1137.8
 * high.
 */
#include "config.h"

#include "engine/Log.h"
#include <cstdio>

VisibleSize applyDesignResolution(int frameWidth, int frameHeight) {
    double ratio = double(frameWidth) / double(frameHeight);
    engine::logInfo("device frame %dx%d, aspect ratio %.4f", frameWidth, frameHeight, ratio);
    return {CONFIG_SCREEN_WIDTH, float(double(frameHeight) * CONFIG_SCREEN_WIDTH / double(frameWidth))};
}
