// Times a menu screen frame by frame, each iteration one step of the game and (unless `draw` is false)
// its drawing into the headless surface; reports the worst frame and the mean as a share of `budgetMs`.
// Under callgrind (--collect-atstart=no) each of the first frames is dumped on its own, named by `counted`,
// the benchmark's argument and the frame's number, which gives instructions per frame whatever the load.
#pragma once
#include "FrameMeasures.h"
#include "support/GameHarness.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <optional>
#include <string>

namespace bench {

inline void timeMenuFrames(benchmark::State& state, GameHarness& game, double budgetMs, bool draw = true,
                           const std::string& counted = "menu") {
    constexpr int COUNTED_FRAMES = 40;
    const bool underCallgrind = RUNNING_ON_VALGRIND;
    const std::string name = counted + "-" + std::to_string(state.range(0));
    double worst = 0, total = 0;
    int frame = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        {
            std::optional<CountedFrame> count;
            if (underCallgrind && frame < COUNTED_FRAMES) count.emplace(name + "-frame" + std::to_string(frame));
            game.step();
            if (draw) game.draw();
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        worst = std::max(worst, ms);
        total += ms;
        ++frame;
    }
    state.counters["worst_ms"] = worst;
    state.counters["of_budget"] = total / double(state.iterations()) / budgetMs;
}

} // namespace bench
