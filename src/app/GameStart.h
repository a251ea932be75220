// The game's start-up sequence, shared by the program and the test harness.
#pragma once
#include "engine/Application.h"
#include <stdexcept>

struct StartupError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

engine::AppConfig gameAppConfig();

// Resource search paths, design resolution and screen metrics, the design tables (checked), the player
// record, the screen registry, then the first scene. Throws StartupError when the game cannot start.
void startGame(int framePixelWidth, int framePixelHeight);
// The same without the first scene and without the record: for tests that build screens on their own.
void prepareGame(int framePixelWidth, int framePixelHeight);
