// The tour of the menu screens and dialogs, each opened over the home scene with a small record, shared by
// the screen gallery (tools/screens.sh) and the tests that check every screen at several window sizes.
#pragma once
#include "support/GameHarness.h"

#include <functional>
#include <string>
#include <vector>

namespace screenTour {

struct Stop {
    std::string name;                       // also the picture's name in the gallery
    std::function<void(GameHarness&)> open; // from the home scene; the caller then steps a second
};

// Boots the game with the record of tests/data/screens/midgame.dat (eleven levels cleared) and a
// late-game hangar added to it (every equipment row, every resource and material, money to spend); the
// tutorial is done.
void startWithRecord(GameHarness& game);
// The late-game hangar alone, added to the loaded record and saved: every equipment row once, resources
// and materials of every id, a strong body and money to spend.
void addLateGameHangar();
// Back to a fresh home scene, past its fade.
void enterHome(GameHarness& game);
// A new record's home scene, tutorial done, 20 frames in, under the plain dialog ("energy" text, 100 to
// pay): pictures scaled, blended and at angles, text and dims in one frame. False when no home came.
bool openHomeUnderADialog(GameHarness& game);
// Every menu screen and dialog, in the order the gallery pictures them.
std::vector<Stop> menus();

} // namespace screenTour
