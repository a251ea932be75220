// The command line shared by the window and headless runs, and the timed input script of --input.
#pragma once
#include "engine/Director.h"
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// A headless run without --frames stops after this many frames.
inline constexpr int HEADLESS_DEFAULT_FRAMES = 600;
// The tallest visible screen a window may give, in design pixels (640 wide): four times as tall as wide,
// well past any phone. Every frame is drawn at the design size, so this bounds its memory and time.
inline constexpr int MAX_VISIBLE_HEIGHT = 2560;

struct AppOptions {
    bool headless = false;
    int frames = -1; // stop after this many frames; -1: until the game ends (headless: 600)
    std::optional<std::uint64_t> seed;
    std::optional<std::string> clockIso;
    std::string dataDir; // empty: SDL_GetPrefPath
    std::string inputFile;
    std::vector<std::pair<int, std::string>> screenshots; // frame, PNG path
    std::string frameTimesFile; // each frame's logic and drawing time; headless then draws every frame
    int windowWidth = 540, windowHeight = 960;
    std::string platform = "linux";
    bool help = false;

    // The frame after which the run stops; -1 when only the game ends it.
    int lastFrame() const { return frames >= 0 ? frames : (headless ? HEADLESS_DEFAULT_FRAMES : -1); }
};

// Parses argv; on a bad argument returns nothing and says why in `error`. A screenshot frame the run never
// reaches (0, or past the last frame) is a bad argument.
std::optional<AppOptions> parseAppOptions(int argc, const char* const* argv, std::string& error);
const char* appOptionsUsage();

struct ScriptedInput {
    int frame;
    InputEvent event;
};

// One event per line: "<frame> down|move|up <x> <y>", "<frame> tap <x> <y>" (down and up in that frame),
// "<frame> key back|menu"; x and y in design pixels from the bottom left; '#' starts a comment.
// Returns nothing on a malformed line, naming it in `error`.
std::optional<std::vector<ScriptedInput>> parseInputScript(const std::string& text, std::string& error);

} // namespace engine
