/*
 * Settles one frame's hits on the views handed in and appends events to `out`. Damage to the plane
 * goes through hitPlane and damage to enemies through hitEnemy; both change hit points and state
 * at once, so a later test in the same frame already sees the result.
 */
#include "app/battle/Collisions.h"

#include "app/sprites/Player.h"
#include <algorithm>

namespace battle {

void Collisions::hitPlane(PlaneView& plane, double damage, Events& out) {
    // A shielded plane, or one already hit (invulnerable) or burning, takes nothing.
    if (plane.state != P_STATE_ACTIVE || plane.shield) return;
    // The event carries the damage before armor, while hp loses the scaled share: with hp 15,
    // damage 40 and factor 0.5 the event says 40, the loss is 20, hp stops at 0 and the plane
    // burns.
    out.push_back({EventKind::PlaneHit, -1, -1, -1, damage});
    plane.hp = std::max(0.0, plane.hp - damage * plane.damageFactor);
    plane.down = plane.hp <= 0;
    plane.state = plane.down ? P_STATE_BURN : P_STATE_INVISIBLE;
}

// Makes no test of its own: callers first check that the enemy can be hit, or a destroyed one
// would report its destruction twice.
void Collisions::hitEnemy(std::span<EnemyView> enemies, int index, double damage, Bullets enemyBullets,
                          Events& out) {
    EnemyView& e = enemies[std::size_t(index)];
    out.push_back({EventKind::EnemyHit, index, -1, -1, damage});
    e.hp -= damage;
    if (e.hp > 0) return;
    e.destroyed = true;
    out.push_back({EventKind::EnemyDestroyed, index});
    // Its bullets in flight vanish at once: none of them hits the plane later in this frame.
    if (e.bulletsVanish)
        for (Bullet& b : enemyBullets)
            if (b.tag == e.tag) b.invisible();
}

void Collisions::enemy(PlaneView& plane, std::span<EnemyView> enemies, int index,
                       std::span<const EnemyBeamView> beams, bool bombing, Bullets enemyBullets,
                       Events& out) {
    EnemyView& e = enemies[std::size_t(index)];
    if (bombing && e.hittable()) hitEnemy(enemies, index, plane.bbAttack, enemyBullets, out);
    if (!e.active || !e.visible || !e.able) return;
    // Beams were updated (or cut while enemy fire is held) by the battle; one that shows and touches the
    // plane is cut and hits it, whatever the plane's state.
    if (!e.destroyed)
        for (std::size_t k = 0; k < beams.size(); ++k) {
            // The first beam that lands ends the plane's active state, so a second one touching in
            // the same pass is still reported but does no damage.
            if (!beams[k].firing || !beams[k].box.intersectsRect(plane.box)) continue;
            out.push_back({EventKind::BeamTouched, index, int(k)});
            hitPlane(plane, beams[k].attack, out);
        }
    // Ramming: never through the shield; the enemy takes a tenth of what the plane has left.
    if (e.destroyed || plane.state != P_STATE_ACTIVE || plane.shield || !e.box.intersectsRect(plane.box))
        return;
    // The order matters, since the enemy's damage comes from the hp left after the ram: 100 less
    // 30 leaves 70, and the enemy takes 7.
    hitPlane(plane, e.attack, out);
    hitEnemy(enemies, index, plane.hp / 10, enemyBullets, out);
}

void Collisions::enemyBullet(PlaneView& plane, Bullet& bullet, std::optional<engine::Vec2> at, bool bombing,
                             Events& out) {
    if (bombing) bullet.burn();
    if (!at || bullet.state != B_STATE_ACTIVE || plane.state != P_STATE_ACTIVE ||
        !plane.box.containsPoint(*at))
        return;
    // Under the shield hitPlane changes nothing, yet byHit still runs; a plane that is not active
    // never gets this far, and the bullet flies on.
    hitPlane(plane, bullet.attack, out);
    bullet.byHit();
}

void Collisions::playerBullet(const PlaneView& plane, std::span<EnemyView> enemies, Bullets enemyBullets,
                              Bullet& bullet, std::optional<engine::Vec2> at, Events& out) {
    if (!at || plane.down) return;
    // A bullet still active after byHit goes on to the next enemy, so one call can hit several.
    for (std::size_t k = 0; k < enemies.size() && bullet.state == B_STATE_ACTIVE; ++k) {
        if (!enemies[k].hittable() || !enemies[k].box.containsPoint(*at)) continue;
        hitEnemy(enemies, int(k), bullet.attack, enemyBullets, out);
        bullet.byHit();
    }
}

void Collisions::pickup(const PlaneView& plane, const Reward& reward, int index, Events& out) {
    if (reward.state == R_STATE_INACTIVE) return;
    if (plane.state != P_STATE_ACTIVE && plane.state != P_STATE_INVISIBLE) return;
    if (reward.getBox().intersectsRect(plane.box)) out.push_back({EventKind::Collected, -1, -1, index});
}

float Collisions::playerBeam(const PlaneView& plane, engine::Rect beamBox, double attack,
                             std::span<EnemyView> enemies, std::span<const engine::Rect> boxes,
                             float fullLength, Bullets enemyBullets, int& hit, Events& out) {
    hit = -1;
    if (plane.down) return fullLength;
    float bottom = 0;
    for (std::size_t k = 0; k < enemies.size() && k < boxes.size(); ++k) {
        if (!enemies[k].hittable() || !boxes[k].intersectsRect(beamBox)) continue;
        // With bottoms 500, 420 and 420 the second enemy is kept, and a beam starting at 100 is
        // 320 long.
        if (hit < 0 || boxes[k].minY() < bottom) {
            hit = int(k);
            bottom = boxes[k].minY();
        }
    }
    if (hit < 0) return fullLength;
    hitEnemy(enemies, hit, attack, enemyBullets, out);
    return bottom - beamBox.minY();
}

} // namespace battle
