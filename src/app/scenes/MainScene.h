// The battle scene: background, battle layer and HUD, and the pause dialog on request.
#pragma once
#include "app/battle/BattleNames.h"
#include "engine/Scene.h"

class MainScene : public engine::Scene {
  public:
    static constexpr int TAG_HUD = battle::tag::HUD;
    static constexpr int Z_BACKGROUND = battle::z::BACKGROUND, Z_BATTLE = battle::z::BATTLE,
                         Z_HUD = battle::z::HUD, Z_PAUSE_DIALOG = battle::z::PAUSE_DIALOG;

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
