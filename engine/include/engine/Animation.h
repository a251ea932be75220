// Frame animations: a list of sprite frames shown in turn, and the cache that keeps them by name.
#pragma once
#include "engine/SpriteFrame.h"
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Animation {
  public:
    // Each frame shows for `delayPerUnit` seconds, that is round(delay × 60) frames (at least one);
    // the whole list plays `loops` times.
    static std::shared_ptr<Animation> create(std::vector<SpriteFramePtr> frames = {}, float delayPerUnit = 0,
                                             int loops = 1);
    void addSpriteFrame(SpriteFramePtr frame);
    // By name from the frame cache; false when there is no such frame.
    bool addSpriteFrameWithName(const std::string& name);

    const std::vector<SpriteFramePtr>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    void setDelayPerUnit(float d) { delay_ = d; }
    int getLoops() const { return loops_; }
    void setLoops(int n) { loops_ = n; }
    // Whether the sprite gets back the frame it had when the animation started, once it ends or stops.
    bool getRestoreOriginalFrame() const { return restore_; }
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    int framesPerUnit() const;

  private:
    std::vector<SpriteFramePtr> frames_;
    float delay_ = 0;
    int loops_ = 1;
    bool restore_ = false;
};

using AnimationPtr = std::shared_ptr<Animation>;

class AnimationCache {
  public:
    static AnimationCache& instance();
    void addAnimation(AnimationPtr animation, const std::string& name);
    // Null when there is none of that name.
    AnimationPtr getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAll() { animations_.clear(); }

  private:
    std::unordered_map<std::string, AnimationPtr> animations_;
};

} // namespace engine
