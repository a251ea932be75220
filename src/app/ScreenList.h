// Every screen of the game, once: its id (and the name screenName gives it) and how it is built from its
// arguments `a`. Adding a screen is one line here, with its module's header included in screens.cpp.
// Only screens.cpp reads the second field; the enum and the names take the first alone.
#pragma once

#define HALVORINTH_SCREENS(X)                                                                          \
    X(Index, newIndex::create())                       /* home screen (tag 2 of the home scene) */     \
    X(TopLayer, newTopLayer::create())                 /* top bar of the home scene */                 \
    X(TouchEffect, TouchEffectLayer::create())         /* touch sparks over the home scene */          \
    X(WinLayer, ResultLayer::newWinLayer(a.result.value_or(BattleResult{})))   /* after a won battle */ \
    X(LoseLayer, ResultLayer::newLoseLayer(a.result.value_or(BattleResult{}))) /* after a lost one */  \
    X(Map, MapLayer::newMapLayer())                    /* world map */                                 \
    X(Plane, PlaneLayer::create(a.hasValue ? a.value : 1)) /* plane screen */                          \
    X(PlaneShow, PlaneShowLayer::create(a.value))      /* plane showcase */                            \
    X(Consolidate, ConsolidateLayer::create(a.value))  /* strengthen screen of a slot */               \
    X(Upgrade, UpgradeLayer::create(a.value))          /* advance screen of a slot */                  \
    X(Lottery, LotteryLayer::create())                 /* lottery screen */                            \
    X(Equipment, EquipmentLayer::create(a.value))      /* equipment list of a slot */                  \
    X(Depot, DepotLayer::create())                     /* depot overlay */                             \
    X(BuyDiamond, BuyDiamondLayer::createBuyDiamondLayer(a.text)) /* coin exchange overlay */          \
    X(LoadingLayer, LoadingLayer::create(a.value, a.levelPower))  /* loading screen before a battle */ \
    X(MainBg, MainBg::create(a.value))                 /* battle background */                         \
    X(MainLayer, MainLayer::create(a.value, a.levelPower)) /* battle layer */                          \
    X(MainLayerUI, MainLayerUI::newMainLayerUI(a.value))   /* battle HUD */                            \
    X(PauseDialog, newPauseDialog())                   /* battle pause dialog */                       \
    X(Task, TaskLayer::createTaskLayer({nullptr, a.handler})) /* task screen overlay */                \
    X(Shop, ShopLayer::createShopLayer())              /* shop overlay */
