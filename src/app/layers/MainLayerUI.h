// The battle HUD over the battle layer: hit points, the powerful-mode bar, star points, the boss panel,
// the pause, bomb and shield buttons, and the revive offer when the plane is down. It learns the battle's
// state only from "MainLayerUI" events and steers it only through "MainLayer" commands. The pause dialog
// with its 3-2-1 countdown lives here too.
#pragma once
#include "app/battle/BattleNames.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"
#include <memory>

class MainLayerUI : public engine::Layer {
  public:
    static constexpr int TAG = battle::tag::HUD;
    static constexpr int Z_GUIDE = battle::z::BUTTON_GUIDE;
    static constexpr int TAG_GUIDE = battle::tag::BUTTON_GUIDE;
    static constexpr const char* CHANNEL = battle::channel::HUD;
    static constexpr int BOMB_PRICE = 100; // diamonds for 10 bombs, and for 10 shields
    static constexpr int REVIVE_PRICE = 20;

    static std::shared_ptr<MainLayerUI> newMainLayerUI(int levelId);

    // The boss-level tips: a highlight over the button, which then shows.
    void showProtectGuide();
    void showBombGuide();

    // While the pause dialog counts down, the pause, bomb and shield buttons rest.
    bool countdownRunning() const { return countdown_; }
    void setCountdown(bool on) { countdown_ = on; }
    // After "gameEnd" nothing may leave the battle unsettled.
    bool gameEnded() const { return ended_; }

    int shownHp() const { return shown_; }

    ~MainLayerUI() override;
    void onEnter() override;
    void onExit() override;

  private:
    void build(int levelId);
    void onEvent(const std::string& type, double data, bool hasData);
    void stepHpBar();
    void showHpBars(int p);
    void showPause();
    void pressBomb();
    void pressShield();
    void offerTen(const char* tag, const char* offerText);
    void openRevive();
    void relabelCounts();
    void showGuideOver(engine::ui::Widget* button);

    engine::ui::WidgetPtr root_;
    engine::ui::Widget *hpHigh_ = nullptr, *hpMid_ = nullptr, *hpLow_ = nullptr, *stars_ = nullptr;
    engine::ui::Widget *pause_ = nullptr, *bomb_ = nullptr, *bombCount_ = nullptr, *shield_ = nullptr,
                       *shieldCount_ = nullptr;
    engine::ui::Widget *bossPanel_ = nullptr, *bossBar1_ = nullptr, *bossBar2_ = nullptr,
                       *bossBarA_ = nullptr, *bossBarB_ = nullptr, *bossLabel_ = nullptr;
    engine::ui::Widget *powerFrame_ = nullptr, *powerBack_ = nullptr, *powerBar_ = nullptr;
    int shown_ = 100, target_ = 100;
    double lastHp_ = 100;
    bool countdown_ = false, ended_ = false;
    engine::EventListenerPtr listener_, keys_;
};

using MainLayerUIPtr = std::shared_ptr<MainLayerUI>;

// The pause dialog over the battle scene: continue (after a 3-2-1 countdown) or quit home.
engine::LayerPtr newPauseDialog();
