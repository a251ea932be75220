/*
 * Plays an animation on a sprite by turning elapsed ticks into a picture index. The constructor
 * fixes the length, start remembers the sprite's picture and shows the first one, and step moves
 * on until the last loop ends. The original picture comes back afterwards only if the animation
 * asks for it.
 */
#include "engine/Animate.h"

#include "engine/Sprite.h"
#include <algorithm>
#include <cassert>

namespace engine {

namespace {

class AnimateAction : public Action {
  public:
    explicit AnimateAction(AnimationPtr a) : animation_(std::move(a)) {
        assert(animation_ && "Animate needs an animation");
        perUnit_ = animation_->framesPerUnit();
        // Counted once here, so frames added to the shared animation later are played by new
        // clones but not by this action.
        units_ = int(animation_->getFrames().size());
        total_ = perUnit_ * units_ * std::max(0, animation_->getLoops());
    }

    void start(Node* target) override {
        Action::start(target);
        sprite_ = dynamic_cast<Sprite*>(target);
        assert(sprite_ && "Animate runs on sprites only");
        elapsed_ = 0;
        // No index is -1, so the first show is not taken for a repeat and skipped.
        shown_ = -1;
        original_ = sprite_ ? sprite_->getSpriteFrame() : nullptr;
        if (total_ > 0) show(0);
    }

    int step(int frames) override {
        if (done_) return frames;
        int use = std::min(frames, total_ - elapsed_);
        elapsed_ += use;
        if (elapsed_ >= total_) {
            done_ = true;
            finish();
        } else {
            // With 6 ticks per picture and 4 pictures, tick 50 gives 50 / 6 = 8, and 8 % 4 = 0:
            // the third loop has just begun.
            show((elapsed_ / perUnit_) % units_);
        }
        return frames - use;
    }

    void stop() override {
        if (animation_->getRestoreOriginalFrame() && sprite_ && original_) sprite_->setSpriteFrame(original_);
    }

    int durationFrames() const override { return total_; }
    ActionPtr clone() const override { return std::make_shared<AnimateAction>(animation_); }

  private:
    void show(int index) {
        if (!sprite_ || index == shown_) return;
        shown_ = index;
        sprite_->setSpriteFrame(animation_->getFrames()[std::size_t(index)]);
    }
    void finish() {
        if (!sprite_) return;
        if (animation_->getRestoreOriginalFrame() && original_)
            sprite_->setSpriteFrame(original_);
        else if (units_ > 0)
            show(units_ - 1);
    }

    AnimationPtr animation_;
    Sprite* sprite_ = nullptr;
    SpriteFramePtr original_;
    int perUnit_ = 1, units_ = 0, total_ = 0, elapsed_ = 0, shown_ = -1;
};

} // namespace

ActionPtr Animate(AnimationPtr animation) {
    return std::make_shared<AnimateAction>(std::move(animation));
}

} // namespace engine
