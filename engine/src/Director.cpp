/*
 * Runs the game frame by frame and owns the scene on screen. stepFrame() hands out queued input,
 * polls textures and HTTP, ticks the scheduler, advances any fade and only then swaps scenes, so a
 * replacement asked for by a callback waits until the frame's other work is done. replaceScene()
 * just records the request and applyPending() carries it out. During a fade outgoing_ and running_
 * are both alive, and drawScene() shows one of them under a coloured quad.
 */
#include "engine/Director.h"

#include "engine/Action.h"

#include "engine/Events.h"
#include "engine/Renderer.h"
#include "engine/Services.h"
#include "engine/TextureCache.h"
#include <algorithm>
#include <cmath>

namespace engine {

Director& Director::instance() {
    static Director d;
    return d;
}

// The first scene enters at once and must not be null; later calls turn into ordinary
// replacements.
void Director::runWithScene(ScenePtr scene) {
    if (running_) {
        replaceScene(std::move(scene));
        return;
    }
    running_ = std::move(scene);
    running_->onEnter();
}

void Director::replaceScene(ScenePtr scene, float fadeSeconds, Color3B via) {
    // There is one slot, not a queue: a second request before the swap overwrites the first.
    pending_ = std::move(scene);
    hasPending_ = true;
    pendingFrames_ = secondsToFrames(fadeSeconds);
    pendingColor_ = via;
}

void Director::dispatchInput() {
    auto& events = eventDispatcher();
    while (!input_.empty()) {
        // Copied and popped before dispatch, so a handler may queue more input, which this same
        // loop then takes.
        InputEvent e = input_.front();
        input_.pop_front();
        // A fade swallows input so that nothing is pressed twice on the way out of a screen.
        if (isInTransition() || !running_) continue;
        switch (e.kind) {
        case InputKind::TouchBegan:
            events.dispatchTouch(TouchPhase::Began, e.id, e.pos, running_.get());
            break;
        case InputKind::TouchMoved:
            events.dispatchTouch(TouchPhase::Moved, e.id, e.pos, running_.get());
            break;
        case InputKind::TouchEnded:
            events.dispatchTouch(TouchPhase::Ended, e.id, e.pos, running_.get());
            break;
        case InputKind::TouchCancelled:
            events.dispatchTouch(TouchPhase::Cancelled, e.id, e.pos, running_.get());
            break;
        case InputKind::KeyPressed:
            events.dispatchKey(static_cast<KeyCode>(e.id), true, running_.get());
            break;
        case InputKind::KeyReleased:
            events.dispatchKey(static_cast<KeyCode>(e.id), false, running_.get());
            break;
        }
        Node::releaseRemovedNodes();
    }
}

void Director::stepFrame() {
    dispatchInput();
    TextureCache::instance().poll();
    if (services().http) services().http->poll();
    // Both scenes are passed during a fade; either pointer may be null.
    scheduler_.tick({outgoing_.get(), running_.get()});
    // Counted before applyPending(), so a fade begun this frame is first drawn at 0. A 60-frame
    // fade ends on the 60th step after that.
    if (outgoing_ && ++transitionFrame_ >= transitionTotal_) finishTransition();
    applyPending();
    Node::releaseRemovedNodes();
}

void Director::finishTransition() {
    if (!outgoing_) return;
    // outgoing_ is emptied before the exit hooks run, so a nested call returns at the check above
    // instead of exiting the scene twice.
    ScenePtr old = std::move(outgoing_);
    outgoing_ = nullptr;
    if (old->isRunning()) old->onExit();
    old->cleanup();
    // Code still on the call stack may belong to the old scene, so its release waits.
    Node::keepAliveToFrameEnd(std::move(old));
    eventDispatcher().setEnabled(true);
}

void Director::applyPending() {
    // A swap's own enter hooks may ask for another swap; take them one at a time.
    while (hasPending_) {
        // Cleared before onEnter() runs; otherwise a request made by that hook would be wiped out.
        hasPending_ = false;
        ScenePtr next = std::move(pending_);
        if (!next) continue;
        // A new swap cuts short a fade still under way, so there are never more than two scenes to
        // look after.
        finishTransition();
        if (!running_) {
            running_ = std::move(next);
            running_->onEnter();
            continue;
        }
        if (pendingFrames_ <= 0) {
            ScenePtr old = std::move(running_);
            old->onExit();
            old->cleanup();
            Node::keepAliveToFrameEnd(std::move(old));
            running_ = std::move(next);
            running_->onEnter();
            continue;
        }
        outgoing_ = std::move(running_);
        running_ = std::move(next);
        transitionFrame_ = 0;
        // Above zero here, because the instant swap has taken the other case; drawScene() divides
        // by it.
        transitionTotal_ = pendingFrames_;
        fadeColor_ = pendingColor_;
        eventDispatcher().setEnabled(false);
        running_->onEnter();
    }
}

void Director::drawScene(Renderer& r) {
    // Pictures loaded meanwhile go up a few a frame, while a preload's screen is still cheap to draw.
    TextureCache::instance().uploadFresh(r, UPLOAD_BYTES_PER_FRAME);
    r.beginFrame({0, 0, 0, 255});
    VisitState root;
    Size vs = visibleSize();
    if (outgoing_) {
        // First half: the old scene darkens to the fade colour; second half: the new one comes out of it.
        float p = float(transitionFrame_) / float(transitionTotal_);
        bool firstHalf = p < 0.5f;
        // Cover is complete at p = 0.5, exactly where the visited scene changes, which hides the
        // switch. At p = 0.25 and p = 0.75 alpha is 0.5.
        float alpha = firstHalf ? p * 2 : (1 - p) * 2;
        (firstHalf ? outgoing_ : running_)->visit(r, root);
        Vec2 corners[4] = {{0, 0}, {vs.width, 0}, {vs.width, vs.height}, {0, vs.height}};
        auto a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.f, 1.f) * 255.f));
        r.drawColorQuad(corners, {fadeColor_.r, fadeColor_.g, fadeColor_.b, a}, BlendMode::Normal);
    } else if (running_) {
        running_->visit(r, root);
    }
}

// A waiting scene is dropped without ever entering, then the outgoing scene is taken down before
// the running one.
void Director::reset() {
    resetting_ = true;
    hasPending_ = false;
    pending_ = nullptr;
    if (outgoing_) finishTransition();
    if (running_) {
        running_->onExit();
        running_->cleanup();
        running_ = nullptr;
    }
    input_.clear();
    scheduler_.unscheduleAllGlobal();
    scheduler_ = Scheduler();
    ending_ = false;
    Node::releaseRemovedNodes();
    eventDispatcher().setEnabled(true);
    resetting_ = false;
}

} // namespace engine
