// A short message in a compact box, fitted to its bold outlined text, at the middle of the screen that waits, then floats up and fades away by
// itself. It never takes a touch.
#pragma once
#include <string>

namespace Toast {

inline constexpr const char* BOX_IMAGE = "res/cui/newui/gongyongtishixiao.png";
inline constexpr int Z_ORDER = 1000;
inline constexpr const char* NODE_NAME = "Toast";

// Adds the box to the running scene, still for `seconds`, then 1 s rising 60 px while fading out.
// Several toasts stack at the centre, each on its own timer. Does nothing without a running scene.
void show(const std::string& text, float seconds = 1.5f);

} // namespace Toast
