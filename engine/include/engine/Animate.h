// The frame-animation action: shows an animation's frames on a sprite, each for whole frames of time.
#pragma once
#include "engine/Action.h"
#include "engine/Animation.h"

namespace engine {

// Shows the first frame when it starts; when done the last frame stays (or the original comes back when
// the animation asks for that). Its target must be a Sprite.
ActionPtr Animate(AnimationPtr animation);

} // namespace engine
