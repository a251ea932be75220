// The battle's collision rules: who hits whom in a frame, and for how much. They work on plain views of
// the plane, the enemies, the beams and the bullet and pickup records, keep what a frame's earlier hits
// changed (a destroyed enemy takes no more hits, a plane hit once is no longer hit), and return what
// happened as events. The battle layer moves everything, asks these rules in the frame's order, and
// applies the events after each pass, so that no hit reaches a node, a dialog or the HUD while a pass is
// still walking the enemy list.
#pragma once
#include "app/sprites/Bullet.h"
#include "app/sprites/Reward.h"
#include "engine/Types.h"
#include <optional>
#include <span>
#include <vector>

namespace battle {

struct PlaneView {
    engine::Rect box; // 30 x 30, or 150 x 150 while shielded
    int state = 0;    // a P_STATE value; becomes P_STATE_INVISIBLE or P_STATE_BURN when a hit lands
    bool shield = false;
    double hp = 0;
    double damageFactor = 1; // the share of a hit's damage the armor lets through
    double bbAttack = 0;     // bomb damage per frame
    bool down = false;       // a hit of this frame took the last hit points
};

struct EnemyView {
    engine::Rect box; // taken before the enemies move; the player's bullets test it
    bool active = true, visible = true, able = true;
    double hp = 0;
    double attack = 0;          // ramming damage
    int tag = -1;               // spawn number: its bullets carry it
    bool bulletsVanish = false; // its bullets in flight vanish with it
    bool destroyed = false;     // a hit of this frame took its last hit points

    bool hittable() const { return active && visible && able && !destroyed; }
};

// An enemy beam, updated for this frame; `firing` while its beam picture shows.
struct EnemyBeamView {
    engine::Rect box;
    bool firing = false;
    double attack = 0;
};

enum class EventKind {
    EnemyHit,       // `enemy` takes `damage`
    EnemyDestroyed, // that hit took `enemy`'s last hit points
    PlaneHit,       // the plane takes `damage` (it was active and unshielded)
    BeamTouched,    // enemy `enemy`'s beam number `beam` touched the plane: it is cut
    Collected,      // pickup `pickup` reached the plane
};

struct Event {
    EventKind kind;
    int enemy = -1;
    int beam = -1;
    int pickup = -1;
    double damage = 0;
    bool operator==(const Event&) const = default;
};

using Events = std::vector<Event>;
using Bullets = std::span<Bullet>; // a pool's records, in the pool's order

class Collisions {
  public:
    // One enemy of the enemy pass, in child order: the bomb, its beams against the plane, ramming.
    void enemy(PlaneView& plane, std::span<EnemyView> enemies, int index,
               std::span<const EnemyBeamView> beams, bool bombing, Bullets enemyBullets, Events& out);
    // One enemy bullet after its move (`at`: its new position, if any): the bomb burns it, and one that is
    // active inside the plane's box hits an active plane and then ends or flies on by its own rule.
    void enemyBullet(PlaneView& plane, Bullet& bullet, std::optional<engine::Vec2> at, bool bombing,
                     Events& out);
    // One player bullet after its move, against the enemies' boxes of this frame in child order while it
    // stays active. Nothing once the plane is down: its bullets faded when it went.
    void playerBullet(const PlaneView& plane, std::span<EnemyView> enemies, Bullets enemyBullets,
                      Bullet& bullet, std::optional<engine::Vec2> at, Events& out);
    // A pickup after its move: collected when its box meets the plane's while the plane is active or
    // invulnerable.
    void pickup(const PlaneView& plane, const Reward& reward, int index, Events& out);
    // A player beam against the enemies' boxes after their move (`boxes`, in child order): the nearest
    // hittable one in its way (lowest bottom edge; the first on a tie) takes `attack`. Returns the beam's
    // length (from its box's bottom to that edge, or `fullLength`) and, through `hit`, that enemy.
    float playerBeam(const PlaneView& plane, engine::Rect beamBox, double attack,
                     std::span<EnemyView> enemies, std::span<const engine::Rect> boxes, float fullLength,
                     Bullets enemyBullets, int& hit, Events& out);

  private:
    void hitPlane(PlaneView& plane, double damage, Events& out);
    void hitEnemy(std::span<EnemyView> enemies, int index, double damage, Bullets enemyBullets, Events& out);
};

} // namespace battle
