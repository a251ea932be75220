/*
 * Hangs a keyboard listener on a node that claims keys and runs an action when Back is released.
 * The public functions differ only in the action they hand to listen, and an empty one just claims
 * the key.
 */
#include "app/layers/BackKey.h"

#include "app/MyApp.h"
#include "engine/EventListener.h"
#include "engine/Events.h"

namespace BackKey {

namespace {

void listen(engine::Node& node, std::function<void()> action) {
    auto listener = engine::EventListenerKeyboard::create();
    listener->setClaimKeys(true);
    if (action)
        listener->onKeyReleased = [action = std::move(action)](engine::KeyCode code) {
            if (code == engine::KeyCode::Back) action();
        };
    engine::eventDispatcher().addEventListenerWithSceneGraphPriority(listener, &node);
}

} // namespace

void onBack(engine::Node& node, std::function<void()> action) {
    listen(node, std::move(action));
}

void pressOnBack(engine::Node& node, engine::ui::Widget* button) {
    if (!button) {
        listen(node, {});
        return;
    }
    // Held weakly, so the listener does not keep the button alive; once it is gone, the key does
    // nothing.
    std::weak_ptr<engine::Node> weak = button->shared_from_this();
    listen(node, [weak] {
        if (auto b = std::dynamic_pointer_cast<engine::ui::Widget>(weak.lock())) b->click();
    });
}

void ignore(engine::Node& node) {
    listen(node, {});
}

void toHome(engine::Node& node) {
    listen(node, [] { MyApp::enterIndexScene(); });
}

} // namespace BackKey
