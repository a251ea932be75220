// Who hears a touch, a key or a custom event, and in which order.
#include "engine/Events.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace engine {
namespace {

bool isTouchListener(EventListener::Type t) {
    return t == EventListener::Type::TouchOneByOne || t == EventListener::Type::TouchAllAtOnce;
}
bool isKeyboardListener(EventListener::Type t) {
    return t == EventListener::Type::Keyboard;
}

// Nodes of the tree in the order they are drawn: children by z then age (getChildren keeps them so),
// those below z 0 before their parent, the rest after. Hidden subtrees are left out: they take nothing.
void collectDrawOrder(Node* node, std::vector<Node*>& out) {
    if (!node->isVisible()) return;
    const auto& kids = node->getChildren();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i)
        collectDrawOrder(kids[i].get(), out);
    out.push_back(node);
    for (; i < kids.size(); ++i)
        collectDrawOrder(kids[i].get(), out);
}

} // namespace

bool EventDispatcher::isActive(const Entry& e, bool needVisible) {
    const EventListener& l = *e.listener;
    if (!l.registered_ || !l.enabled_ || l.paused_ || l.addOrder_ != e.addOrder) return false;
    if (l.fixedPriority_ != 0) return true;
    const Node* n = e.node.get();
    if (!n || l.target_ != n) return false;
    return n->isRunning() && !n->isPaused() && (!needVisible || n->isVisibleInTree());
}

std::vector<EventDispatcher::Entry>
EventDispatcher::orderedListeners(Node* sceneRoot, bool (*wanted)(EventListener::Type)) const {
    std::vector<Entry> fixed;
    std::unordered_map<Node*, std::vector<Entry>> bound;
    for (const auto& l : listeners_) {
        if (!wanted(l->getType())) continue;
        if (l->fixedPriority_ != 0) {
            fixed.push_back({l, nullptr, l->addOrder_});
        } else if (sceneRoot) {
            if (auto node = l->targetRef_.lock()) bound[node.get()].push_back({l, node, l->addOrder_});
        }
    }
    // listeners_ is in the order of adding, so a stable sort keeps equal priorities in that order.
    std::stable_sort(fixed.begin(), fixed.end(), [](const Entry& a, const Entry& b) {
        return a.listener->fixedPriority_ < b.listener->fixedPriority_;
    });

    std::vector<Entry> out;
    out.reserve(fixed.size() + bound.size());
    auto firstPositive = std::find_if(fixed.begin(), fixed.end(),
                                      [](const Entry& e) { return e.listener->fixedPriority_ > 0; });
    out.insert(out.end(), fixed.begin(), firstPositive);
    if (!bound.empty()) {
        std::vector<Node*> drawn;
        collectDrawOrder(sceneRoot, drawn);
        // Front to back: the node drawn last first, and on one node the listener added last first.
        for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
            auto found = bound.find(*it);
            if (found == bound.end()) continue;
            out.insert(out.end(), found->second.rbegin(), found->second.rend());
        }
    }
    out.insert(out.end(), firstPositive, fixed.end());
    return out;
}

// --- touches ----------------------------------------------------------------------------------------

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 designPos, Node* sceneRoot) {
    if (!enabled_) return;
    if (phase == TouchPhase::Began) {
        if (auto it = touches_.find(id); it != touches_.end()) {
            logError("EventDispatcher: touch %d began again before it ended; cancelling the first", id);
            auto old = it->second;
            touches_.erase(it);
            old->touch.moveTo(designPos);
            touchFollowUp(TouchPhase::Cancelled, old);
        }
        auto rec = std::make_shared<TouchRecord>();
        rec->touch = Touch(id, designPos);
        touches_[id] = rec;
        touchBegan(rec, sceneRoot);
        return;
    }
    // A touch we never saw begin (it began while we were off) has nobody to follow it.
    auto it = touches_.find(id);
    if (it == touches_.end()) return;
    auto rec = it->second;
    if (phase != TouchPhase::Moved) touches_.erase(it);
    rec->touch.moveTo(designPos);
    touchFollowUp(phase, rec);
}

void EventDispatcher::touchBegan(const std::shared_ptr<TouchRecord>& rec, Node* sceneRoot) {
    const std::vector<Entry> order = orderedListeners(sceneRoot, &isTouchListener);
    const Touch touch = rec->touch;
    const std::vector<Touch> touches{touch};
    for (const Entry& e : order) {
        if (!isActive(e, true)) continue;
        if (e.listener->getType() == EventListener::Type::TouchOneByOne) {
            auto& l = static_cast<EventListenerTouchOneByOne&>(*e.listener);
            // Each handler runs as a copy: one that rewires its own listener must not destroy itself.
            if (auto fn = l.onTouchBegan; !fn || !fn(touch)) continue;
            rec->followers.push_back({e.listener, e.addOrder});
            if (l.isSwallowTouches()) break;
        } else {
            auto& l = static_cast<EventListenerTouchAllAtOnce&>(*e.listener);
            rec->followers.push_back({e.listener, e.addOrder});
            if (auto fn = l.onTouchesBegan) fn(touches);
        }
    }
}

