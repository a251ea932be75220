// The worst frame (logic and drawing, headless, every frame drawn) of each scene change a player makes
// in the first minutes. Budget: one 16.7 ms frame.
#include "app/BattleResult.h"
#include "app/MyApp.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/tables/dataUser.h"
#include "support/GameHarness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>

namespace {

constexpr double FRAME_BUDGET_MS = 1000.0 / 60;

engine::Vec2 worldCentre(engine::Node* n) {
    return n->getParent()->convertToWorldSpace(n->getPosition());
}

// Steps and draws `frames` frames; the longest one.
double worstOf(GameHarness& game, int frames) {
    double worst = 0;
    for (int i = 0; i < frames; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        game.step();
        game.draw();
        worst = std::max(
            worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    return worst;
}

void tapNode(GameHarness& game, const char* name) {
    if (engine::Node* n = game.findByName(name)) {
        const engine::Vec2 p = worldCentre(n);
        game.tap(p.x, p.y);
    }
}

enum Change { SplashToHome, HomeToMap, LevelInfoToLoading, WinScreen, HomeToHangar };

// Arg: the change. Each run starts a fresh game, goes to just before the change (its frames drawn but not
// counted), makes the change and counts the worst of the frames that follow.
void BM_SceneChangeWorstFrame(benchmark::State& state) {
    const auto change = Change(state.range(0));
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameHarness game;
        std::function<void()> act;
        int frames = 90;
        if (change == SplashToHome) {
            game.start();
            worstOf(game, 200);
            act = [&] { game.tap(320, 400); };
        } else {
            dataUser::load();
            GuideProgress::store(GuideProgress::DONE);
            if (change == WinScreen) {
                act = [&] { MyApp::enterIndexScene(BattleResult{100, 250, 1}); };
                frames = 400;
            } else {
                MyApp::enterIndexScene();
                worstOf(game, 90);
                if (change == HomeToMap) {
                    act = [&] { tapNode(game, "btn_start"); };
                } else if (change == HomeToHangar) {
                    act = [&] { MyApp::enterPlaneScene(); };
                } else {
                    tapNode(game, "btn_start");
                    worstOf(game, 60);
                    tapNode(game, "level1");
                    worstOf(game, 40);
                    act = [&] { tapNode(game, "Button_2"); };
                    frames = 200;
                }
            }
        }
        state.ResumeTiming();
        act();
        worst = std::max(worst, worstOf(game, frames));
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["of_budget"] = worst / FRAME_BUDGET_MS;
}
BENCHMARK(BM_SceneChangeWorstFrame)
    ->ArgName("change")
    ->DenseRange(0, 4)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
