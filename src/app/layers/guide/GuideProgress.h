// The tutorial's progress, one user-settings integer: unset for a new player, then 1..5, and 0 once the
// tutorial is done. Each reader has its own meaning for an unset value.
#pragma once

namespace GuideProgress {

inline constexpr const char* KEY = "GuideProgress";
inline constexpr int DONE = 0;

// What an unset value reads as: the home screen, world map, level info, battle layer and strengthen
// screen start the tutorial (1); the win and lose screens show its second step (2); the others treat
// it as done (0).
inline constexpr int UNSET_AS_START = 1;
inline constexpr int UNSET_AS_AFTER_BATTLE = 2;
inline constexpr int UNSET_AS_DONE = 0;

// Every screen that reads the tutorial step, so that what an unset value means is decided in one place.
enum class Reader { Home, Map, LevelInfo, Battle, Strengthen, WinScreen, LoseScreen, SlotDialog, Other };
// What an unset value reads as for `reader`.
int unsetAs(Reader reader);
// The stored step, or unsetAs(reader) for a new player.
int read(Reader reader);

int read(int whenUnset);
bool isSet();
// Stores the step and flushes the settings at once, so a step reached is never replayed after a quit.
void store(int step);
// Moves from `from` to `to` only when the stored step (unset reading as `unsetAs`) is `from`: every writer
// moves the tutorial on from its own step only. True when it moved.
bool advance(int from, int to, int unsetAs);

} // namespace GuideProgress
