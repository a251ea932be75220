// The Android back key on the home scene's overlays: it rebuilds the home scene.
#pragma once
#include "engine/Node.h"

namespace BackKey {

// On Android, a key-release listener bound to `layer`: the back key (code 6) calls enterIndexScene.
// Elsewhere nothing is registered.
void toHomeOnAndroid(engine::Node& layer);

} // namespace BackKey
