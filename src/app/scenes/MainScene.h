// The battle scene: background, battle layer and HUD, and the pause dialog on request.
#pragma once
#include "engine/Scene.h"

class MainScene : public engine::Scene {
  public:
    static constexpr int TAG_HUD = 123356;
    static constexpr int Z_BACKGROUND = 0, Z_BATTLE = 1, Z_HUD = 2, Z_PAUSE_DIALOG = 999999;

    static std::shared_ptr<MainScene> create(int levelId, double levelPower);
    // Adds a new pause dialog over the battle; the HUD's pause button calls it.
    void showPauseDialog();

    int levelId() const { return levelId_; }
    double levelPower() const { return levelPower_; }

    void onEnter() override;
    void onExit() override;

  private:
    int levelId_ = 0;
    double levelPower_ = 0;
};
