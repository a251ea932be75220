// The top bar of the home scene: energy, diamonds and coins, the refill, coin-exchange, task, shop and
// sound buttons, and the badge of claimable task rewards. Building one runs the daily reset and the
// energy regeneration, since a new bar is built on every entry to the home scene.
#pragma once
#include "app/tables/UserRecord.h"
#include "engine/Clock.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"
#include <memory>
#include <string>

namespace engine::ui {
class Button;
class ImageView;
class LoadingBar;
class Text;
} // namespace engine::ui

namespace newTopLayer {

// What building a bar runs, in this order: the daily reset when the stored day lies before `now`, then
// the energy regeneration, saved as one trade (one disk write for both, or neither when it cannot be
// saved). Returns the energy stamp now stored.
EnergyStamp resetDayAndRegenerate(const engine::DateTime& now);

inline constexpr const char* LAYOUT = "res/cui/newui/zhuye1/top";
inline constexpr const char* PARTICLE_FILE = "res/cui/newui/tip.plist";
inline constexpr const char* PARTICLE_PICTURE = "res/cui/newui/tip_spark.png"; // the particles' texture
inline constexpr const char* SOUND_ON_FRAME = "shengyintubiaolan.png";
inline constexpr const char* SOUND_OFF_FRAME = "shengyintubiaohong.png";
inline constexpr const char* SPARKLE_FRAME = "diamond_star.png";
// The layout root's tag inside the bar (the bar's own tag in the home scene is IndexScene::TAG_TOP_BAR).
inline constexpr int TAG_ROOT = 1;
// Frames of one round of the badge particle around the task button.
inline constexpr int BADGE_CYCLE = 120;
// The energy refill's price in diamonds.
inline constexpr int REFILL_PRICE = 20;

class TopBar : public engine::Layer {
  public:
    TopBar();
    // The guiding mark: set, the next press of the shop button removes the shop highlight first.
    void setGuiding() { guiding_ = true; }
    bool isGuiding() const { return guiding_; }
    // The clock read when the bar was built, and the stamp up to which energy has been paid.
    const engine::DateTime& createdAt() const { return created_; }
    const EnergyStamp& paidUpTo() const { return paidUpTo_; }
    // Badge step 1: shows or hides the badge and relabels it when the count changed.
    void refreshBadge();
    // Relabels the energy bar and text, diamonds and coins from the player record.
    void relabel();
    void relabelDiamonds();
    void relabelCoins();

    void onEnter() override;
    void onExit() override;

  private:
    friend engine::LayerPtr create();
    void build();
    void wireButtons();
    void stepBadge();
    void addSparkle();
    void showGuide();

    engine::DateTime created_;
    EnergyStamp paidUpTo_;
    bool music_ = true, guiding_ = false, listening_ = false;
    int lastBadge_ = 0, frame_ = 0;
    engine::ui::WidgetPtr root_;
    // The layout's parts, held weakly: the layout may lose them (or be removed) while the bar lives.
    std::weak_ptr<engine::ui::LoadingBar> energyBar_;
    std::weak_ptr<engine::ui::Text> energyText_, diamonds_, coins_, badgeCount_;
    std::weak_ptr<engine::ui::Widget> sparkleImage_, badge_;
    std::weak_ptr<engine::ui::Button> taskButton_, shopButton_;
    std::weak_ptr<engine::ui::ImageView> soundIcon_;
    std::weak_ptr<engine::ParticleSystem> particle_;
    // The sparkles draw from their own numbers: time spent on the home screen must not change the game's.
    engine::Random sparkleRandom_{0x5eed70bba5ULL};
};

// Builds a bar: layout and sound icon, badge update, buttons, daily reset, energy regeneration, labels.
engine::LayerPtr create();
// Relabels the running scene's bar when there is one; otherwise does nothing.
void fresh();
// Diamonds and coins: a million or more as whole millions followed by "M", else in full.
std::string largeNumber(long long value);

} // namespace newTopLayer
