// Plays an armature's named movements one game frame at a time and reports their start and end.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Armature;

enum class MovementEventType { Start, Complete, LoopComplete };

class ArmatureAnimation {
  public:
    using MovementEventCallback = std::function<void(Armature*, MovementEventType, const std::string&)>;

    explicit ArmatureAnimation(Armature* armature) : armature_(armature) {}

    // Starts the movement from its frame 0 at once (the pose shows it before the next step), replacing
    // any movement playing and clearing a pause. An unknown name or index prints a line and changes nothing.
    void play(const std::string& name);
    void playWithIndex(int index);
    // Ends the movement where it is, without an event; the pose stays.
    void stop();
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // True from play until a once movement completes or stop is called.
    bool isPlaying() const { return playing_; }

    // The movement last played (kept after it completes); empty before any play and after stop.
    std::string getCurrentMovementID() const;
    int getMovementCount() const;
    // The playhead in movement frames.
    float getCurrentFrame() const { return static_cast<float>(time_); }

    // Start fires on the first step after play; Complete on the step where a once movement reaches its
    // last frame; LoopComplete each time a loop wraps. The callback may play, stop or remove the armature.
    void setMovementEventCallFunc(MovementEventCallback fn) { callback_ = std::move(fn); }

    // One game frame; the armature calls it from its scheduled update.
    void step();

  private:
    void start(int index);
    void applyPose();

    Armature* armature_;
    int movement_ = -1;
    double time_ = 0; // double, so speeds like 0.3 add up to whole frames when they should
    bool playing_ = false, paused_ = false, started_ = false;
    std::uint64_t generation_ = 0; // changes on every play or stop, so a callback's play wins
    std::vector<int> enteredKey_;  // per track: the keyframe the playhead last entered, -1 none
    MovementEventCallback callback_;
};

} // namespace engine
