// The worst frame (logic and drawing, headless, every frame drawn) of each scene change a player makes
// in the first minutes. Budget: one 16.7 ms frame.
#include "FrameMeasures.h"
#include "app/BattleResult.h"
#include "app/MyApp.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/tables/dataUser.h"
#include "engine/BackgroundWrites.h"
#include "support/GameHarness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace {

constexpr double FRAME_BUDGET_MS = 1000.0 / 60;

engine::Vec2 worldCentre(engine::Node* n) {
    return n->getParent()->convertToWorldSpace(n->getPosition());
}

struct Worst {
    double ms = 0;
    double cpuMs = 0; // the most game-thread time any frame took, waits and other threads left out
    long faults = 0;  // the most minor page faults the game thread took in one frame
};

// Steps and draws `frames` frames; the longest one. With `counted`, each frame is dumped on its own
// under callgrind, named by `counted` and the frame's number.
Worst worstOf(GameHarness& game, int frames, const char* counted = nullptr) {
    Worst worst;
    for (int i = 0; i < frames; ++i) {
        const double cpu0 = bench::threadCpuMs();
        const long faults0 = bench::threadMinorFaults();
        const auto t0 = std::chrono::steady_clock::now();
        {
            std::optional<bench::CountedFrame> count;
            if (counted) count.emplace(std::string(counted) + "-frame" + std::to_string(i));
            game.step();
            game.draw();
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        const double cpuMs = bench::threadCpuMs() - cpu0;
        worst.ms = std::max(worst.ms, ms);
        worst.cpuMs = std::max(worst.cpuMs, cpuMs);
        worst.faults = std::max(worst.faults, bench::threadMinorFaults() - faults0);
    }
    return worst;
}

void tapNode(GameHarness& game, const char* name) {
    if (engine::Node* n = game.findByName(name)) {
        const engine::Vec2 p = worldCentre(n);
        game.tap(p.x, p.y);
    }
}

// Presses and releases the node in the next frame, which then builds the screen it opens and is counted
// with it, as a player's frame is (a tap steps its frame before the count).
void pressNode(GameHarness& game, const char* name) {
    if (engine::Node* n = game.findByName(name)) {
        const engine::Vec2 p = worldCentre(n);
        game.touchDown(p.x, p.y);
        game.touchUp(p.x, p.y);
    }
}

enum Change { SplashToHome, HomeToMap, LevelInfoToLoading, WinScreen, HomeToHangar, HomeToStrengthen };
constexpr const char* CHANGE_NAMES[] = {"splash-home", "home-map",    "levelinfo-loading",
                                        "win",         "home-hangar", "home-strengthen"};

// Arg: the change. Each run starts a fresh game, goes to just before the change (its frames drawn but not
// counted), makes the change and counts the worst of the frames that follow.
void BM_SceneChangeWorstFrame(benchmark::State& state) {
    const auto change = Change(state.range(0));
    Worst worst;
    // Saves are flushed to disk off the game thread, as the game has them (the harness writes at once).
    engine::BackgroundWrites::instance().setQueued(true);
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
                    act = [&] { pressNode(game, "btn_start"); };
                } else if (change == HomeToHangar) {
                    act = [&] { MyApp::enterPlaneScene(); };
                } else if (change == HomeToStrengthen) {
                    act = [&] { MyApp::enterConsolidateScene(1); };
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
        const Worst w = worstOf(game, frames, CHANGE_NAMES[change]);
        worst.ms = std::max(worst.ms, w.ms);
        worst.cpuMs = std::max(worst.cpuMs, w.cpuMs);
        worst.faults = std::max(worst.faults, w.faults);
        state.PauseTiming();
        engine::BackgroundWrites::instance().flush(); // before the harness takes its folder away
        state.ResumeTiming();
    }
    engine::BackgroundWrites::instance().setQueued(false);
    state.counters["worst_frame_ms"] = worst.ms;
    state.counters["of_budget"] = worst.ms / FRAME_BUDGET_MS;
    state.counters["worst_cpu_ms"] = worst.cpuMs;
    state.counters["worst_frame_faults"] = double(worst.faults);
}
BENCHMARK(BM_SceneChangeWorstFrame)
    ->ArgName("change")
    ->DenseRange(0, 5)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace
