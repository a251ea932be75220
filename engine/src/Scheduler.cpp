/*
 * Drives time-based work one fixed frame at a time. Each tick first runs the global callbacks that
 * have come due, then walks the given roots for running nodes with scheduled work and steps those
 * that are not paused. Seconds are turned into whole frames when a callback is scheduled, and
 * cancelling just marks an entry dead until the tick sweeps it out.
 */
#include "engine/Scheduler.h"

#include "engine/Action.h"
#include "engine/Scene.h"
#include <algorithm>

namespace engine {

namespace {
// The one store of the visible design size; the game's metrics read it too.
Size gVisible{640, 960};
} // namespace
const Size& visibleSize() {
    return gVisible;
}
void setVisibleSize(Size s) {
    gVisible = s;
}

Scheduler::GlobalId Scheduler::schedule(std::function<void(float)> fn, float interval, int repeat,
                                        float delay) {
    auto e = std::make_shared<Entry>();
    e->id = nextId_++;
    e->fn = std::move(fn);
    e->intervalFrames = secondsToFrames(interval);
    e->framesLeft = std::max(1, delay < 0 ? e->intervalFrames : secondsToFrames(delay));
    e->repeatsLeft = repeat;
    globals_.push_back(e);
    return e->id;
}

void Scheduler::unschedule(GlobalId id) {
    for (auto& e : globals_)
        if (e->id == id) e->dead = true;
}

void Scheduler::unscheduleAllGlobal() {
    for (auto& e : globals_)
        e->dead = true;
}

void Scheduler::collect(Node* n) {
    if (!n->isRunning()) return;
    if (n->hasScheduledWork()) snapshot_.push_back(n->shared_from_this());
    for (auto& c : n->getChildren())
        collect(c.get());
}

void Scheduler::tick(std::initializer_list<Node*> roots) {
    ++frames_;
    // Callbacks may schedule more; fixing the count leaves those for the next tick.
    const std::size_t count = globals_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy of the pointer, since a callback that schedules can reallocate the list.
        auto e = globals_[i];
        if (e->dead || --e->framesLeft > 0) continue;
        int interval = std::max(1, e->intervalFrames);
        // Repeat 0 runs once, 2 runs three times, and a negative count never runs out.
        if (e->repeatsLeft == 0) {
            e->dead = true;
        } else {
            if (e->repeatsLeft > 0) --e->repeatsLeft;
            e->framesLeft = interval;
        }
        e->fn(FRAME_DT * float(interval));
    }
    std::erase_if(globals_, [](auto& e) { return e->dead; });

    // Collected first, so steps may change the tree; a node stopped by an earlier step is skipped
    // below.
    snapshot_.clear();
    for (Node* r : roots)
        if (r) collect(r);
    for (auto& n : snapshot_)
        if (n->isRunning() && !n->isPaused()) n->stepFrame(FRAME_DT);
    snapshot_.clear();
}

} // namespace engine
