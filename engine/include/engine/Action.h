// Timed actions in whole frames (60 per second): a duration of d seconds lasts round(d × 60) frames.
// `step` consumes the frames an action needs and returns the rest, which a sequence hands to its next action.
#pragma once
#include <memory>

namespace engine {

class Node;

constexpr int FRAMES_PER_SECOND = 60;
// Seconds to whole frames, rounded to nearest; negative durations count as 0.
int secondsToFrames(float seconds);

class Action {
  public:
    virtual ~Action() = default;
    // Binds the action to its target and resets it to its beginning.
    virtual void start(Node* target) {
        target_ = target;
        done_ = false;
    }
    // Advances by `frames` (>= 0) and returns the frames left unused (> 0 only once done).
    virtual int step(int frames) = 0;
    // Called when the action is removed before finishing.
    virtual void stop() {}
    bool isDone() const { return done_; }
    // Total length in frames; -1 for ever.
    virtual int durationFrames() const = 0;
    virtual std::shared_ptr<Action> clone() const = 0;

    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    Node* getTarget() const { return target_; }

  protected:
    Node* target_ = nullptr;
    bool done_ = false;
    int tag_ = -1;
};

using ActionPtr = std::shared_ptr<Action>;

// An action over a span of frames that maps progress t in [0, 1] to an effect.
class IntervalAction : public Action {
  public:
    explicit IntervalAction(float seconds) : frames_(secondsToFrames(seconds)) {}
    void start(Node* target) override {
        Action::start(target);
        elapsed_ = 0;
    }
    int step(int frames) override;
    int durationFrames() const override { return frames_; }
    virtual void update(float t) = 0;

  protected:
    int frames_;
    int elapsed_ = 0;
};

// An action that acts once and takes no time.
class InstantAction : public Action {
  public:
    int step(int frames) override {
        if (!done_) {
            done_ = true;
            execute();
        }
        return frames;
    }
    int durationFrames() const override { return 0; }
    virtual void execute() = 0;
};

} // namespace engine
