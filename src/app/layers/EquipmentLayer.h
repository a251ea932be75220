// The equipment list of one slot: every item of the slot's kind with an equip button; equipping swaps the
// chosen record's contents into the slot, saves, tells the plane screen and returns home.
#pragma once
#include "engine/Scene.h"

namespace EquipmentLayer {

inline constexpr const char* NODE_NAME = "EquipmentLayer";
inline constexpr const char* EQUIPPED_EVENT = "XXXXEQUIPMENTXXXX";
inline constexpr int Z_ORDER = 1000;

// The list for `slot` (1 body, 2 armor, 3 wingman, 4 weapon); the opener adds it over the running scene.
engine::LayerPtr create(int slot);

} // namespace EquipmentLayer
