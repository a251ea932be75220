#include "app/ScreenRegistry.h"

#include "app/layers/BuyDiamondLayer.h"
#include "app/layers/LoadingLayer.h"
#include "app/layers/LotteryLayer.h"
#include "app/layers/MainBg.h"
#include "app/layers/MainLayer.h"
#include "app/layers/MainLayerUI.h"
#include "app/layers/MapLayer.h"
#include "app/layers/ResultLayer.h"
#include "app/layers/ShopLayer.h"
#include "app/layers/TaskLayer.h"
#include "app/layers/TouchEffectLayer.h"
#include "app/layers/newIndex.h"
#include "app/layers/newTopLayer.h"

// Each screen module adds its registration here as it is built.
void registerScreens() {
    clearScreens();
    registerScreen(ScreenId::TouchEffect, [](const ScreenArgs&) { return TouchEffectLayer::create(); });
    registerScreen(ScreenId::Index, [](const ScreenArgs&) { return newIndex::create(); });
    registerScreen(ScreenId::Map, [](const ScreenArgs&) { return MapLayer::newMapLayer(); });
    registerScreen(ScreenId::TopLayer, [](const ScreenArgs&) { return newTopLayer::create(); });
    registerScreen(ScreenId::LoadingLayer,
                   [](const ScreenArgs& a) { return LoadingLayer::create(a.value, a.levelPower); });
    registerScreen(ScreenId::MainBg, [](const ScreenArgs& a) { return MainBg::create(a.value); });
    registerScreen(ScreenId::MainLayer,
                   [](const ScreenArgs& a) { return MainLayer::create(a.value, a.levelPower); });
    registerScreen(ScreenId::MainLayerUI,
                   [](const ScreenArgs& a) { return MainLayerUI::newMainLayerUI(a.value); });
    registerScreen(ScreenId::PauseDialog, [](const ScreenArgs&) { return newPauseDialog(); });
    registerScreen(ScreenId::WinLayer, [](const ScreenArgs& a) {
        return ResultLayer::newWinLayer(a.result.value_or(BattleResult{}));
    });
    registerScreen(ScreenId::LoseLayer, [](const ScreenArgs& a) {
        return ResultLayer::newLoseLayer(a.result.value_or(BattleResult{}));
    });
    registerScreen(ScreenId::BuyDiamond,
                   [](const ScreenArgs& a) { return BuyDiamondLayer::createBuyDiamondLayer(a.text); });
    registerScreen(ScreenId::Lottery, [](const ScreenArgs&) { return LotteryLayer::create(); });
    registerScreen(ScreenId::Shop, [](const ScreenArgs&) { return ShopLayer::createShopLayer(); });
    registerScreen(ScreenId::Task, [](const ScreenArgs& a) {
        return TaskLayer::createTaskLayer({nullptr, a.handler});
    });
}
