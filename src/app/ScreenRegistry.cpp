#include "app/ScreenRegistry.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include <cstdio>
#include <map>

namespace {
std::map<ScreenId, ScreenFactory>& registry() {
    static std::map<ScreenId, ScreenFactory> r;
    return r;
}
} // namespace

void registerScreen(ScreenId id, ScreenFactory factory) {
    registry()[id] = std::move(factory);
}

void clearScreens() {
    registry().clear();
}

bool isScreenRegistered(ScreenId id) {
    return registry().count(id) != 0;
}

const char* screenName(ScreenId id) {
    switch (id) {
    case ScreenId::Index:
        return "Index";
    case ScreenId::TopLayer:
        return "TopLayer";
    case ScreenId::TouchEffect:
        return "TouchEffect";
    case ScreenId::WinLayer:
        return "WinLayer";
    case ScreenId::LoseLayer:
        return "LoseLayer";
    case ScreenId::Map:
        return "Map";
    case ScreenId::Plane:
        return "Plane";
    case ScreenId::PlaneShow:
        return "PlaneShow";
    case ScreenId::Consolidate:
        return "Consolidate";
    case ScreenId::Upgrade:
        return "Upgrade";
    case ScreenId::Lottery:
        return "Lottery";
    case ScreenId::Equipment:
        return "Equipment";
    case ScreenId::Depot:
        return "Depot";
    case ScreenId::BuyDiamond:
        return "BuyDiamond";
    case ScreenId::LoadingLayer:
        return "LoadingLayer";
    case ScreenId::MainBg:
        return "MainBg";
    case ScreenId::MainLayer:
        return "MainLayer";
    case ScreenId::MainLayerUI:
        return "MainLayerUI";
    case ScreenId::PauseDialog:
        return "PauseDialog";
    case ScreenId::Task:
        return "Task";
    case ScreenId::Shop:
        return "Shop";
    }
    return "?";
}

engine::NodePtr makeScreen(ScreenId id, const ScreenArgs& args) {
    auto it = registry().find(id);
    if (it != registry().end() && it->second) {
        if (auto node = it->second(args)) return node;
    }
    engine::logWarning("screen %s is not available; showing an empty layer", screenName(id));
    auto layer = engine::Layer::create();
    layer->setName(screenName(id));
    return layer;
}
