// What the hangar's screens share: the list layout with its title grown to the screen, the info card of
// a card's frame, the Android back key and the custom events they send.
#pragma once
#include "app/layers/EquipmentCard.h"
#include "engine/Scene.h"
#include "engine/WeakRef.h"
#include "engine/ui/Widget.h"
#include <functional>
#include <string>

namespace engine::ui {
class ListView;
}

namespace hangarList {

struct Loaded {
    engine::ui::WidgetPtr root;
    engine::NodeRef<engine::ui::Widget> panel;
    engine::NodeRef<engine::ui::ListView> list;
    engine::NodeRef<engine::ui::Widget> close;
};
// The equipment list's layout with its panel and list grown by the visible height less 960 and the
// slot's kind as title.
Loaded load(const std::string& layout, int slot);

// Grows a widget's height by the visible height less 960.
void growToScreen(engine::Node* widget);

// A screen's layout added to `layer`, its root grown to the screen; null (after the loader's console line)
// when it cannot be loaded.
engine::ui::WidgetPtr attachLayout(engine::Layer& layer, const std::string& file);

// The item picker for `slot` over `scene`, unless `picker` still holds an open one; `picker` then holds
// the new one. Plays the tap sound first.
void openPicker(const std::weak_ptr<engine::Node>& scene, std::weak_ptr<engine::Node>& picker, int slot,
                std::function<void(EquipmentItem&)> onPick);

// A tap on the card's frame opens the item's info card over `host` at z 1000.
void openInfoOnTap(const EquipmentCard& card, const EquipmentItem& item,
                   const std::weak_ptr<engine::Layer>& host);

// The icon of a slot's table at an icontype.
std::string slotIcon(int slot, int icontype);
// Sets a label's text and colour.
void setText(engine::ui::Widget* label, const std::string& text, engine::Color3B color = {255, 255, 255});

// Sends a custom event without data.
void send(const std::string& name);

// The "buy now" notice of a shortage over `host` at `z`; for coins its confirm opens the coin exchange.
void shortageNotice(const std::weak_ptr<engine::Layer>& host, const char* title, double amount, bool coins,
                    int z);

} // namespace hangarList

namespace hangarEffect {

inline constexpr const char* ANIMATION = "Animation1";
// Starts decoding the effect atlas on a worker, for a screen that will load it soon.
void preload();
// Adds the strengthen-effect atlas and caches its nine-frame animation.
void load();
// The effect once, centred on `frame`; the sprite removes itself.
void playOn(engine::Node& frame);
// Removes the atlas and the animation.
void unload();

} // namespace hangarEffect
