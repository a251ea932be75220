// Start-up settings, the same on every device: debug level, frame-rate display and the design resolution.
#pragma once

inline constexpr int DEBUG = 2;
inline constexpr bool CC_SHOW_FPS = true;
inline constexpr float CONFIG_SCREEN_WIDTH = 640;
inline constexpr float CONFIG_SCREEN_HEIGHT = 960;
inline constexpr const char* CONFIG_SCREEN_AUTOSCALE = "FIXED_WIDTH";

// Visible design size for a device frame of w × h pixels under fixed-width scaling: always 640 wide,
// the height following the aspect ratio. Prints the frame's aspect ratio, as the platform's callback does.
struct VisibleSize {
    float width, height;
};
VisibleSize applyDesignResolution(int frameWidth, int frameHeight);
