// The entry point: parses the command line, installs the services, loads the game's modules and runs it.
// Any error that escapes start-up is printed and ends the process with a non-zero code.
#include "app/GameStart.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/ResourceRoot.h"
#include <SDL.h>
#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    std::string error;
    auto options = engine::parseAppOptions(argc, argv, error);
    if (!options) {
        engine::logError("%s\n%s", error.c_str(), engine::appOptionsUsage());
        return 2;
    }
    if (options->help) {
        engine::logInfo("%s", engine::appOptionsUsage());
        return 0;
    }
    if (options->headless) {
        // Without a display SDL would pick a broken driver; headless draws into memory.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 0);
        // Nobody hears a headless run; don't probe the sound devices for it.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    // Found from the executable, so that a build folder can move and an install can live anywhere.
    const auto resources = engine::findResourceRoot(HALVORINTH_DATA_FROM_BIN, "res");
    if (!resources) {
        engine::logError("start-up failed: no res/ folder beside the program or in %s from it",
                         HALVORINTH_DATA_FROM_BIN);
        return 1;
    }
    try {
        engine::AppConfig config = gameAppConfig();
        if (!engine::installDesktopServices(*options, config, error)) {
            engine::logError("start-up failed: %s", error.c_str());
            return 1;
        }
        return engine::runApplication(
            *options, config, [&] { startGame(options->windowWidth, options->windowHeight, {*resources}); });
    } catch (const std::exception& e) {
        engine::logError("start-up failed: %s", e.what());
        return 1;
    }
}
