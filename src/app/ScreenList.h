// Every screen of the game, once: its id (and the name screenName gives it) and how it is built from its
// arguments `a`. Adding a screen is one line here, with its module's header included in screens.cpp.
// Only screens.cpp reads the second field; the enum and the names take the first alone.
#pragma once

#define HALVORINTH_SCREENS(X)                                                                                \
    X(Index, newIndex::create())               /* home screen (tag 2 of the home scene) */                   \
    X(TopLayer, newTopLayer::create())         /* top bar of the home scene */                               \
    X(TouchEffect, TouchEffectLayer::create()) /* touch sparks over the home scene */                        \
    X(WinLayer, ResultLayer::newWinLayer(a))                             /* after a won battle */            \
    X(LoseLayer, ResultLayer::newLoseLayer(std::get<BattleResult>(a)))   /* after a lost one */              \
    X(Map, MapLayer::newMapLayer())                                      /* world map */                     \
    X(Plane, PlaneLayer::create(std::get<PassedValue>(a).value))         /* plane screen */                  \
    X(PlaneShow, PlaneShowLayer::create(std::get<PassedValue>(a).value)) /* plane showcase */                \
    X(Consolidate, ConsolidateLayer::create(std::get<SlotArg>(a).slot))  /* strengthen screen of a slot */   \
    X(Upgrade, UpgradeLayer::create(std::get<SlotArg>(a).slot))          /* advance screen of a slot */      \
    X(Lottery, LotteryLayer::create())                                   /* lottery screen */                \
    X(Equipment, EquipmentLayer::create(std::get<SlotArg>(a).slot))      /* equipment list of a slot */      \
    X(Depot, DepotLayer::create())                                       /* depot overlay */                 \
    X(BuyDiamond,                                                                                            \
      BuyDiamondLayer::createBuyDiamondLayer(std::get<ExchangeArg>(a).kind)) /* coin exchange overlay */     \
    X(LoadingLayer,                                                                                          \
      LoadingLayer::create(level(a).levelId, level(a).levelPower)) /* loading screen before a battle */      \
    X(MainBg, MainBg::create(level(a).levelId))                    /* battle background */                   \
    X(MainLayer, MainLayer::create(level(a).levelId, level(a).levelPower)) /* battle layer */                \
    X(MainLayerUI, MainLayerUI::newMainLayerUI(level(a).levelId))          /* battle HUD */                  \
    X(PauseDialog, newPauseDialog())                                       /* battle pause dialog */         \
    X(Task,                                                                                                  \
      TaskLayer::createTaskLayer({nullptr, std::get<TaskArg>(a).afterClaim})) /* task screen overlay */      \
    X(Shop, ShopLayer::createShopLayer())                                     /* shop overlay */
