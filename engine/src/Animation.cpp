/*
 * Holds lists of sprite frames with their timing, and a process-wide cache that finds animations
 * by name. Cached animations are shared, so a change to one is seen by all its holders.
 */
#include "engine/Animation.h"

#include "engine/Action.h"
#include "engine/SpriteFrameCache.h"
#include <algorithm>

namespace engine {

std::shared_ptr<Animation> Animation::create(std::vector<SpriteFramePtr> frames, float delayPerUnit,
                                             int loops) {
    auto a = std::make_shared<Animation>();
    // Null frames are dropped here and in the add methods, so users of the list need not test for
    // them.
    std::erase(frames, nullptr);
    a->frames_ = std::move(frames);
    a->delay_ = delayPerUnit;
    a->loops_ = loops;
    return a;
}

void Animation::addSpriteFrame(SpriteFramePtr frame) {
    if (frame) frames_.push_back(std::move(frame));
}

bool Animation::addSpriteFrameWithName(const std::string& name) {
    SpriteFramePtr f = SpriteFrameCache::instance().getSpriteFrameByName(name);
    if (!f) return false;
    frames_.push_back(std::move(f));
    return true;
}

// A frame shorter than one tick would never be seen; every frame gets at least one.
int Animation::framesPerUnit() const {
    // A zero, negative or NaN delay gives 0 ticks, which becomes 1 and keeps divisions by this
    // value valid.
    return std::max(1, secondsToFrames(delay_));
}

AnimationCache& AnimationCache::instance() {
    static AnimationCache cache;
    return cache;
}

void AnimationCache::addAnimation(AnimationPtr animation, const std::string& name) {
    // An existing animation of the same name is replaced; a null one is ignored and does not clear
    // the entry.
    if (animation) animations_[name] = std::move(animation);
}

AnimationPtr AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second;
}

void AnimationCache::removeAnimation(const std::string& name) {
    animations_.erase(name);
}

} // namespace engine
