// The loading screen before a battle: the loading animation plays while the level's art is loaded a few
// pieces a frame, then the battle scene is entered.
#pragma once
#include "app/tables/datas/GameList.h"
#include "engine/Scene.h"
#include <functional>
#include <string>
#include <vector>

namespace LoadingLayer {

// The loop keeps playing this long after the level has loaded, before the last movement.
inline constexpr float HOLD_SECONDS = 2;
// Load steps taken in one frame at most, so that no frame takes long.
inline constexpr int STEPS_PER_FRAME = 2;

// The boss number of a level (1 for boss 100001): that of the first entry of its last wave that is a boss,
// or 0 when that wave has none.
int bossOfLastWave(const LevelWaves& level);
// Whether a boss of any wave, in either form, fires beams (their atlas is then decoded ahead).
bool bossesFireBeams(const LevelWaves& level);

// One piece of the level load. `run` returns false when it started something that finishes later;
// `done` then tells when it has.
struct LoadStep {
    std::string what;
    std::function<bool()> run;
    std::function<bool()> done;
    std::string picture; // the picture the step decodes, if any
};
// The level's load in order: purge, boss art (when the level has a boss), background, music, battle
// atlases, battle animations.
std::vector<LoadStep> levelLoadSteps(int levelId);

// The pictures the level's load decodes and those the battle scene reads while it is built, when its boss
// fires or when the battle ends, started on workers when the loading screen is built so that no frame waits
// for a decode.
std::vector<std::string> levelPictures(int levelId);

// The loading animation's pictures: its atlas and the sky behind it (the home's backdrop).
std::vector<std::string> animationPictures();
// Once the battle has replaced the loading screen: the animation's frames and pictures leave for the
// battle, and are decoded again when it ends (preloadAnimation), for the loading screen after it.
void releaseAnimation();
void preloadAnimation();

// Forgets the frame animations the level's load adds (they hold the battle's atlases); the next load adds
// them again.
void dropBattleAnimations();
// Once the level's field is cleared no enemy comes again: the frames and pictures of its enemies, its boss,
// their beams and the boss's warning leave (what still flies or burns, bullets and explosions, has atlases
// of its own).
void releaseFieldArt(int levelId);
// Once the battle is won no bomb can go off: the bomb's flash animation and frames leave, and its atlas
// with them unless a flash still plays (which holds it). True once the atlas has gone.
bool releaseBombArt();

// Registers "res/boss/b<N>"; a missing or broken file is reported on the console and the battle goes on
// without it.
bool loadBossArt(int boss);

// Calls MyApp::enterMainScene once the third loading movement ends.
engine::LayerPtr create(int levelId, double levelPower);

} // namespace LoadingLayer
