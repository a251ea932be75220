#include "app/layers/BackKey.h"

#include "app/MyApp.h"
#include "engine/EventListener.h"
#include "engine/Events.h"
#include "engine/Services.h"

namespace BackKey {

void toHomeOnAndroid(engine::Node& layer) {
    if (engine::services().platform != engine::TargetPlatform::Android) return;
    auto listener = engine::EventListenerKeyboard::create();
    listener->onKeyReleased = [](engine::KeyCode code) {
        if (code == engine::KeyCode::Back) MyApp::enterIndexScene();
    };
    engine::eventDispatcher().addEventListenerWithSceneGraphPriority(listener, &layer);
}

} // namespace BackKey
