/*
 * Builds the actions that change a node over time; the small functions at the end wrap each one in
 * a shared pointer. An interval action reads the node's state in start, and update then sets the
 * state for a progress t, normally from 0 to 1, always counted from that start so that no error
 * adds up. Composite actions pass ticks down through step and hand what a finished child gives
 * back to the next one. start has to come before step, since it supplies the target and the
 * starting values.
 */
#include "engine/Actions.h"

#include "engine/Node.h"
#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

float lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// The end point of a relative move is worked out in start, not in the constructor, so a repeat
// goes on from where the node then stands: by (10, 0) three times from x = 5 ends at 35.
class MoveAction : public IntervalAction {
  public:
    MoveAction(float s, Vec2 v, bool relative) : IntervalAction(s), v_(v), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->getPosition();
        to_ = relative_ ? from_ + v_ : v_;
    }
    void update(float t) override { target_->setPosition(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t)); }
    ActionPtr clone() const override { return std::make_shared<MoveAction>(*this); }

  private:
    Vec2 v_, from_, to_;
    bool relative_;
};

class ScaleAction : public IntervalAction {
  public:
    ScaleAction(float s, float sx, float sy, bool relative)
        : IntervalAction(s), sx_(sx), sy_(sy), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        fx_ = t->getScaleX();
        fy_ = t->getScaleY();
        tx_ = relative_ ? fx_ * sx_ : sx_;
        ty_ = relative_ ? fy_ * sy_ : sy_;
    }
    void update(float t) override { target_->setScale(lerp(fx_, tx_, t), lerp(fy_, ty_, t)); }
    ActionPtr clone() const override { return std::make_shared<ScaleAction>(*this); }

  private:
    float sx_, sy_, fx_ = 1, fy_ = 1, tx_ = 1, ty_ = 1;
    bool relative_;
};

// Fades from the opacity found at start, so fading in a node that is already opaque shows no
// change.
class FadeAction : public IntervalAction {
  public:
    FadeAction(float s, std::uint8_t to) : IntervalAction(s), to_(to) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->getOpacity();
    }
    void update(float t) override {
        target_->setOpacity(static_cast<std::uint8_t>(std::lround(lerp(float(from_), float(to_), t))));
    }
    ActionPtr clone() const override { return std::make_shared<FadeAction>(*this); }

  private:
    std::uint8_t to_, from_ = 255;
};

class RotateAction : public IntervalAction {
  public:
    RotateAction(float s, float deg, bool relative) : IntervalAction(s), deg_(deg), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->getRotation();
        if (relative_) {
            delta_ = deg_;
        } else {
            // Turn the short way round, as a player expects.
            delta_ = std::fmod(deg_ - from_, 360.f);
            // fmod keeps the sign and leaves less than a full turn, so one correction is enough.
            // From 350 to 10 the difference is -340, which becomes 20; the node ends at 370, the
            // same direction as 10.
            if (delta_ > 180) delta_ -= 360;
            if (delta_ < -180) delta_ += 360;
        }
    }
    void update(float t) override { target_->setRotation(from_ + delta_ * t); }
    ActionPtr clone() const override { return std::make_shared<RotateAction>(*this); }

  private:
    float deg_, from_ = 0, delta_ = 0;
    bool relative_;
};

class TintAction : public IntervalAction {
  public:
    TintAction(float s, int r, int g, int b, bool relative)
        : IntervalAction(s), r_(r), g_(g), b_(b), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->getColor();
        if (relative_) {
            // The sums stay int because they may leave 0..255. From 200 by 100 the end is 300, so
            // halfway the channel is 250 and near the end it is held at 255.
            to_[0] = from_.r + r_;
            to_[1] = from_.g + g_;
            to_[2] = from_.b + b_;
        } else {
            to_[0] = r_;
            to_[1] = g_;
            to_[2] = b_;
        }
    }
    void update(float t) override {
        auto ch = [&](int from, int to) {
            // Clamped before the cast, as 300 put straight into eight bits would wrap to 44.
            return static_cast<std::uint8_t>(
                std::clamp<long>(std::lround(lerp(float(from), float(to), t)), 0, 255));
        };
        target_->setColor({ch(from_.r, to_[0]), ch(from_.g, to_[1]), ch(from_.b, to_[2])});
    }
    ActionPtr clone() const override { return std::make_shared<TintAction>(*this); }

  private:
    int r_, g_, b_;
    bool relative_;
    Color3B from_;
    int to_[3]{};
};

