#include "BulletScene.h"

#include "app/sprites/Fire.h"
#include "app/tables/dataPlayer.h"
#include "app/tables/datas/EBullets.h"
#include "engine/Services.h"
#include "engine/SpriteFrameCache.h"
#include <cmath>
#include <string>

namespace bench {

void loadBulletArt() {
    // A game harness of another benchmark may have removed every frame (and put its services away) since
    // the last call, so the art is loaded whenever it is missing, not once per run.
    auto& cache = engine::SpriteFrameCache::instance();
    if (cache.getSpriteFrameByName("z1.png") && cache.getSpriteFrameByName("m201.png") &&
        cache.getSpriteFrameByName("hit1.png"))
        return;
    engine::installTestServices();
    engine::services().files.setSearchPaths({std::string(HALVORINTH_GEN_DIR) + "/"});
    auto& frames = engine::SpriteFrameCache::instance();
    for (const char* plist : {"res/enemy/bullet.plist", "res/player/bullet.plist", "res/animation/hit.plist"})
        frames.addSpriteFramesWithFile(plist);
}

namespace {

WeaponSet setOf(WeaponEntry e) {
    WeaponSet set;
    set.entries = {std::move(e)};
    set.shootWait = 0;
    return set;
}

// A volley on every call (the timer is due each frame), for topping a pool up.
WeaponSet filler(const char* texture, BulletQueue queue, double angle, double speed) {
    WeaponEntry e;
    e.angle = angle;
    e.bulletType.texture = texture;
    e.bulletType.scaleX = e.bulletType.scaleY = 0.8;
    e.bulletType.attack = 10;
    e.bulletType.hp = -1;
    e.bulletType.initRate = e.bulletType.rate = speed;
    e.bulletQueue = queue;
    e.state = 1;
    return setOf(std::move(e));
}

} // namespace

BulletScene::BulletScene(std::size_t liveBullets) : perPool_(liveBullets / 2) {
    loadBulletArt();
    engine::services().random.seed(1);
    // Enemies in six columns and five rows over the top half, each firing a copy of one table row.
    auto row = EBullets.begin();
    for (int i = 0; i < ENEMIES; ++i) {
        const float x = 70 + 100 * float(i % 6), y = 650 + 90 * float(i / 6);
        boxes_.push_back({x - 40, y - 32, 80, 64});
        enemySets_.push_back(setOf(row->second));
        enemySets_.back().bulletAttackFactor = 1.2;
        if (++row == EBullets.end()) row = EBullets.begin();
    }
    // The plane: a body, a weapon (missiles that turn up) and a wingman, in powerful mode.
    for (int id : {4, 10, 22})
        if (auto levels = dataPlayer::getWeapon(id)) {
            WeaponSet set = levels->level(5);
            set.attack = 120;
            set.skill = dataPlayer::getSkill(5);
            set.angle2up = id >= 10 && id <= 12;
            planeSets_.push_back(std::move(set));
        }
    enemyFiller_ = filler("z5", {SHAPE_RING, 24, 0, 0, 30, 0}, 180, 2.5);
    playerFiller_ = filler("z101", {SHAPE_ROW, 10, 18, 30, 0, 0}, 0, 14);
    for (int i = 0; i < 600; ++i) // warm: timers running, pools at their counts, vectors at capacity
        step();
}

void BulletScene::hold(BulletLayer& layer, WeaponSet& fillerSet, engine::Vec2 from, int ownerTag) {
    // Too many: the oldest fade out, as when their owner vanishes. Too few: more volleys.
    std::size_t over = layer.size() > perPool_ ? layer.size() - perPool_ : 0;
    for (std::size_t i = 0; i < layer.size() && over > 0; ++i)
        if (layer.at(i).state == B_STATE_ACTIVE) {
            layer.at(i).invisible();
            --over;
        }
    while (layer.size() < perPool_)
        fire(fillerSet, from.x, from.y, plane_, layer, ownerTag);
}

void BulletScene::step() {
    // Enemies fire at the plane.
    for (int i = 0; i < ENEMIES; ++i) {
        const engine::Rect& b = boxes_[std::size_t(i)];
        fire(enemySets_[std::size_t(i)], b.midX(), b.midY(), plane_, *enemy_, i + 1);
    }
    // The plane fires at its nearest enemy.
    const engine::Rect& target = boxes_[std::size_t(nextEmitter_ % ENEMIES)];
    const engine::Vec2 targetAt{target.midX(), target.midY()};
    for (WeaponSet& set : planeSets_)
        fire(set, plane_.x, plane_.y, targetAt, *player_);

    for (std::size_t i = 0; i < enemy_->size(); ++i) {
        Bullet& b = enemy_->at(i);
        if (b.state == B_STATE_ACTIVE && b.isSeek == 1) b.setTarget(plane_);
        const auto p = b.run(VISIBLE);
        if (p && b.state == B_STATE_ACTIVE && planeBox_.containsPoint(*p)) {
            ++hits_;
            b.byHit();
        }
    }
    for (std::size_t i = 0; i < player_->size(); ++i) {
        Bullet& b = player_->at(i);
        if (b.state == B_STATE_ACTIVE && b.isSeek == 1) b.setTarget(targetAt);
        const auto p = b.run(VISIBLE);
        if (!p) continue;
        for (const engine::Rect& box : boxes_) {
            if (b.state != B_STATE_ACTIVE) break;
            if (box.containsPoint(*p)) {
                ++hits_;
                b.byHit();
            }
        }
    }
    enemy_->stepLooks();
    player_->stepLooks();
    enemy_->sweep();
    player_->sweep();

    nextEmitter_ = (nextEmitter_ + 7) % ENEMIES;
    const engine::Rect& from = boxes_[std::size_t(nextEmitter_)];
    hold(*enemy_, enemyFiller_, {from.midX(), from.midY()}, nextEmitter_ + 1);
    hold(*player_, playerFiller_, {plane_.x + std::sin(float(nextEmitter_)) * 200, plane_.y}, -1);
}

} // namespace bench
