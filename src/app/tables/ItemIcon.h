// Which picture, quality frame and kind text every screen shows for an item.
#pragma once
#include "datas/PEquip.h"
#include <optional>
#include <string>

struct ItemIcon {
    std::string frame;        // sprite-frame name of the picture
    std::string qualityFrame; // the quality frame behind it
    std::string kindText;     // body, weapon, ..., material, resource, bomb, shield
};

// The icon of an equipment row: its kind's icon table at its icontype.
ItemIcon equipmentIcon(const EquipmentRow& row);
// The icon of any ItemId (1-30, 31-69, 100, 101); nothing for an id without a catalogue row.
std::optional<ItemIcon> itemIcon(int itemId);
// A strengthen resource's picture: PROPS_MATERIAL_IMG at its type, in the colour of its quality.
std::string resourcePicture(int type, int quality);
