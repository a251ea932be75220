// Event listeners: what a piece of the game wants to hear (touches one by one or all at once, keys),
// and whether it is listening right now. EventDispatcher (Events.h) decides who hears what, in which order.
#pragma once
#include "engine/KeyCode.h"
#include "engine/Touch.h"
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Node;
class EventDispatcher;

class EventListener {
  public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard, Custom };

    virtual ~EventListener() = default;
    EventListener(const EventListener&) = delete;
    EventListener& operator=(const EventListener&) = delete;

    Type getType() const { return type_; }
    // A disabled listener stays registered and hears nothing until enabled again.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    // The node a scene-graph listener is bound to (nullptr for fixed-priority ones and after removal).
    Node* getTarget() const { return target_; }
    // 0 for scene-graph listeners.
    int getFixedPriority() const { return fixedPriority_; }

    // Whether the callbacks this kind of listener needs are set; checked when it is added.
    virtual bool checkAvailable() const = 0;

  protected:
    explicit EventListener(Type type) : type_(type) {}

  private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool paused_ = false; // by EventDispatcher::pauseEventListenersForTarget
    bool registered_ = false;
    Node* target_ = nullptr;
    std::weak_ptr<Node> targetRef_;
    int fixedPriority_ = 0;
    std::uint64_t addOrder_ = 0;
};

using EventListenerPtr = std::shared_ptr<EventListener>;

// Touches one at a time. onTouchBegan returns true to claim the touch: its later phases go only to the
// listeners that claimed it. A claiming listener that swallows hides the touch from every listener after it.
class EventListenerTouchOneByOne : public EventListener {
  public:
    static std::shared_ptr<EventListenerTouchOneByOne> create() {
        return std::make_shared<EventListenerTouchOneByOne>();
    }
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}

    std::function<bool(const Touch&)> onTouchBegan;
    std::function<void(const Touch&)> onTouchMoved;
    std::function<void(const Touch&)> onTouchEnded;
    std::function<void(const Touch&)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

  private:
    bool swallow_ = false;
};

// Every touch that reaches it, in every phase, as a list. It follows the touches whose beginning it heard.
class EventListenerTouchAllAtOnce : public EventListener {
  public:
    static std::shared_ptr<EventListenerTouchAllAtOnce> create() {
        return std::make_shared<EventListenerTouchAllAtOnce>();
    }
    EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce) {}

    using Callback = std::function<void(const std::vector<Touch>&)>;
    Callback onTouchesBegan, onTouchesMoved, onTouchesEnded, onTouchesCancelled;

    bool checkAvailable() const override {
        return onTouchesBegan || onTouchesMoved || onTouchesEnded || onTouchesCancelled;
    }
};

// Key presses and releases, front to back as touches go. A listener that claims keys keeps every key it
// hears: the listeners after it (beneath it on screen) hear nothing of it. One that does not claim lets
// the key go on.
class EventListenerKeyboard : public EventListener {
  public:
    static std::shared_ptr<EventListenerKeyboard> create() {
        return std::make_shared<EventListenerKeyboard>();
    }
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}

    std::function<void(KeyCode)> onKeyPressed;
    std::function<void(KeyCode)> onKeyReleased;

    void setClaimKeys(bool claim) { claim_ = claim; }
    bool isClaimKeys() const { return claim_; }

    // A claiming listener without callbacks is a wall that keeps keys from what lies beneath it.
    bool checkAvailable() const override { return onKeyPressed || onKeyReleased || claim_; }

  private:
    bool claim_ = false;
};

} // namespace engine
