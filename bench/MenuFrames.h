// Times a menu screen frame by frame, each iteration one step of the game and (unless `draw` is false)
// its drawing into the headless surface; reports the worst frame and the mean as a share of `budgetMs`.
#pragma once
#include "support/GameHarness.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

namespace bench {

inline void timeMenuFrames(benchmark::State& state, GameHarness& game, double budgetMs, bool draw = true) {
    double worst = 0, total = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        game.step();
        if (draw) game.draw();
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        worst = std::max(worst, ms);
        total += ms;
    }
    state.counters["worst_ms"] = worst;
    state.counters["of_budget"] = total / double(state.iterations()) / budgetMs;
}

} // namespace bench
