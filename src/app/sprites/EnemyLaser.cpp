/*
 * Drives one beam through waiting, warning and firing, timed by a single counter that update
 * advances once per call. newLaser builds both pictures hidden and already looping, so the cycle
 * only switches their visibility. While it warns or fires, the beam adds one to the shootWait of
 * its weapon set. byHit takes that back at once but leaves the picture up until the scheduled
 * callback puts it out.
 */
#include "app/sprites/EnemyLaser.h"

#include "engine/Actions.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"
#include <algorithm>
#include <string>

namespace {

constexpr int WARNING_FRAME_COUNT = 6;
constexpr float FRAME_SECONDS = 0.1f;

engine::SpriteFramePtr frameNamed(const std::string& name) {
    return engine::SpriteFrameCache::instance().getSpriteFrameByName(name);
}

// A looping animation of `prefix` + i + ".png", i = 1..count; frames that are missing are left out.
engine::ActionPtr loopOf(const std::string& prefix, int count) {
    auto animation = engine::Animation::create({}, FRAME_SECONDS);
    for (int i = 1; i <= count; ++i)
        animation->addSpriteFrameWithName(prefix + std::to_string(i) + ".png");
    return engine::RepeatForever(engine::Animate(animation));
}

} // namespace

std::shared_ptr<EnemyLaser> EnemyLaser::newLaser(const LaserEntry& entry,
                                                 const std::shared_ptr<WeaponSet>& set) {
    if (!frameNamed(entry.texture + "_1.png"))
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(ATLAS);
    auto beam = std::make_shared<EnemyLaser>();
    beam->set_ = set;
    beam->attack = entry.attack;
    beam->first_ = entry.firstShootTime;
    beam->frequency_ = entry.shootFrequence;
    beam->delay_ = entry.delay;
    // Starting at shootFrequence makes the first warning wait only firstShootTime updates: with 60
    // and 200, counter_ runs from 200 to 260. Later cycles restart from 60 and wait the full 200.
    beam->counter_ = entry.shootFrequence;
    beam->setScaleX(float(entry.scaleX));

    const engine::Vec2 origin{float(entry.x), float(entry.y)};
    beam->laser_ = engine::Sprite::createWithSpriteFrame(frameNamed(entry.texture + "_1.png"));
    // An empty sprite stands in when none is created, because update, getBox and isFiring use
    // laser_ unchecked.
    if (!beam->laser_) beam->laser_ = engine::Sprite::create();
    beam->laser_->setAnchorPoint({0.5f, 0});
    beam->laser_->setPosition(origin);
    beam->laser_->setRotation(180); // hangs down from its origin
    beam->laser_->setVisible(false);
    beam->laser_->runAction(loopOf(entry.texture + "_", std::max(1, entry.quantity)));
    beam->addChild(beam->laser_);

    beam->warning_ = engine::Sprite::createWithSpriteFrame(frameNamed(entry.texture + "_yb_1.png"));
    if (!beam->warning_) beam->warning_ = engine::Sprite::create();
    beam->warning_->setPosition(origin);
    // Keeps its own width whatever the beam's.
    beam->warning_->setScaleX(entry.scaleX != 0 ? float(1 / entry.scaleX) : 1.0f);
    beam->warning_->setVisible(false);
    beam->warning_->runAction(loopOf(entry.texture + "_yb_", WARNING_FRAME_COUNT));
    beam->addChild(beam->warning_);

    // The end of a cancelled beam is timed here rather than in `update`, which the battle stops calling
    // while enemy fire is held.
    EnemyLaser* self = beam.get();
    beam->scheduleUpdate([self](float) {
        if (self->cancelAt_ && engine::Director::instance().frame() >= self->cancelAt_) {
            self->cancelAt_ = 0;
            self->endFiring();
        }
    });
    return beam;
}

// holding_ limits this beam to one count, so beams sharing a set can overlap without releasing
// each other's hold.
void EnemyLaser::raiseHold() {
    if (holding_) return;
    if (auto set = set_.lock()) set->shootWait = set->shootWait.value_or(0) + 1;
    holding_ = true;
}

void EnemyLaser::lowerHold() {
    if (!holding_) return;
    if (auto set = set_.lock()) set->shootWait = std::max(0, set->shootWait.value_or(0) - 1);
    holding_ = false;
}

// Leaves counter_ and the hold to the caller: update settles them at a natural end, and byHit has
// done so before the callback gets here.
void EnemyLaser::endFiring() {
    laser_->setVisible(false);
    warning_->setVisible(false);
    charging_ = false;
}

void EnemyLaser::update() {
    const int shown = first_ + frequency_;
    if (charging_) {
        // The warning picture stays on with the beam; counter_ goes back to shown so that delay_
        // is counted from the same mark.
        if (counter_ == shown + WARNING_FRAMES) {
            laser_->setVisible(true);
            charging_ = false;
            counter_ = shown;
        }
    } else if (laser_->isVisible()) {
        if (counter_ == shown + delay_) {
            endFiring();
            counter_ = first_;
            lowerHold();
        }
    } else if (counter_ == shown) {
        warning_->setVisible(true);
        charging_ = true;
        cancelled_ = false;
        raiseHold();
    }
    ++counter_;
}

void EnemyLaser::byHit() {
    if (cancelled_ || (!charging_ && !laser_->isVisible())) return;
    cancelled_ = true;
    cancelAt_ = engine::Director::instance().frame() + CANCEL_FRAMES;
    // Rewinds for the next cycle: with first_ 60, frequency_ 200 and delay_ 90, a counter of 290
    // becomes 0, while 270 would give -20 and so becomes 60.
    counter_ -= frequency_ + delay_;
    if (counter_ < 0) counter_ = first_;
    lowerHold();
}

engine::Rect EnemyLaser::getBox() const {
    // The drawn beam in world space, then half its width around its centre line.
    const engine::Rect local = laser_->getBoundingBox();
    const engine::Vec2 a = convertToWorldSpace({local.minX(), local.minY()});
    const engine::Vec2 b = convertToWorldSpace({local.maxX(), local.maxY()});
    // A turned or mirrored parent can swap the two corners, so their order is restored here.
    const float minX = std::min(a.x, b.x), maxX = std::max(a.x, b.x);
    const float minY = std::min(a.y, b.y), maxY = std::max(a.y, b.y);
    // A picture spanning 100 to 180 gives w = 40 and a box from 120 to 160, at full height.
    const float w = (maxX - minX) / 2;
    return {(minX + maxX) / 2 - w / 2, minY, w, maxY - minY};
}

bool EnemyLaser::isFiring() const {
    return laser_->isVisible();
}