// Splits the time into equal slices, hidden in the first half of each and shown in the second: two
// blinks hide the node up to t = 0.25 and show it until 0.5. The visibility found at start comes
// back at the end and on stop.
class BlinkAction : public IntervalAction {
  public:
    BlinkAction(float s, int times) : IntervalAction(s), times_(std::max(1, times)) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        original_ = t->isVisible();
    }
    void update(float t) override {
        if (t >= 1.f) {
            target_->setVisible(original_);
            return;
        }
        float slice = 1.f / float(times_);
        float m = std::fmod(t, slice);
        target_->setVisible(m > slice / 2);
    }
    void stop() override {
        // The target may still be unset: a repeat of zero times never starts its inner action but
        // passes stop on to it.
        if (target_) target_->setVisible(original_);
    }
    ActionPtr clone() const override { return std::make_shared<BlinkAction>(*this); }

  private:
    int times_;
    bool original_ = true;
};

class JumpAction : public IntervalAction {
  public:
    JumpAction(float s, Vec2 v, float h, int jumps, bool relative)
        : IntervalAction(s), v_(v), height_(h), jumps_(std::max(1, jumps)), relative_(relative) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        from_ = t->getPosition();
        delta_ = relative_ ? v_ : v_ - from_;
    }
    void update(float t) override {
        // frac is the position within the current arc, and 4 * frac * (1 - frac) is 1 at its
        // middle. With two jumps of height 100, t = 0.25 gives frac 0.5 and the full 100.
        float frac = std::fmod(t * float(jumps_), 1.f);
        // An ease may push t beyond 1; the node then keeps to the straight line instead of
        // beginning another arc.
        if (t >= 1.f) frac = 0;
        float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
        target_->setPosition(from_.x + delta_.x * t, from_.y + y);
    }
    ActionPtr clone() const override { return std::make_shared<JumpAction>(*this); }

  private:
    Vec2 v_, from_, delta_;
    float height_;
    int jumps_;
    bool relative_;
};

class SkewAction : public IntervalAction {
  public:
    SkewAction(float s, float sx, float sy) : IntervalAction(s), sx_(sx), sy_(sy) {}
    void start(Node* t) override {
        IntervalAction::start(t);
        fx_ = t->getSkewX();
        fy_ = t->getSkewY();
    }
    void update(float t) override {
        target_->setSkewX(lerp(fx_, sx_, t));
        target_->setSkewY(lerp(fy_, sy_, t));
    }
    ActionPtr clone() const override { return std::make_shared<SkewAction>(*this); }

  private:
    float sx_, sy_, fx_ = 0, fy_ = 0;
};

// Leaves the node alone; the tick count kept by IntervalAction::step is what holds up the next
// action in a sequence.
class DelayAction : public IntervalAction {
  public:
    using IntervalAction::IntervalAction;
    void update(float) override {}
    ActionPtr clone() const override { return std::make_shared<DelayAction>(*this); }
};

class VisibilityAction : public InstantAction {
  public:
    explicit VisibilityAction(int mode) : mode_(mode) {}
    void execute() override { target_->setVisible(mode_ == 2 ? !target_->isVisible() : mode_ == 1); }
    ActionPtr clone() const override { return std::make_shared<VisibilityAction>(*this); }

  private:
    int mode_; // 0 hide, 1 show, 2 toggle
};

class RemoveSelfAction : public InstantAction {
  public:
    void execute() override { target_->removeFromParent(); }
    ActionPtr clone() const override { return std::make_shared<RemoveSelfAction>(*this); }
};

