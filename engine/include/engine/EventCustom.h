// Custom events: messages between parts of the game on a named channel ("MainLayer", "RefreshDiamond"),
// with a command text `type` and an optional `data` value.
//
// `data` is a JSON value rather than std::any: senders pass plain numbers (a percentage as a real, a
// count as an integer) or nothing, and a JSON value reads back as a double whichever kind was sent,
// and tells "no data" (null) apart without exceptions on a type mismatch.
#pragma once
#include "engine/EventListener.h"
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class EventCustom {
  public:
    explicit EventCustom(std::string eventName, std::string commandType = {}, nlohmann::json value = nullptr)
        : type(std::move(commandType)), data(std::move(value)), name_(std::move(eventName)) {}

    // The channel.
    const std::string& getEventName() const { return name_; }

    std::string type;
    nlohmann::json data;

  private:
    friend class EventDispatcher;
    std::string name_;
};

class EventListenerCustom : public EventListener {
  public:
    using Callback = std::function<void(EventCustom&)>;
    static std::shared_ptr<EventListenerCustom> create(std::string eventName, Callback callback) {
        return std::make_shared<EventListenerCustom>(std::move(eventName), std::move(callback));
    }
    EventListenerCustom(std::string eventName, Callback callback)
        : EventListener(Type::Custom), onEvent(std::move(callback)), name_(std::move(eventName)) {}

    const std::string& getEventName() const { return name_; }
    Callback onEvent;

    bool checkAvailable() const override { return !name_.empty() && static_cast<bool>(onEvent); }

  private:
    std::string name_;
};

} // namespace engine
