// Registration, removal and lifetime of event listeners.
#include "engine/Events.h"

#include "engine/Log.h"
#include "engine/Node.h"
#include <algorithm>
#include <cassert>
#include <cstdio>

namespace engine {
namespace {

// Never destroyed: nodes let go during static destruction still call the cleanup hook.
std::vector<EventDispatcher*>& liveDispatchers() {
    static auto* live = new std::vector<EventDispatcher*>;
    return *live;
}

void dropListenersOf(Node* node) {
    // Walked by index with the size read afresh, because destroying a listener can run code that
    // changes this list.
    auto& live = liveDispatchers();
    for (std::size_t i = 0; i < live.size(); ++i)
        live[i]->removeEventListenersForTarget(node);
}

const char* typeName(EventListener::Type t) {
    switch (t) {
    case EventListener::Type::TouchOneByOne:
        return "one-by-one touch";
    case EventListener::Type::TouchAllAtOnce:
        return "all-at-once touch";
    case EventListener::Type::Keyboard:
        return "keyboard";
    case EventListener::Type::Custom:
        return "custom";
    }
    return "?";
}

// Programmer errors: asserted in debug builds, reported and refused otherwise.
bool refuse(const char* why, const EventListener* l) {
    logError("EventDispatcher: %s listener not added: %s", l ? typeName(l->getType()) : "a", why);
    // A negated string literal is false, so the assert fires whenever it is compiled in; with
    // NDEBUG the function just returns false.
    assert(!"event listener refused");
    return false;
}

bool acceptable(const EventListenerPtr& l) {
    // The null check goes first, as the later ones dereference the listener.
    if (!l) return refuse("no listener", nullptr);
    if (l->isRegistered()) return refuse("it is registered already", l.get());
    if (!l->checkAvailable()) return refuse("its callbacks are not set", l.get());
    return true;
}

} // namespace

EventDispatcher::EventDispatcher() {
    liveDispatchers().push_back(this);
    // The hook is shared by all dispatchers, so setting it again changes nothing: dropListenersOf
    // reaches each live one.
    Node::listenerCleanupHook = &dropListenersOf;
}

EventDispatcher::~EventDispatcher() {
    // Leaves the live list before letting go of its listeners, so a node freed along with them
    // doesn't call back into a dispatcher being destroyed.
    std::erase(liveDispatchers(), this);
    removeAllEventListeners();
}

EventDispatcher& eventDispatcher() {
    // Never destroyed, for the same reason as the list of live dispatchers.
    static auto* dispatcher = new EventDispatcher;
    return *dispatcher;
}

void EventDispatcher::add(const EventListenerPtr& listener) {
    listener->registered_ = true;
    listener->paused_ = false;
    // A fresh number for each registration. Dispatch compares it with the one it noted, so a
    // listener removed and added again halfway through isn't called on the strength of its old
    // entry.
    listener->addOrder_ = nextAddOrder_++;
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(const EventListenerPtr& listener, Node* node) {
    if (!acceptable(listener)) return;
    if (!node) {
        refuse("no node to bind it to", listener.get());
        return;
    }
    // Expired for a node on the stack, or one still in its constructor. The reference is weak so
    // that a listener doesn't keep its node alive.
    std::weak_ptr<Node> ref = node->weak_from_this();
    if (ref.expired()) {
        refuse("its node is not owned by a shared_ptr", listener.get());
        return;
    }
    listener->target_ = node;
    listener->targetRef_ = std::move(ref);
    // 0 marks a listener as bound to a node, which is why the fixed-priority call refuses that
    // value.
    listener->fixedPriority_ = 0;
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(const EventListenerPtr& listener, int priority) {
    if (!acceptable(listener)) return;
    if (priority == 0) {
        refuse("fixed priority 0 is reserved for scene-graph listeners", listener.get());
        return;
    }
    listener->target_ = nullptr;
    listener->targetRef_.reset();
    listener->fixedPriority_ = priority;
    add(listener);
}

template <class Pred> void EventDispatcher::removeIf(Pred pred) {
    // The usual case when a node without listeners is cleaned up: nothing is allocated or moved.
    if (std::none_of(listeners_.begin(), listeners_.end(), pred)) return;
    // Callbacks may hold the last reference to a node, whose cleanup comes back into this
    // function. Keeping the listeners here puts that off until the loop and the erase are over.
    std::vector<EventListenerPtr> removed;
    for (auto& l : listeners_) {
        if (!pred(l)) continue;
        // A dispatch already under way holds its own reference to the listener and skips it on
        // seeing this flag.
        l->registered_ = false;
        l->target_ = nullptr;
        l->targetRef_.reset();
        removed.push_back(std::move(l));
    }
    std::erase(listeners_, nullptr);
    // `removed` goes last, with the list already consistent.
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    removeIf([&](const EventListenerPtr& l) { return l.get() == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    if (!node) return;
    // Compares the raw pointer and never dereferences it, so it works even when the weak reference
    // to a dying node has expired.
    removeIf([&](const EventListenerPtr& l) { return l->target_ == node; });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    removeIf([&](const EventListenerPtr& l) {
        return l->getType() == EventListener::Type::Custom &&
               static_cast<const EventListenerCustom&>(*l).getEventName() == eventName;
    });
}

void EventDispatcher::removeAllEventListeners() {
    removeIf([](const EventListenerPtr&) { return true; });
}

// Paused listeners keep their registration and their place in the order. Only those bound now are
// affected: add() starts later ones unpaused.
void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    for (auto& l : listeners_)
        if (l->target_ == node) l->paused_ = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
    for (auto& l : listeners_)
        if (l->target_ == node) l->paused_ = false;
}

// Clearing the records sends no cancel callback, so a listener following a touch hears neither its
// end nor its cancellation. After re-enabling, moves and ends of those touches find no record and
// are ignored.
void EventDispatcher::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Whatever the fingers do while we are off, the screen under them changes: their ends are not ours.
    if (!enabled) touches_.clear();
}

} // namespace engine
