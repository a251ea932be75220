/*
 * Fills the screen registry that makeScreen's ids refer to. One macro turns each entry of
 * HALVORINTH_SCREENS into a factory, and the layer headers here serve the entries' make
 * expressions.
 */
#include "app/ScreenRegistry.h"

#include "app/layers/BuyDiamondLayer.h"
#include "app/layers/ConsolidateLayer.h"
#include "app/layers/DepotLayer.h"
#include "app/layers/EquipmentLayer.h"
#include "app/layers/LoadingLayer.h"
#include "app/layers/LotteryLayer.h"
#include "app/layers/MainBg.h"
#include "app/layers/MainLayer.h"
#include "app/layers/MainLayerUI.h"
#include "app/layers/MapLayer.h"
#include "app/layers/PlaneLayer.h"
#include "app/layers/PlaneShowLayer.h"
#include "app/layers/ResultLayer.h"
#include "app/layers/ShopLayer.h"
#include "app/layers/TaskLayer.h"
#include "app/layers/TouchEffectLayer.h"
#include "app/layers/UpgradeLayer.h"
#include "app/layers/newIndex.h"
#include "app/layers/newTopLayer.h"

namespace {
// std::get throws std::bad_variant_access when the arguments hold anything but a LevelArg.
const LevelArg& level(const ScreenArgs& a) {
    return std::get<LevelArg>(a);
}
} // namespace

void registerScreens() {
    clearScreens();
// The make expression is pasted into the lambda's body, so it can read its arguments through `a`.
#define HALVORINTH_SCREEN_FACTORY(name, make)                                                                \
    registerScreen(ScreenId::name,                                                                           \
                   []([[maybe_unused]] const ScreenArgs& a) -> engine::NodePtr { return make; });
    HALVORINTH_SCREENS(HALVORINTH_SCREEN_FACTORY)
#undef HALVORINTH_SCREEN_FACTORY
}
