// The catalogue of timed actions: move, scale, fade, rotate, tint, blink, jump, show/hide, remove-self,
// delay, call, sequence, spawn, repeat, repeat for ever and a few eases.
#pragma once
#include "engine/Action.h"
#include "engine/Types.h"
#include <functional>
#include <initializer_list>
#include <vector>

namespace engine {

ActionPtr MoveTo(float seconds, Vec2 to);
ActionPtr MoveBy(float seconds, Vec2 by);
ActionPtr ScaleTo(float seconds, float s);
ActionPtr ScaleTo(float seconds, float sx, float sy);
ActionPtr ScaleBy(float seconds, float s);
ActionPtr FadeIn(float seconds);
ActionPtr FadeOut(float seconds);
ActionPtr FadeTo(float seconds, std::uint8_t opacity);
ActionPtr RotateTo(float seconds, float degrees);
ActionPtr RotateBy(float seconds, float degrees);
ActionPtr TintTo(float seconds, Color3B to);
ActionPtr TintBy(float seconds, int dr, int dg, int db);
ActionPtr Blink(float seconds, int times);
ActionPtr JumpBy(float seconds, Vec2 by, float height, int jumps);
ActionPtr JumpTo(float seconds, Vec2 to, float height, int jumps);
ActionPtr SkewTo(float seconds, float sx, float sy);
ActionPtr DelayTime(float seconds);
ActionPtr Show();
ActionPtr Hide();
ActionPtr ToggleVisibility();
ActionPtr RemoveSelf();
ActionPtr CallFunc(std::function<void()> fn);
// Calls with the action's target.
ActionPtr CallFuncN(std::function<void(Node*)> fn);
ActionPtr Sequence(std::vector<ActionPtr> actions);
ActionPtr Spawn(std::vector<ActionPtr> actions);
ActionPtr Repeat(ActionPtr action, int times);
ActionPtr RepeatForever(ActionPtr action);

// Eases wrap an interval action and reshape its progress.
ActionPtr EaseIn(ActionPtr action, float rate);
ActionPtr EaseOut(ActionPtr action, float rate);
ActionPtr EaseInOut(ActionPtr action, float rate);
ActionPtr EaseSineIn(ActionPtr action);
ActionPtr EaseSineOut(ActionPtr action);
ActionPtr EaseSineInOut(ActionPtr action);
ActionPtr EaseBackOut(ActionPtr action);
ActionPtr EaseElasticOut(ActionPtr action, float period = 0.3f);
ActionPtr EaseBounceOut(ActionPtr action);

} // namespace engine
