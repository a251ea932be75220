#include "app/ScreenRegistry.h"

#include "app/layers/BuyDiamondLayer.h"
#include "app/layers/LotteryLayer.h"
#include "app/layers/ShopLayer.h"
#include "app/layers/TaskLayer.h"
#include "app/layers/TouchEffectLayer.h"
#include "app/layers/newTopLayer.h"

// Each screen module adds its registration here as it is built.
void registerScreens() {
    clearScreens();
    registerScreen(ScreenId::TouchEffect, [](const ScreenArgs&) { return TouchEffectLayer::create(); });
    registerScreen(ScreenId::TopLayer, [](const ScreenArgs&) { return newTopLayer::create(); });
    registerScreen(ScreenId::BuyDiamond,
                   [](const ScreenArgs& a) { return BuyDiamondLayer::createBuyDiamondLayer(a.text); });
    registerScreen(ScreenId::Lottery, [](const ScreenArgs&) { return LotteryLayer::create(); });
    registerScreen(ScreenId::Shop, [](const ScreenArgs&) { return ShopLayer::createShopLayer(); });
    registerScreen(ScreenId::Task, [](const ScreenArgs& a) {
        return TaskLayer::createTaskLayer({nullptr, a.handler});
    });
}
