// The game's start-up sequence, shared by the program and the test harness.
#pragma once
#include "engine/Application.h"
#include <stdexcept>
#include <string>
#include <vector>

struct StartupError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

engine::AppConfig gameAppConfig();

// Resource search paths (each root ends in '/' and holds a res/ folder), design resolution and screen
// metrics, the design tables (checked), the player record, the screen registry, then the first scene.
// Throws StartupError when the game cannot start.
void startGame(int framePixelWidth, int framePixelHeight, const std::vector<std::string>& resourceRoots);
// The same without the first scene and without the record: for tests that build screens on their own.
void prepareGame(int framePixelWidth, int framePixelHeight, const std::vector<std::string>& resourceRoots);

// Where the installed game keeps its resources, seen from its executable's folder.
#ifndef HALVORINTH_DATA_FROM_BIN
#define HALVORINTH_DATA_FROM_BIN "../share/halvorinth"
#endif