class CallAction : public InstantAction {
  public:
    explicit CallAction(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    void execute() override {
        if (fn_) fn_(target_);
    }
    ActionPtr clone() const override { return std::make_shared<CallAction>(*this); }

  private:
    std::function<void(Node*)> fn_;
};

// Starts each child only when its turn comes, so that the child reads the state its predecessor
// left on the node.
class SequenceAction : public Action {
  public:
    explicit SequenceAction(std::vector<ActionPtr> a) : actions_(std::move(a)) {}
    void start(Node* t) override {
        Action::start(t);
        index_ = 0;
        started_ = false;
    }
    int step(int frames) override {
        if (done_) return frames;
        // One call may finish several children: with 5 ticks and a first child of 3, the second
        // gets the other 2. The loop goes on even with 0 ticks left, so an instant action after a
        // move runs in the tick that ends the move.
        while (index_ < actions_.size()) {
            Action& a = *actions_[index_];
            if (!started_) {
                a.start(target_);
                started_ = true;
            }
            frames = a.step(frames);
            if (!a.isDone()) return 0;
            ++index_;
            started_ = false;
        }
        done_ = true;
        return frames;
    }
    void stop() override {
        // Children before index_ have finished and later ones have not had their turn, so only the
        // current one can need stopping.
        if (started_ && index_ < actions_.size()) actions_[index_]->stop();
    }
    int durationFrames() const override {
        int sum = 0;
        for (auto& a : actions_) {
            int d = a->durationFrames();
            // A negative duration means endless, and one endless child makes the whole sequence
            // endless.
            if (d < 0) return -1;
            sum += d;
        }
        return sum;
    }
    // Children hold their own progress, so two sequences sharing them would disturb each other.
    ActionPtr clone() const override {
        std::vector<ActionPtr> c;
        for (auto& a : actions_)
            c.push_back(a->clone());
        return std::make_shared<SequenceAction>(std::move(c));
    }

  private:
    std::vector<ActionPtr> actions_;
    std::size_t index_ = 0;
    bool started_ = false;
};

// Runs its children side by side, each with the full number of ticks, until the slowest is done.
// The list must not hold one action object twice, or it would be stepped twice per call; a clone
// avoids that.
class SpawnAction : public Action {
  public:
    explicit SpawnAction(std::vector<ActionPtr> a) : actions_(std::move(a)) {}
    void start(Node* t) override {
        Action::start(t);
        for (auto& a : actions_)
            a->start(t);
    }
    int step(int frames) override {
        if (done_) return frames;
        bool all = true;
        int left = frames;
        for (auto& a : actions_) {
            if (a->isDone()) continue;
            int l = a->step(frames);
            if (a->isDone()) {
                // The child that ends last leaves the fewest ticks, hence the minimum. With 5
                // ticks for children of 3 and 4, the leftovers are 2 and 1, and 1 goes back to the
                // caller.
                left = std::min(left, l);
            } else {
                all = false;
            }
        }
        if (!all) return 0;
        done_ = true;
        return actions_.empty() ? frames : left;
    }
    void stop() override {
        for (auto& a : actions_)
            if (!a->isDone()) a->stop();
    }
    int durationFrames() const override {
        int m = 0;
        for (auto& a : actions_) {
            int d = a->durationFrames();
            if (d < 0) return -1;
            m = std::max(m, d);
        }
        return m;
    }
    ActionPtr clone() const override {
        std::vector<ActionPtr> c;
        for (auto& a : actions_)
            c.push_back(a->clone());
        return std::make_shared<SpawnAction>(std::move(c));
    }

  private:
    std::vector<ActionPtr> actions_;
};

// A negative times_ means for ever, and with 0 the inner action is never started. The same inner
// object serves for each round, so its start must put it back to the beginning.
class RepeatAction : public Action {
  public:
    RepeatAction(ActionPtr a, int times) : inner_(std::move(a)), times_(times) {}
    void start(Node* t) override {
        Action::start(t);
        count_ = 0;
        if (times_ != 0) inner_->start(t);
    }
    int step(int frames) override {
        if (done_) return frames;
        bool forever = times_ < 0;
        if (!forever && count_ >= times_) {
            done_ = true;
            return frames;
        }
        // Needs its own branch: an endless body that uses no ticks would hand them all back each
        // round, and the loop below would never end.
        if (inner_->durationFrames() == 0) {
            // A body that takes no time runs once per frame for ever, or all its times at once.
            do {
                inner_->start(target_);
                inner_->step(0);
                ++count_;
            } while (!forever && count_ < times_);
            if (forever) return 0;
            done_ = true;
            return frames;
        }
        for (;;) {
            // Leftover ticks flow into the next round: a body of 4 ticks given 10 runs twice and
            // is 2 ticks into its third round.
            frames = inner_->step(frames);
            if (!inner_->isDone()) return 0;
            ++count_;
            if (!forever && count_ >= times_) {
                done_ = true;
                return frames;
            }
            inner_->start(target_);
            if (frames == 0) return 0;
        }
    }
    void stop() override { inner_->stop(); }
    int durationFrames() const override {
        int d = inner_->durationFrames();
        if (times_ < 0 || d < 0) return -1;
        return d * times_;
    }
    ActionPtr clone() const override { return std::make_shared<RepeatAction>(inner_->clone(), times_); }

