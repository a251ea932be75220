// The event dispatcher: hands touches, keys and custom events to the listeners registered for them.
// Touches go front to back in draw order; every dispatch works on a snapshot of the listeners, so a
// callback may add or remove listeners (its own included) and remove nodes, its own node included.
#pragma once
#include "engine/EventCustom.h"
#include "engine/EventListener.h"
#include "engine/Touch.h"
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class EventDispatcher {
  public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    // --- registration ---------------------------------------------------------------------------
    // Bound to `node`: heard only while the node is running, visible in the tree and not paused, and
    // removed when the node is cleaned up or destroyed. Among listeners of one node the later-added hears
    // first. Custom listeners bound to a node need it running and not paused, visible or not.
    void addEventListenerWithSceneGraphPriority(const EventListenerPtr& listener, Node* node);
    // Not bound to any node. priority < 0 hears before every scene-graph listener, priority > 0 after;
    // lower first, equal ones in the order they were added. 0 is refused.
    void addEventListenerWithFixedPriority(const EventListenerPtr& listener, int priority);

    void removeEventListener(EventListener* listener);
    void removeEventListener(const EventListenerPtr& listener) { removeEventListener(listener.get()); }
    void removeEventListenersForTarget(Node* node);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    // Silences (and restores) the listeners bound to `node`, and only that node's.
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);

    // Off: touches and keys are dropped (the Director turns it off while a scene fades in), and touches
    // under way are forgotten. Custom events still go through: they are the game talking to itself.
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

    // --- dispatch ---------------------------------------------------------------------------------
    // `sceneRoot` is the running scene: only listeners on nodes in its tree take part, besides the
    // fixed-priority ones. `designPos` is in design space.
    void dispatchTouch(TouchPhase phase, int id, Vec2 designPos, Node* sceneRoot);
    void dispatchKey(KeyCode key, bool pressed, Node* sceneRoot);
    // Fixed-priority listeners by priority, node-bound ones (at priority 0) in the order they were added.
    void dispatchCustomEvent(const std::string& eventName, EventCustom& event);
    void dispatchCustomEvent(EventCustom& event) { dispatchCustomEvent(event.getEventName(), event); }

    // Touches under way (began and not yet ended or cancelled).
    std::size_t activeTouchCount() const { return touches_.size(); }
    // Registered listeners, for checks that nothing leaks.
    std::size_t listenerCount() const { return listeners_.size(); }

  private:
    // One listener in a dispatch snapshot. The order of adding tells a listener removed and added again
    // during the dispatch (it waits for the next event) from the one in the snapshot.
    struct Entry {
        EventListenerPtr listener;
        std::shared_ptr<Node> node; // held to the end of the dispatch
        std::uint64_t addOrder = 0;
    };
    struct Follower {
        std::weak_ptr<EventListener> listener;
        std::uint64_t addOrder = 0;
    };
    // What one touch has reached: the one-by-one listeners that claimed it and the all-at-once
    // listeners that heard it begin, in the order they heard it.
    struct TouchRecord {
        Touch touch;
        std::vector<Follower> followers;
    };

    void add(const EventListenerPtr& listener);
    // Moves the removed listeners out before they are let go: letting one go may destroy a node whose
    // destructor removes more listeners.
    template <class Pred> void removeIf(Pred pred);
    std::vector<Entry> orderedListeners(Node* sceneRoot, bool (*wanted)(EventListener::Type)) const;
    static bool isActive(const Entry& e, bool needVisible);
    void touchBegan(const std::shared_ptr<TouchRecord>& rec, Node* sceneRoot);
    void touchFollowUp(TouchPhase phase, const std::shared_ptr<TouchRecord>& rec);

    std::vector<EventListenerPtr> listeners_;
    std::map<int, std::shared_ptr<TouchRecord>> touches_;
    // touchFollowUp's snapshots, one per depth of nested dispatch, kept for their memory.
    struct FollowScratch {
        std::vector<Follower> followers;
        std::vector<Touch> touches;
    };
    std::vector<std::unique_ptr<FollowScratch>> followScratch_;
    std::size_t followDepth_ = 0;
    // dispatchCustomEvent's listener lists, one per depth of nested dispatch.
    std::vector<std::unique_ptr<std::vector<Entry>>> customScratch_;
    std::size_t customDepth_ = 0;
    std::uint64_t nextAddOrder_ = 1;
    bool enabled_ = true;
};

// The process-wide dispatcher that the Director feeds and the game registers with.
EventDispatcher& eventDispatcher();

} // namespace engine
