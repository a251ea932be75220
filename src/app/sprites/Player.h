// The player's plane, built from the four equipped items (body, armor, wingman, weapon), and the lighter
// preview plane of the menus; the power rating and the damage factor that prices the plane's weapons.
#pragma once
#include "app/sprites/Laser.h"
#include "app/tables/UserRecord.h"
#include "app/tables/dataPlayer.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include <array>
#include <cstddef>
#include <memory>
#include <optional>

class BulletLayer;

enum PlayerState : int {
    P_STATE_ACTIVE = 1,    // flying; can be hit (also: powerful mode running)
    P_STATE_INACTIVE = 2,  // destroyed and finished burning (also: powerful mode off)
    P_STATE_BURN = 3,      // burning after destruction, or flying off after a won level
    P_STATE_INVISIBLE = 4, // invulnerable after a hit or a revive, drawn at half opacity
};

// The four equipped items the plane is built from.
struct PlayerLoadout {
    EquipmentInfo body, armor, wingman, weapons;
};
// The equipped items of the player record.
PlayerLoadout equippedLoadout();

// (B + G + W) × 5 + R × 0.25 from the items' attack.
double getPlayerPower(const PlayerLoadout& items);
// 1 + clamp((power − levelPower) / 2000, −0.7, 0.2); 1 without a level power (the menus).
double powerFactor(double power, std::optional<double> levelPower);

// Slots by their design numbers; also the order in which they fire.
enum PlayerSlot : int { SLOT_BODY = 1, SLOT_WINGMAN_LEFT = 2, SLOT_WINGMAN_RIGHT = 3, SLOT_WEAPON = 4 };

// The current beams; null where the slot's level fires bullets.
struct PlayerLasers {
    LaserPtr body, wingmanLeft, wingmanRight, weapons;
};

class Player : public engine::Node {
  public:
    static constexpr int POWERFUL_FRAMES = 240;
    static constexpr int INVISIBLE_FRAMES = 60;
    static constexpr int SHIELD_FRAMES = 300;
    static constexpr float WINGMAN_OFFSET = 100;
    static constexpr int GUN_POINT_TAG_LEFT = 100, GUN_POINT_TAG_RIGHT = 101;

    double hp = 0;
    int state = P_STATE_ACTIVE;
    std::shared_ptr<engine::Sprite> protect; // the shield; shown means shielded
    float w = 150, h = 150;                  // the shielded box
    double bbAttack = 0;                     // bomb damage per frame
    PlayerLasers laser;

    double getPower() const { return power_; }
    // One frame of the four slots into `out`, in the order body, left wingman, right wingman, weapon;
    // nothing while burning or destroyed. Returns how many bullets were fired.
    std::size_t fire(std::optional<engine::Vec2> target, BulletLayer& out);
    void run();
    // A hit by an enemy bullet, beam or body: 0 when ignored (invulnerable, shielded, burning, destroyed).
    int byHit(double damage);
    // The share of a hit's damage that reaches the hit points (the armor's avoid skill keeps the rest).
    double damageFactor() const;
    void burn();
    void invisible();
    void getReward(int kind);
    void setProtectTime(int t) { protectCount_ = t; }
    void powerful();
    void setLevel(int n);
    int getLevel() const { return level_; }
    void newLaser();
    void cbtLife(); // the revive
    void freshHPBar();
    void freshPowerBar();
    engine::Rect getBox() const; // in world space

    // Read by the battle's HUD and the tests.
    double maxHp() const { return maxHp_; }
    bool isPowerful() const { return powerfulOn_; }
    int powerfulCount() const { return powerfulCount_; }
    int protectCount() const { return protectCount_; }
    // A slot's weapon set at a fire-power level 1..5, as priced at creation.
    WeaponSet& weaponSet(int slot, int level) { return sets_[std::size_t(slot - 1)].level(level); }
    engine::Sprite* bodyImage() const { return body_.get(); }
    engine::Node* wingman(int side) const { return side < 0 ? wingLeft_.get() : wingRight_.get(); }

  private:
    friend std::shared_ptr<Player> createPlayer(const PlayerLoadout&, std::optional<double>);
    void buildLook(const PlayerLoadout& items);
    int firingLevel() const { return powerfulOn_ ? 5 : level_; }

    double power_ = 0, maxHp_ = 0;
    int level_ = 1;
    int invisibleCount_ = 0;
    bool powerfulOn_ = false;
    int powerfulCount_ = 0;
    int protectCount_ = 0;
    std::optional<SkillInfo> armorSkill_;
    std::array<dataPlayer::WeaponLevels, 4> sets_;
    // One beam node per slot, made on first need and re-initialised after that.
    std::array<LaserPtr, 4> beams_;
    std::shared_ptr<engine::Node> wingLeft_, wingRight_;
    std::shared_ptr<engine::Sprite> body_;
    engine::TexturePtr planeTexture_;
};

using PlayerPtr = std::shared_ptr<Player>;

// The battle's plane for the level's enemy power, or the menus' demo plane without one; from the
// record's equipped items or from given ones.
std::shared_ptr<Player> createPlayer(std::optional<double> levelPower = std::nullopt);
std::shared_ptr<Player> createPlayer(const PlayerLoadout& items, std::optional<double> levelPower);
// The pictures the plane of these items shows, so that a screen can have them decoded before it builds one.
std::vector<std::string> playerLookPictures(const PlayerLoadout& items);

// The menus' preview of a body line: the body alone, firing its rows as the tables give them.
class PreviewPlayer : public engine::Node {
  public:
    static constexpr int POWERFUL_FRAMES = 360;

    PlayerLasers laser; // only `body` is ever set

    void setLevel(int n);
    int getLevel() const { return level_; }
    void powerful();
    void run();
    // One frame of the body's set with no target, whatever the state.
    std::size_t fire(BulletLayer& out);
    void newLaser();

    int bodyId() const { return bodyId_; }
    bool isPowerful() const { return powerfulOn_; }

  private:
    friend std::shared_ptr<PreviewPlayer> showPlayer(int t);
    int firingLevel() const { return powerfulOn_ ? 5 : level_; }

    int bodyId_ = 1;
    int level_ = 1;
    bool powerfulOn_ = false;
    int powerfulCount_ = 0;
    dataPlayer::WeaponLevels sets_;
    LaserPtr beam_;
};

using PreviewPlayerPtr = std::shared_ptr<PreviewPlayer>;

// t 1..3: the body lines 1, 4 and 7; any other value: the extra body 37.
std::shared_ptr<PreviewPlayer> showPlayer(int t);
