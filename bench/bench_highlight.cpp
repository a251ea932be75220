// The tutorial's highlight over a new player's first menus, each frame stepped and drawn headless.
// Budget: 6 ms a frame for any menu screen with its highlight.
#include "app/layers/guide/GuidLayer.h"
#include "support/GameHarness.h"
#include "MenuFrames.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr double FRAME_BUDGET_MS = 6.0;

engine::Vec2 worldCentre(engine::Node* n) {
    return n->getParent()->convertToWorldSpace(n->getPosition());
}

// Arg: how far along the new player's road: 0 home (the pointer over start), 1 the world map (over level
// 1), 2 level 1's info (over its start button).
void BM_MenuWithHighlight(benchmark::State& state) {
    const int stop = int(state.range(0));
    GameHarness game;
    game.start();
    game.step(200);
    game.tap(320, 400); // past the splash
    game.step(60);
    game.tap(320, 300); // past the home screen's text box
    game.step(2);
    if (stop >= 1) {
        if (engine::Node* start = game.findByName("btn_start")) {
            const engine::Vec2 p = worldCentre(start);
            game.tap(p.x, p.y);
        }
        game.step(30);
    }
    if (stop >= 2) {
        if (engine::Node* level = game.findByName("level1")) {
            const engine::Vec2 p = worldCentre(level);
            game.tap(p.x, p.y);
        }
        game.step(30);
    }
    if (!game.scene()->getChildByTag(GuidLayer::TAG_SCREEN_POINTER)) {
        state.SkipWithError("no highlight on this screen");
        return;
    }
    game.step(10);
    game.draw();
    bench::timeMenuFrames(state, game, FRAME_BUDGET_MS, true, "highlight");
}
BENCHMARK(BM_MenuWithHighlight)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
