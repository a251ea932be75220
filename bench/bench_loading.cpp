// Entering a battle: the longest logic frame of the loading scene, from its first frame to the battle
// scene. Budget: one 16.7 ms frame. For comparison, the same level load taken whole in one frame.
#include "FrameMeasures.h"
#include "app/MyApp.h"
#include "app/layers/LoadingLayer.h"
#include "app/tables/dataUser.h"
#include "engine/Animation.h"
#include "engine/ArmatureDataManager.h"
#include "engine/TextureCache.h"
#include "support/GameHarness.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {

constexpr double FRAME_BUDGET_MS = 1000.0 / 60;

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Level 3 has a boss, so its load is the longest.
// Arg: 1 to pace the frames to 60 a second as the window does, 0 to step them back to back as headless does.
void BM_LoadingSceneWorstFrame(benchmark::State& state) {
    const bool paced = state.range(0) != 0;
    double worst = 0, worstCpu = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameHarness game;
        dataUser::load();
        engine::ArmatureDataManager::instance().removeAll();
        engine::AnimationCache::instance().removeAll();
        MyApp::enterLoadingScene(3, 1200);
        state.ResumeTiming();
        frames = 0;
        while (game.sceneName() != "MainScene" && frames < 2000) {
            const double cpu0 = bench::threadCpuMs();
            const auto t0 = std::chrono::steady_clock::now();
            game.step();
            const double ms = msSince(t0);
            worst = std::max(worst, ms);
            worstCpu = std::max(worstCpu, bench::threadCpuMs() - cpu0);
            ++frames;
            // The window paces frames to real time, which gives the decoder thread a frame's time.
            if (paced) std::this_thread::sleep_until(t0 + std::chrono::microseconds(16667));
        }
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["of_budget"] = worst / FRAME_BUDGET_MS;
    state.counters["frames"] = frames;
    // The game thread's own work in its busiest frame; the rest of a longer worst frame is waiting for
    // a decode on a worker.
    state.counters["worst_cpu_ms"] = worstCpu;
}
BENCHMARK(BM_LoadingSceneWorstFrame)->Arg(1)->Arg(0)->Iterations(3)->Unit(benchmark::kMillisecond);

// Every load step one after the other, waiting for each decode, as a load taken in one frame would.
void BM_LevelLoadInOneFrame(benchmark::State& state) {
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameHarness game;
        engine::ArmatureDataManager::instance().removeAll();
        engine::TextureCache::instance().removeAllTextures();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (auto& step : LoadingLayer::levelLoadSteps(3)) {
            if (step.run()) continue;
            while (!step.done()) {
                engine::TextureCache::instance().poll();
                std::this_thread::yield();
            }
        }
        worst = std::max(worst, msSince(t0));
    }
    state.counters["frame_ms"] = worst;
    state.counters["of_budget"] = worst / FRAME_BUDGET_MS;
}
BENCHMARK(BM_LevelLoadInOneFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace
