// Sets up SDL, the services and the renderer for a window or a headless run, then drives the Director:
// the window paces frames to real time, headless steps as fast as it can. Both take the same options.
#pragma once
#include "engine/AppOptions.h"
#include <functional>
#include <string>

namespace engine {

struct AppConfig {
    std::string title = "game";
    std::string organisation = "studio"; // for SDL_GetPrefPath
    std::string settingsFile = "settings.json";
    // Asked to quit from outside the game (the window closed, SIGINT, SIGTERM): what the game keeps is
    // saved here before the run ends. Empty: the run only ends.
    std::function<void()> onQuit;
};

// Installs the desktop services for these options (settings file, clock, seed, UUIDs, platform, native
// host, HTTP, audio, writable folder). Returns false with a reason when the data folder cannot be used.
bool installDesktopServices(const AppOptions& options, const AppConfig& config, std::string& error);

// Runs the frame loop after `startGame` has built the first scene. Returns the process exit code:
// 0 when the run ended normally, 1 when something stopped it (printed on stderr).
int runApplication(const AppOptions& options, const AppConfig& config,
                   const std::function<void()>& startGame);

} // namespace engine
