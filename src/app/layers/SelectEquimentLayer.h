// The item picker of the strengthen and advance screens: the slot's items as cards; a tap hands the live
// record to the opener's handler and the picker closes a quarter of a second later.
#pragma once
#include "app/tables/UserRecord.h"
#include "engine/Scene.h"
#include <functional>

namespace SelectEquimentLayer {

inline constexpr const char* NODE_NAME = "SelectEquimentLayer";
inline constexpr int Z_ORDER = 10000;
inline constexpr float CLOSE_DELAY = 0.25f;

using Handler = std::function<void(EquipmentItem&)>;
// A picker without a handler shows its list; a tap then fails with a console line and picks nothing.
engine::LayerPtr create(int slot, Handler handler);

} // namespace SelectEquimentLayer