  private:
    ActionPtr inner_;
    int times_;
    int count_ = 0;
};

// Counts ticks itself, using the inner action's length, and calls the inner update directly with
// the bent progress; the inner step is not used. Eases can be nested, but sequences, spawns and
// repeats are not interval actions and cannot be wrapped.
class EaseAction : public IntervalAction {
  public:
    EaseAction(const ActionPtr& inner, std::function<float(float)> f)
        : IntervalAction(0), inner_(std::dynamic_pointer_cast<IntervalAction>(inner)), f_(std::move(f)) {
        assert(inner_ && "eases wrap interval actions");
        frames_ = inner_->durationFrames();
    }
    void start(Node* t) override {
        IntervalAction::start(t);
        inner_->start(t);
    }
    // Passes exactly 1 at the end, whatever the curve gives there, so the inner action gets its
    // full progress. Earlier values may exceed 1.
    void update(float t) override { inner_->update(t >= 1.f ? 1.f : f_(t)); }
    void stop() override { inner_->stop(); }
    ActionPtr clone() const override { return std::make_shared<EaseAction>(inner_->clone(), f_); }

  private:
    std::shared_ptr<IntervalAction> inner_;
    std::function<float(float)> f_;
};

constexpr float PI = std::numbers::pi_v<float>;

// Four parabolas that reach 1 where they meet. The factor is 2.75 squared, so the first gives 1 at
// t = 1 / 2.75. The others have their low points at 0.75, 0.9375 and 0.984375, each dip a quarter
// as deep as the last.
float bounceOut(float t) {
    if (t < 1 / 2.75f) return 7.5625f * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

} // namespace

ActionPtr MoveTo(float s, Vec2 to) {
    return std::make_shared<MoveAction>(s, to, false);
}
ActionPtr MoveBy(float s, Vec2 by) {
    return std::make_shared<MoveAction>(s, by, true);
}
ActionPtr ScaleTo(float s, float k) {
    return std::make_shared<ScaleAction>(s, k, k, false);
}
ActionPtr ScaleTo(float s, float sx, float sy) {
    return std::make_shared<ScaleAction>(s, sx, sy, false);
}
ActionPtr ScaleBy(float s, float k) {
    return std::make_shared<ScaleAction>(s, k, k, true);
}
ActionPtr FadeIn(float s) {
    return std::make_shared<FadeAction>(s, 255);
}
ActionPtr FadeOut(float s) {
    return std::make_shared<FadeAction>(s, 0);
}
ActionPtr FadeTo(float s, std::uint8_t o) {
    return std::make_shared<FadeAction>(s, o);
}
ActionPtr RotateTo(float s, float d) {
    return std::make_shared<RotateAction>(s, d, false);
}
ActionPtr RotateBy(float s, float d) {
    return std::make_shared<RotateAction>(s, d, true);
}
ActionPtr TintTo(float s, Color3B c) {
    return std::make_shared<TintAction>(s, c.r, c.g, c.b, false);
}
ActionPtr TintBy(float s, int r, int g, int b) {
    return std::make_shared<TintAction>(s, r, g, b, true);
}
ActionPtr Blink(float s, int times) {
    return std::make_shared<BlinkAction>(s, times);
}
ActionPtr JumpBy(float s, Vec2 by, float h, int j) {
    return std::make_shared<JumpAction>(s, by, h, j, true);
}
ActionPtr JumpTo(float s, Vec2 to, float h, int j) {
    return std::make_shared<JumpAction>(s, to, h, j, false);
}
ActionPtr SkewTo(float s, float sx, float sy) {
    return std::make_shared<SkewAction>(s, sx, sy);
}
ActionPtr DelayTime(float s) {
    return std::make_shared<DelayAction>(s);
}
ActionPtr Show() {
    return std::make_shared<VisibilityAction>(1);
}
ActionPtr Hide() {
    return std::make_shared<VisibilityAction>(0);
}
ActionPtr ToggleVisibility() {
    return std::make_shared<VisibilityAction>(2);
}
ActionPtr RemoveSelf() {
    return std::make_shared<RemoveSelfAction>();
}
ActionPtr CallFunc(std::function<void()> fn) {
    return std::make_shared<CallAction>([fn = std::move(fn)](Node*) {
        // The wrapping lambda is never empty itself, so the test in CallAction would not notice an
        // empty fn.
        if (fn) fn();
    });
}
ActionPtr CallFuncN(std::function<void(Node*)> fn) {
    return std::make_shared<CallAction>(std::move(fn));
}
ActionPtr Sequence(std::vector<ActionPtr> a) {
    return std::make_shared<SequenceAction>(std::move(a));
}
ActionPtr Spawn(std::vector<ActionPtr> a) {
    return std::make_shared<SpawnAction>(std::move(a));
}
ActionPtr Repeat(ActionPtr a, int times) {
    // Negative counts become 0, because RepeatAction takes a negative count as for ever.
    return std::make_shared<RepeatAction>(std::move(a), std::max(0, times));
}
ActionPtr RepeatForever(ActionPtr a) {
    return std::make_shared<RepeatAction>(std::move(a), -1);
}

ActionPtr EaseIn(ActionPtr a, float rate) {
    return std::make_shared<EaseAction>(std::move(a), [rate](float t) { return std::pow(t, rate); });
}
ActionPtr EaseOut(ActionPtr a, float rate) {
    // The inverse of the EaseIn curve: rate 2 turns 0.5 into about 0.71. The rate is a divisor and
    // must not be 0.
    return std::make_shared<EaseAction>(std::move(a), [rate](float t) { return std::pow(t, 1 / rate); });
}
ActionPtr EaseInOut(ActionPtr a, float rate) {
    return std::make_shared<EaseAction>(std::move(a), [rate](float t) {
        // Doubling t lets the second half mirror the first: with rate 2, 0.25 becomes 0.125 and
        // 0.75 becomes 0.875.
        t *= 2;
        if (t < 1) return 0.5f * std::pow(t, rate);
        return 1.0f - 0.5f * std::pow(2 - t, rate);
    });
}
ActionPtr EaseSineIn(ActionPtr a) {
    return std::make_shared<EaseAction>(std::move(a), [](float t) { return 1 - std::cos(t * PI / 2); });
}
ActionPtr EaseSineOut(ActionPtr a) {
    return std::make_shared<EaseAction>(std::move(a), [](float t) { return std::sin(t * PI / 2); });
}
ActionPtr EaseSineInOut(ActionPtr a) {
    return std::make_shared<EaseAction>(std::move(a), [](float t) { return -0.5f * (std::cos(PI * t) - 1); });
}
ActionPtr EaseBackOut(ActionPtr a) {
    return std::make_shared<EaseAction>(std::move(a), [](float t) {
        constexpr float o = 1.70158f;
        // With t shifted to run from -1 to 0, the cubic starts at 0, passes its end by about a
        // tenth near t = 0.58, and settles at 1.
        t -= 1;
        return t * t * ((o + 1) * t + o) + 1;
    });
}
ActionPtr EaseElasticOut(ActionPtr a, float period) {
    return std::make_shared<EaseAction>(std::move(a), [period](float t) {
        if (t <= 0 || t >= 1) return t;
        // Shifting by a quarter period makes the sine -1 at t = 0, so the curve starts at 0
        // without a jump. The power of two shrinks the swings around 1 as t grows. The period is a
        // divisor and must not be 0.
        float s = period / 4;
        return std::pow(2.f, -10 * t) * std::sin((t - s) * PI * 2 / period) + 1;
    });
}
ActionPtr EaseBounceOut(ActionPtr a) {
    return std::make_shared<EaseAction>(std::move(a), bounceOut);
}

} // namespace engine
