// A screen built from closures that share one state: the layer, built once when it first enters the
// scene, its back key by the one rule, and the state let go of when it leaves.
#pragma once
#include "app/layers/BackKey.h"
#include "display.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include <functional>
#include <memory>
#include <utility>

namespace ClosureScreen {

// What a screen gives: its state type needs `std::weak_ptr<engine::Layer> layer`, which is set here.
template <class State> struct Hooks {
    const char* name = "";
    // Builds the content on the first enter; the layer is the screen's own.
    std::function<void(const std::shared_ptr<State>&, engine::Layer&)> build = {};
    // The back key; without one the key does nothing here, and nothing beneath hears it.
    std::function<void(const std::shared_ptr<State>&)> back = {};
    // On leaving, before the state is reset: what the screen opened elsewhere goes with it.
    std::function<void(State&)> exit = {};
};

// The layer owns the state through its hooks; the back key holds it weakly. When the layer leaves, the
// state is reset to a new one, so that the closures of the layout that captured it keep nothing alive
// (the old contents go a frame later, as a closure on the way out may still be running). A screen that
// has left is done: put back, it is not built again.
template <class State> engine::LayerPtr create(std::shared_ptr<State> state, Hooks<State> hooks) {
    auto layer = display::newLayer();
    layer->setName(hooks.name);
    state->layer = layer;
    std::weak_ptr<State> weak = state;
    if (hooks.back) {
        BackKey::onBack(*layer, [weak, back = std::move(hooks.back)] {
            if (auto s = weak.lock()) back(s);
        });
    } else {
        BackKey::ignore(*layer);
    }
    auto built = std::make_shared<bool>(false);
    layer->onEnterHook = [state, built, build = std::move(hooks.build)] {
        auto l = state->layer.lock();
        if (!l || *built) return;
        *built = true;
        if (build) build(state, *l);
    };
    layer->onExitHook = [state, exit = std::move(hooks.exit)] {
        if (exit) exit(*state);
        auto old = std::make_shared<State>(std::move(*state));
        *state = State{};
        engine::Director::instance().getScheduler().schedule([old](float) {}, 0, 0);
    };
    return layer;
}

} // namespace ClosureScreen
