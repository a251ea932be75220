// The enemy units of a battle: the base unit every enemy and boss shares (record, path, beams), the
// ordinary enemy with its art, hp bar and hit tint, and the constructors of bosses and their turrets.
#pragma once
#include "app/sprites/EnemyPath.h"
#include "app/tables/dataEnemy.h"
#include "app/tables/datas/WeaponSet.h"
#include "engine/Sprite.h"
#include "engine/Types.h"
#include "engine/ui/LoadingBar.h"
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Boss;
class BulletLayer;
class EnemyLaser;
class Turret;

enum EnemyState : int {
    E_STATE_ACTIVE = 1,   // moves, fires, can be hit
    E_STATE_INACTIVE = 2, // destroyed, or gone off the screen
    E_STATE_BURN = 3,     // never entered
};

class Enemy : public engine::Sprite {
  public:
    // The base unit at spawn point `positionId`: record, path and speed, beams; no art. Null (with a
    // console line) for an id without a record.
    static std::shared_ptr<Enemy> create(int enemyId, int positionId);
    // An ordinary enemy; a factor left out changes nothing.
    static std::shared_ptr<Enemy> newEnemy(int enemyId, int positionId, std::optional<double> hpFactor = {},
                                           std::optional<double> bulletAttackFactor = {});
    // The same from a record in hand (a row the tables do not hold, such as a test's).
    static std::shared_ptr<Enemy> newEnemy(const EnemyRecord& record, int positionId,
                                           std::optional<double> hpFactor = {},
                                           std::optional<double> bulletAttackFactor = {});
    // The picture files an ordinary enemy of that record is drawn from (its art, when a file of its own,
    // and its hp bar), so that a screen before the battle can decode them ahead.
    static std::vector<std::string> pictureFiles(const EnemyRecord& record);
    // A boss (Boss.cpp). `plane`: what its turrets aim at; empty for the still preview.
    static std::shared_ptr<Boss> newBoss(int enemyId, int positionId, std::weak_ptr<engine::Node> plane,
                                         double hpFactor, double bulletAttackFactor);
    // A turret on bone `bone` of the boss's art (Turret.cpp).
    static std::shared_ptr<Turret> newWeapon(const std::string& bone, int isLock, int turretId,
                                             const std::vector<std::string>& hitBones,
                                             const std::vector<std::string>& changeBones, Boss& boss,
                                             double hpFactor, double bulletAttackFactor);
    // The explosion (Explode.cpp): the "burn" animation at (x, y) on the scene `owner` is in (nothing
    // when it is in none), shown at `scale` after `delay` seconds; `callback` runs when it ends.
    static void explode(const engine::Node& owner, float x, float y, float scale, float delay,
                        std::function<void()> callback = {});

    Enemy();
    ~Enemy() override;

    // Read and written by the battle.
    int id = 0;
    bool isBoss = false;
    int state = E_STATE_ACTIVE;
    double hp = 0;
    double attack = 0;   // ramming damage
    int isDisappear = 0; // 0: its bullets in flight vanish with it
    std::vector<DropEntry> leave;
    std::shared_ptr<WeaponSet> weaponSet;
    // With the unit itself, the guns whose weapon sets hold it still while they count: a boss's turrets.
    std::vector<std::shared_ptr<Turret>> turrets;
    std::vector<std::shared_ptr<EnemyLaser>> laser;
    bool unable = false; // neither hit nor firing
    bool isRemove = false;
    engine::SpritePtr hpBar0;
    engine::ui::LoadingBarPtr hpBar1;

    // One frame of movement.
    virtual void run();
    // Fires this frame's bullets towards (tx, ty) into `out`; none unless active. Returns how many.
    virtual std::size_t fire(float tx, float ty, BulletLayer& out);
    virtual engine::Rect getBox() const;
    virtual void byHit(double damage);
    virtual void burn();
    engine::Vec2 getPos() const { return getPosition(); }

    // An ordinary enemy gone from the battle can fly again as a new one of its record (no beams, no
    // turrets): respawn makes it what newEnemy(record, ...) would, keeping the parts made for the record.
    bool canRespawn() const;
    void respawn(const EnemyRecord& record, int positionId, std::optional<double> hpFactor,
                 std::optional<double> bulletAttackFactor);

    double maxHp() const { return maxHp_; }
    const EnemyPath& path() const { return path_; }

  protected:
    // Fills the base unit from `record`: place, scale, fields, weapon set, beams and path.
    void initBase(const EnemyRecord& record, int positionId);
    // Place, scale, the record's fields and the path at spawn point `positionId`.
    void place(const EnemyRecord& record, int positionId);
    // True while a burst or a beam of the unit or of one of its turrets holds it still.
    bool isHeld() const;
    static std::shared_ptr<WeaponSet> weaponSetOf(const EnemyRecord& record,
                                                  std::optional<double> bulletAttackFactor);
    // The same in place, keeping the room of its entries.
    static void refillWeaponSet(WeaponSet& set, const EnemyRecord& record,
                                std::optional<double> bulletAttackFactor);

    double maxHp_ = 0;
    EnemyPath path_;
    engine::Size box_; // the hit box before scaling

  private:
    // The hp factor and the hit flash's update: the end of newEnemy and of respawn.
    void finishSpawn(std::optional<double> hpFactor);
    void stepFlash();
    int flashLeft_ = 0; // frames until the hit flash turns back to white

    // The set the base unit's beams were bound to: kept alive, though nothing reads its count.
    std::shared_ptr<WeaponSet> baseWeaponSet_;
};

using EnemyPtr = std::shared_ptr<Enemy>;
