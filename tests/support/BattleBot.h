// A headless player for tests and benchmarks: it reads the battle's state and steers the plane like a
// finger would, dodging bullets, beams and bodies, staying under an enemy and picking up what falls; it
// closes the tutorial's boxes and presses what their highlights point at.
#pragma once
#include "engine/Types.h"
#include <cstdint>
#include <string>
#include <vector>

class GameHarness;
class MainLayer;

class BattleBot {
  public:
    explicit BattleBot(GameHarness& game) : game_(game) {}
    // One frame of play, before the frame is stepped; does nothing outside a battle.
    void play();
    // The battle layer of the running scene, or null.
    MainLayer* battle() const;
    // Every touch the bot makes from now on, as lines of an input script ("<frame> down|move|up x y").
    void record(std::vector<std::string>* lines) { record_ = lines; }
    // A tap of the bot's outside a battle (menus), recorded like its others.
    void tapAt(engine::Vec2 p) { tap(p); }

  private:
    bool handleOverlays();
    engine::Vec2 chooseMove(const MainLayer& battle) const;
    void down(engine::Vec2 p);
    void move(engine::Vec2 p);
    void up(engine::Vec2 p);
    void tap(engine::Vec2 p);
    void note(const char* verb, engine::Vec2 p);

    GameHarness& game_;
    bool down_ = false;
    engine::Vec2 finger_;
    int overlayWait_ = 0;
    int settle_ = 0;
    std::vector<std::string>* record_ = nullptr;
};

// Boots the game with a fresh record whose one-time battle tips are already seen, so nothing pauses a
// battle but the player.
void startWithTipsSeen(GameHarness& game);
// Boots so, equips a plane of the power `level` asks and starts the level (its loading screen).
void startLevelWithPlaneOfItsPower(GameHarness& game, int level);
// The same, stepped (not drawn) until the level's battle shows: the battle, or null after 600 frames.
MainLayer* enterLevel(GameHarness& game, BattleBot& bot, int level);