void EventDispatcher::touchFollowUp(TouchPhase phase, const std::shared_ptr<TouchRecord>& rec) {
    // Snapshot: a callback may end this touch's record, or claim nothing more. The snapshot lives in a
    // buffer kept per depth (a callback may dispatch another touch), so a drag allocates nothing.
    if (followDepth_ == followScratch_.size()) followScratch_.push_back(std::make_unique<FollowScratch>());
    FollowScratch& scratch = *followScratch_[followDepth_];
    struct Depth {
        std::size_t& d;
        ~Depth() { --d; }
    } depth{++followDepth_};
    scratch.followers.assign(rec->followers.begin(), rec->followers.end());
    const Touch touch = rec->touch;
    scratch.touches.assign(1, touch);
    const std::vector<Follower>& followers = scratch.followers;
    const std::vector<Touch>& touches = scratch.touches;
    for (const Follower& f : followers) {
        EventListenerPtr listener = f.listener.lock();
        if (!listener) continue;
        Entry e{listener, listener->targetRef_.lock(), f.addOrder};
        if (!isActive(e, true)) continue;
        if (listener->getType() == EventListener::Type::TouchOneByOne) {
            auto& l = static_cast<EventListenerTouchOneByOne&>(*listener);
            auto fn = phase == TouchPhase::Moved   ? l.onTouchMoved
                      : phase == TouchPhase::Ended ? l.onTouchEnded
                                                   : l.onTouchCancelled;
            if (fn) fn(touch);
        } else {
            auto& l = static_cast<EventListenerTouchAllAtOnce&>(*listener);
            auto fn = phase == TouchPhase::Moved   ? l.onTouchesMoved
                      : phase == TouchPhase::Ended ? l.onTouchesEnded
                                                   : l.onTouchesCancelled;
            if (fn) fn(touches);
        }
    }
}

// --- keys -----------------------------------------------------------------------------------------

void EventDispatcher::dispatchKey(KeyCode key, bool pressed, Node* sceneRoot) {
    if (!enabled_) return;
    for (const Entry& e : orderedListeners(sceneRoot, &isKeyboardListener)) {
        if (!isActive(e, true)) continue;
        auto& l = static_cast<EventListenerKeyboard&>(*e.listener);
        // A copy, as for touches: a handler that rewires its own listener must not destroy itself.
        if (auto fn = pressed ? l.onKeyPressed : l.onKeyReleased) fn(key);
        if (l.isClaimKeys()) break;
    }
}

// --- custom events --------------------------------------------------------------------------------

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, EventCustom& event) {
    event.name_ = eventName;
    // The listeners are gathered into a buffer kept per depth of nested dispatch (a listener may send an
    // event of its own), so the battle's several events a frame allocate nothing.
    if (customDepth_ == customScratch_.size())
        customScratch_.push_back(std::make_unique<std::vector<Entry>>());
    std::vector<Entry>& order = *customScratch_[customDepth_];
    struct Depth {
        std::size_t& d;
        std::vector<Entry>& order;
        ~Depth() {
            order.clear(); // lets go of the listeners and their nodes
            --d;
        }
    } depth{++customDepth_, order};
    order.clear();
    for (const auto& l : listeners_) {
        if (l->getType() != EventListener::Type::Custom) continue;
        if (static_cast<const EventListenerCustom&>(*l).getEventName() != eventName) continue;
        order.push_back({l, l->targetRef_.lock(), l->addOrder_});
    }
    // Node-bound ones sit at priority 0, between the negative and the positive fixed priorities. An
    // insertion sort keeps the order of adding among equals, as a stable sort would, without the stable
    // sort's buffer; a channel has a handful of listeners.
    for (std::size_t i = 1; i < order.size(); ++i)
        for (std::size_t j = i;
             j > 0 && order[j].listener->fixedPriority_ < order[j - 1].listener->fixedPriority_; --j)
            std::swap(order[j], order[j - 1]);
    for (const Entry& e : order) {
        if (!isActive(e, false)) continue;
        if (auto fn = static_cast<EventListenerCustom&>(*e.listener).onEvent) fn(event);
    }
}

} // namespace engine
