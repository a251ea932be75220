// Buttons that lead to a screen no module has built yet: they are drawn dimmed and take no touch, so
// nothing looks alive and then does nothing.
#pragma once
#include "app/ScreenRegistry.h"
#include "engine/ui/Widget.h"

// Dims and disables `button` when `target` is not registered; true when it was left available.
inline bool markUnavailable(engine::ui::Widget* button, ScreenId target) {
    if (!button) return false;
    if (isScreenRegistered(target)) return true;
    button->setBright(false);
    button->setEnabled(false);
    button->setTouchEnabled(false);
    button->setColor({110, 110, 110});
    button->setCascadeColorEnabled(true);
    return false;
}
