// Steps everything scheduled once per frame: global entries first, then every running node's timers and
// actions in tree order. Nodes are taken from a snapshot, so callbacks may add or remove nodes freely.
#pragma once
#include "engine/Node.h"
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

class Scheduler {
  public:
    using GlobalId = unsigned;
    // A global entry not tied to a node: every `interval` seconds (0 = every frame), `repeat` extra times (-1
    // for ever).
    GlobalId schedule(std::function<void(float)> fn, float interval = 0, int repeat = -1, float delay = -1);
    void unschedule(GlobalId id);
    void unscheduleAllGlobal();

    // One frame for the given roots (the running scenes).
    void tick(std::initializer_list<Node*> roots);
    std::uint64_t frames() const { return frames_; }
    static constexpr float FRAME_DT = 1.0f / 60.0f;

  private:
    struct Entry {
        GlobalId id;
        std::function<void(float)> fn;
        int intervalFrames, framesLeft, repeatsLeft;
        bool dead = false;
    };
    void collect(Node* n);
    std::vector<std::shared_ptr<Entry>> globals_;
    std::vector<NodePtr> snapshot_;
    GlobalId nextId_ = 1;
    std::uint64_t frames_ = 0;
};

} // namespace engine
