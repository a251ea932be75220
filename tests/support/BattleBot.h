// A headless player for tests and benchmarks: it reads the battle's state and steers the plane like a
// finger would, dodging bullets, beams and bodies, staying under an enemy and picking up what falls; it
// closes the tutorial's boxes and presses what their highlights point at.
#pragma once
#include "engine/Types.h"
#include <cstdint>

class GameHarness;
class MainLayer;

class BattleBot {
  public:
    explicit BattleBot(GameHarness& game) : game_(game) {}
    // One frame of play, before the frame is stepped; does nothing outside a battle.
    void play();
    // The battle layer of the running scene, or null.
    MainLayer* battle() const;

  private:
    bool handleOverlays();
    engine::Vec2 chooseMove(const MainLayer& battle) const;

    GameHarness& game_;
    bool down_ = false;
    engine::Vec2 finger_;
    int overlayWait_ = 0;
    int settle_ = 0;
};
