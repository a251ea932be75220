// The only way the game plays sound: one background music at a time, effects, and the music and
// effects switches, which survive a restart in the user settings.
#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace AudioUtil {

// Reads the stored switches and sets the volumes; on the very first run stores both switches on.
void init();

// Starts `file` as the music unless it is already the current one or music is off. With music off
// nothing starts and the current music stays, so switching on again brings it back at once.
void playBGMusic(const std::string& file, bool loop = true);
// Plays `file` once (or looped) when effects are on.
// A name, not a std::string: the battle passes its constant names several times a frame.
void playEffect(std::string_view file, bool loop = false);

// Switching off only turns the volume down; each switch is stored and flushed at once.
void muteBGMusic();
void openBGMusic();
void muteEffect();
void openEffect();

// The switches; empty until the first init of the run.
std::optional<bool> isBgm();
std::optional<bool> isSound();

// Forgets this run's switches and current music, as a new process would; the stored values stay.
void reset();

} // namespace AudioUtil
