// The home screen: the player's power, the four equipped slots, the firing demo plane, the tutorial
// pointers of the first steps and the back key's quit dialog; and the slot dialog it shares with the
// plane screen.
#pragma once
#include "app/sprites/Player.h"
#include "engine/Scene.h"
#include <memory>

namespace newIndex {

inline constexpr const char* LAYOUT = "res/cui/newui/zhuye1/zhuye";
inline constexpr int TAG_SLOT_DIALOG = 777, Z_SLOT_DIALOG = 1000;
inline constexpr int TAG_QUIT_DIALOG = 888, Z_QUIT_DIALOG = 999999;
inline constexpr int TAG_DEMO_LAYER = 55, TAG_DEMO_BULLETS = 1000;
inline constexpr float DEMO_LEVEL_SECONDS = 2.5f, DEMO_POWERFUL_SECONDS = 5;
inline constexpr float DEMO_START_DELAY = 0.5f, ADVERT_DELAY = 3;

// The demo plane's cycle: levels 1 to 4 for 2.5 s each, then powerful mode (level 5) for 5 s.
struct DemoTimeline {
    int level = 1;
    float timer = DEMO_LEVEL_SECONDS;
    // Advances by dt seconds; tells the plane when its level changes.
    void step(float dt, Player& plane);
};

// The home screen layer; everything but the advert call is built when it enters the scene.
engine::LayerPtr create();

// Opens the slot dialog of an EquipSlot (1 body, 2 armor, 3 wingman, 4 weapon) over the running scene.
// `guideFlag` is the opening screen's: a pointer the dialog shows sets it, its buttons clear it.
void newSlotDialog(int slot, std::shared_ptr<bool> guideFlag = {});

} // namespace newIndex
