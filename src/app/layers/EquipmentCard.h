// The equipment row of the hangar's lists: one item's picture, name, stars, level, kind, value and skill,
// with an equip button, a pick box or a sell box; also the depot's rows of resources and materials.
#pragma once
#include "app/tables/UserRecord.h"
#include "engine/WeakRef.h"
#include "engine/ui/Widget.h"
#include <functional>

namespace engine::ui {
class Button;
class CheckBox;
} // namespace engine::ui

enum class CardUse {
    List,   // the equipment list: an equip button
    Picker, // the item picker: a box the card ticks, the whole card the target
    Depot,  // the depot: a sell box and the sell price
};

struct EquipmentCard {
    engine::ui::WidgetPtr panel;                    // 619 × 179, named after the item's uuid
    engine::NodeRef<engine::ui::Widget> frame;      // the quality frame (opens the info card)
    engine::NodeRef<engine::ui::Button> button;     // List
    engine::NodeRef<engine::ui::CheckBox> checkBox; // Picker and Depot
    int price = 0;                                  // Depot: the row's sell price
};

inline constexpr float CARD_WIDTH = 619, CARD_HEIGHT = 179;
inline constexpr const char* CARD_FRAME = "card_frame";
inline constexpr const char* CARD_BUTTON = "card_button";
inline constexpr const char* CARD_CHECK = "card_check";

// The card of an owned equipment item; `equippedItem` marks the slot's equipped record.
EquipmentCard newEquipmentCard(const EquipmentItem& item, CardUse use, bool equippedItem);
// The depot's card of a resource (with its sell box) or of a material id held `count` times (no box).
EquipmentCard newPropCard(int itemId, const std::string& uuid, int count);
