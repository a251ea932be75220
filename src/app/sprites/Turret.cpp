/*
 * Builds a boss's turret from an enemy record, then aims, fires, damages and destroys it as part
 * of the boss's art. newWeapon ties the turret to one bone, and its position, angle, visibility
 * and box are read from that bone on each call, not stored. The art is held weakly, so these reads
 * fall back to zero, hidden or empty once it is gone. byHit leads to burn, which leaves the active
 * state; after that fire, byHit and burn do nothing.
 */
#include "app/sprites/Turret.h"

#include "app/sprites/Boss.h"
#include "app/sprites/EnemyLaser.h"
#include "app/sprites/Fire.h"
#include "display.h"
#include <cmath>
#include <numbers>

namespace {

// Degrees in one radian: bone skews are kept in degrees, while aim and turn rate are in radians.
constexpr double DEGREES = 180 / std::numbers::pi;

} // namespace

// Returns null for an unknown enemy id, which is logged, or when the boss has no art or no such
// bone, which is not. Callers must check the result.
std::shared_ptr<Turret> Enemy::newWeapon(const std::string& bone, int isLock, int turretId,
                                         const std::vector<std::string>& hitBones,
                                         const std::vector<std::string>& changeBones, Boss& boss,
                                         double hpFactor, double bulletAttackFactor) {
    auto record = dataEnemy::getEnemy(turretId);
    if (!record) {
        echoError("Enemy.newWeapon() - no enemy " + std::to_string(turretId));
        return nullptr;
    }
    engine::Armature* art = boss.armature();
    engine::Bone* b = art ? art->getBone(bone) : nullptr;
    if (!b) return nullptr;

    auto t = std::make_shared<Turret>();
    // The art and the bone must be set before getPos() is called below, since it reads both.
    t->armature_ = std::static_pointer_cast<engine::Armature>(art->shared_from_this());
    t->bone_ = b;
    t->hits_ = hitBones;
    t->changes_ = changeBones;
    t->id = turretId;
    t->isLock = isLock;
    t->hp = record->hp * hpFactor;
    t->leave = record->leave;
    t->weaponSet = weaponSetOf(*record, bulletAttackFactor);
    // The battle never steps a turret's beams: they stay idle and hidden on the boss.
    const engine::Vec2 at = boss.convertToNodeSpace(t->getPos());
    for (const LaserEntry& entry : record->laser) {
        auto beam = EnemyLaser::newLaser(entry, t->weaponSet);
        beam->setPosition(at.x + static_cast<float>(entry.x), at.y + static_cast<float>(entry.y));
        boss.addChild(beam, 10);
        t->laser.push_back(beam);
    }
    return t;
}

// Go through this instead of bone_: the raw pointer dangles once the armature that owns it is
// destroyed.
engine::Bone* Turret::bone() const {
    return armature_.expired() ? nullptr : bone_;
}

engine::Vec2 Turret::getPos() const {
    engine::Bone* b = bone();
    return b ? b->getBoneNode()->convertToWorldSpace({0, 0}) : engine::Vec2{};
}

double Turret::angle() const {
    engine::Bone* b = bone();
    return b ? b->getSkewX() / DEGREES : 0;
}

bool Turret::isVisible() const {
    engine::Bone* b = bone();
    return b && b->getDisplayRenderNode()->isVisible();
}

void Turret::run(float px, float py) {
    engine::Bone* b = bone();
    if (isLock != 1 || !b) return;
    const engine::Vec2 at = getPos();
    // 0 with the plane straight below, growing as it moves to the left: the bone's clockwise turn.
    const double aim = std::atan2(at.x - px, at.y - py);
    // Within one step the turret holds still, so it cannot swing back and forth around its aim.
    // From 0 with the plane equally far left and below, the aim is 45 degrees, reached in about
    // 112 frames of 0.4 degrees.
    double a = angle();
    if (std::abs(a - aim) <= TURN_RATE) return;
    a += aim > a ? TURN_RATE : -TURN_RATE;
    // Both skews are written together, as opposites, to describe one turn; angle() reads only X
    // back.
    b->setSkewX(static_cast<float>(a * DEGREES));
    b->setSkewY(static_cast<float>(-a * DEGREES));
}

std::size_t Turret::fire(float tx, float ty, BulletLayer& out) {
    if (state != E_STATE_ACTIVE) return 0;
    const engine::Vec2 at = getPos();
    return ::fire(*weaponSet, at.x, at.y, engine::Vec2{tx, ty}, out);
}

void Turret::byHit(double damage) {
    if (state != E_STATE_ACTIVE) return;
    hp -= damage;
    if (hp <= 0) burn();
}

void Turret::burn() {
    if (state != E_STATE_ACTIVE) return;
    state = E_STATE_INACTIVE;
    unable = true;
    isRemove = true;
    if (auto art = armature_.lock()) {
        // The explosion's place is read from the bone before the parts are hidden or swapped.
        const engine::Vec2 at = getPos();
        Enemy::explode(*art, at.x, at.y, 2, 0);
        for (const std::string& name : hits_)
            if (engine::Bone* part = art->getBone(name)) part->getDisplayRenderNode()->setVisible(false);
        for (const std::string& name : changes_)
            if (engine::Bone* part = art->getBone(name)) part->changeDisplayWithIndex(1, true);
    }
}

// The upright world-space box around the picture's four transformed corners. It grows as the
// picture turns: 100 by 20 at 45 degrees gives about 85 by 85.
engine::Rect Turret::getBox() const {
    engine::Bone* b = bone();
    if (!b) return {};
    const engine::Node* shown = b->getDisplayRenderNode();
    const engine::Size size = shown->getContentSize();
    const engine::Vec2 corners[4] = {
        shown->convertToWorldSpace({0, 0}), shown->convertToWorldSpace({size.width, 0}),
        shown->convertToWorldSpace({size.width, size.height}), shown->convertToWorldSpace({0, size.height})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const engine::Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}
