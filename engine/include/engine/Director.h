// Runs the scenes and owns the frame: time advances in whole frames at exactly 60 per second, in the
// window and headless alike. Scene swaps requested during a frame take effect at its end.
#pragma once
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include <cstddef>
#include <deque>

namespace engine {

class Renderer;

enum class InputKind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased };

struct InputEvent {
    InputKind kind;
    int id = 0; // touch id (the desktop mouse is 0), or the key code
    Vec2 pos;   // design space
};

class Director {
  public:
    // Pixels of freshly loaded pictures uploaded ahead of their first draw, at most about this much a frame.
    static constexpr std::size_t UPLOAD_BYTES_PER_FRAME = 4u << 20;

    static Director& instance();

    // The first scene; later ones go through replaceScene.
    void runWithScene(ScenePtr scene);
    // Replaces the running scene at the end of this frame, through a fade via `via` lasting `fadeSeconds`
    // (half out, half in). Touches are ignored while the fade runs.
    void replaceScene(ScenePtr scene, float fadeSeconds = 0, Color3B via = {0, 0, 0});
    // The scene being shown or faded in; nothing before the first scene.
    Scene* getRunningScene() const { return running_.get(); }
    ScenePtr runningScene() const { return running_; }
    bool isInTransition() const { return outgoing_ != nullptr; }

    Scheduler& getScheduler() { return scheduler_; }
    // Frames stepped so far; the first frame is 1.
    std::uint64_t frame() const { return scheduler_.frames(); }

    // Input is handed to the game at the start of the next frame, in arrival order.
    void queueInput(const InputEvent& e) { input_.push_back(e); }
    // One whole frame: input, finished loads and replies, the scheduler, then deferred swaps and removals.
    void stepFrame();
    void drawScene(Renderer& r);

    // Frames per second and frame time in a corner of the window (never in headless frames).
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }

    void end() { ending_ = true; }
    bool isEnding() const { return ending_; }
    // Drops every scene and scheduled entry (tests, restarts, the end of a run).
    void reset();
    // True while reset() takes the scenes down: what a scene does on leaving for another (reloading
    // pictures, say) it can skip when nothing follows.
    bool isResetting() const { return resetting_; }

  private:
    void dispatchInput();
    void applyPending();
    void finishTransition();

    Scheduler scheduler_;
    ScenePtr running_, outgoing_, pending_;
    bool hasPending_ = false;
    int pendingFrames_ = 0;
    Color3B pendingColor_, fadeColor_;
    int transitionFrame_ = 0, transitionTotal_ = 0;
    std::deque<InputEvent> input_;
    bool ending_ = false, resetting_ = false;
    bool displayStats_ = false;
};

} // namespace engine
