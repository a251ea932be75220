#include "app/ScreenRegistry.h"

// Each screen module adds its registration here as it is built.
void registerScreens() { clearScreens(); }
