// Peak memory of a whole late battle with every frame drawn headless, as a run with --frame-times draws
// it. Budget: 96 MB resident. Run it alone (--benchmark_filter) for a figure of its own: the peak is the
// process's.
#include "app/MyApp.h"
#include "app/sprites/Bullet.h"
#include "app/tables/dataLevel.h"
#include "support/BattleBot.h"
#include "support/GameHarness.h"
#include "support/PowerLoadout.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

constexpr double BUDGET_MB = 96;

void BM_Level51DrawnEveryFrame(benchmark::State& state) {
    double frames = 0;
    for (auto _ : state) {
        GameHarness game;
        BattleBot bot(game);
        startLevelWithPlaneOfItsPower(game, 51);
        for (int i = 0; i < 600 && !bot.battle(); ++i) {
            game.step(1);
            game.draw();
        }
        if (!bot.battle()) {
            state.SkipWithError("no battle");
            return;
        }
        int f = 0;
        for (; f < 60 * 60 * 3 && bot.battle(); ++f) {
            bot.play();
            game.step(1);
            game.draw();
        }
        frames += f;
    }
    rusage use{};
    getrusage(RUSAGE_SELF, &use);
    state.counters["frames"] = frames / double(state.iterations());
    state.counters["peak_rss_mb"] = double(use.ru_maxrss) / 1024;
    state.counters["of_budget"] = double(use.ru_maxrss) / 1024 / BUDGET_MB;
    // The bullets' turned pictures, kept for the rest of the run.
    state.counters["bullet_page_mb"] = double(BulletLayer::turnedPageBytes()) / (1 << 20);
}
BENCHMARK(BM_Level51DrawnEveryFrame)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
