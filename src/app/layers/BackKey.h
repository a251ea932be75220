// The one rule of the back key (the desktop's Escape), the same on every platform: the topmost open
// dialog or overlay that listens claims the key, so nothing beneath it hears the press. A dialog's back
// presses its close or cancel button; a screen's back does what that screen gives for it.
#pragma once
#include "engine/Node.h"
#include "engine/ui/Widget.h"
#include <functional>

namespace BackKey {

// On the release of the back key, `action` runs; the listener goes with `node` and claims every key.
void onBack(engine::Node& node, std::function<void()> action);
// The back key presses `button` (a close or cancel button), as a tap on it would. A missing button
// leaves the key claimed and doing nothing.
void pressOnBack(engine::Node& node, engine::ui::Widget* button);
// The back key does nothing while `node` is shown, and nothing beneath it hears it.
void ignore(engine::Node& node);
// The back key rebuilds the home scene (enterIndexScene), leaving this screen without anything more.
void toHome(engine::Node& node);

} // namespace BackKey
