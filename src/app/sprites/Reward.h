// Pickups: stars and items that rise, fall or drift and bounce, and fly to the plane when it comes near.
// They live in a flat pool owned by their layer, which draws them in one pass; the battle moves each one
// once per frame and collects it.
#pragma once
#include "engine/Node.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Types.h"
#include <optional>
#include <vector>

enum RewardKind : int {
    R_STAR1 = 1,      // 1 star point
    R_STAR2 = 2,      // 5 star points
    R_STAR3 = 3,      // 20 star points
    R_WEAPON_UP1 = 4, // fire-power level + 1
    R_WEAPON_UP2 = 5, // fire-power level + 2
    R_PROTECT = 6,    // shield
    R_HP_UP = 7,      // a quarter of the hit points
};

enum RewardState : int {
    R_STATE_FREE = 1,     // falling (stars) or drifting and bouncing (items)
    R_STATE_SEEK = 2,     // flying to the plane
    R_STATE_INACTIVE = 3, // collected or gone; swept by the battle
    R_STATE_WAIT = 4,     // rising after creation
};

inline bool isStar(int kind) {
    return kind <= R_STAR3;
}

struct Reward {
    int state = R_STATE_WAIT;
    int type = R_STAR1;
    bool isRun = true; // while false a free pickup stays where it is

    engine::Vec2 position;
    float rotation = 0; // degrees clockwise
    float scale = 1;

    // One frame of movement inside the visible screen.
    void run(engine::Size visible);
    // The plane's position, or nothing while it burns (the pickup then falls or drifts freely).
    void setTarget(std::optional<engine::Vec2> target);
    // Collected: inactive, swept from the pool.
    void hit();
    // The picture's bounding box in the layer, scale and turn included.
    engine::Rect getBox() const;
    // The boss's star burst: after `delaySeconds`, scale 0.5 at once, then within 0.5 s one jump by
    // `jumpBy` `height` high while growing to `toScale`; then it moves by itself again (isRun true).
    void burst(float delaySeconds, engine::Vec2 jumpBy, float height, float toScale);

    // --- private to the pickup code ---
    int riseCount = 0;
    engine::Vec2 velocity;
    const std::vector<engine::SpriteFramePtr>* frames = nullptr;
    int animTick = 0;
    // Burst tween: frames still to wait (-1: none), frames done of the jump, the offset applied so far.
    int tweenWait = -1, tweenFrame = 0;
    engine::Vec2 tweenBy, tweenDone;
    float tweenHeight = 0, tweenScaleTo = 1;

    void leaveRise(bool setFree);
    void stepLook();
};

// The pool of the battle's pickups, and the node that draws them.
class RewardLayer : public engine::Node {
  public:
    static std::shared_ptr<RewardLayer> create();
    RewardLayer();

    std::size_t size() const { return rewards_.size(); }
    Reward& at(std::size_t i) { return rewards_[i]; }
    const Reward& at(std::size_t i) const { return rewards_[i]; }
    // Drops collected and gone pickups, keeping the order of the others.
    void sweep();
    void clear() { rewards_.clear(); }
    // Animations, rings and burst tweens; the layer runs it once per frame by itself, as a picture's own
    // actions would run.
    void stepLooks();

    void draw(engine::Renderer& r, const engine::VisitState& self) override;

  private:
    friend Reward& createReward(RewardLayer& layer, float x, float y, int kind);
    std::vector<Reward> rewards_;
    std::shared_ptr<engine::Sprite> stamp_, ring_; // reused to draw every pickup
    int ringTick_ = 0;
};

using RewardLayerPtr = std::shared_ptr<RewardLayer>;

// A new pickup of `kind` (1..7) rising at (x, y) in `layer`. The reference is valid until the next
// create or sweep.
Reward& createReward(RewardLayer& layer, float x, float y, int kind);
