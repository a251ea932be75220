// The battle's bullets: the firing-and-bullet step of a frame at several live counts (budget 0.25 ms a
// frame at 2,500 bullets, no allocation once warm, cost linear in the count), and drawing 2,500 of them in
// the software renderer every frame (budget 6 ms at the default window).
#include "AllocCounter.h"
#include "BulletScene.h"
#include "engine/Renderer.h"
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>

namespace {

constexpr double STEP_BUDGET_MS = 0.25; // at 2,500 bullets
constexpr double DRAW_BUDGET_MS = 6.0;  // at the default window

void BM_BulletStep(benchmark::State& state) {
    const auto target = static_cast<std::size_t>(state.range(0));
    bench::BulletScene scene(target);
    double live = 0, seconds = 0;
    std::uint64_t allocations = 0;
    const std::size_t hitsBefore = scene.hits();
    for (auto _ : state) {
        const std::uint64_t before = bench::allocationCount();
        const auto start = std::chrono::steady_clock::now();
        scene.step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        allocations += bench::allocationCount() - before;
        live += double(scene.live());
    }
    const double frames = double(state.iterations());
    const double ms = 1e3 * seconds / frames;
    state.counters["live"] = live / frames;
    state.counters["allocs_per_frame"] = double(allocations) / frames;
    state.counters["ms_per_frame"] = ms;
    state.counters["ns_per_bullet"] = 1e6 * ms / (live / frames);
    // The budget is stated at 2,500 bullets; scaled linearly to this count.
    state.counters["of_budget"] = ms / (STEP_BUDGET_MS * (live / frames) / 2500);
    state.counters["hits_per_frame"] = double(scene.hits() - hitsBefore) / frames;
}

// What the drawing costs and why: `mode` 0 draws the bullets as the battle above leaves them, 1 all
// upright, 2 all turned 30° (both copied 1:1 from the pictures made for their scale and turn), 3 all off
// screen (what the pool costs before the renderer).
void BM_BulletDraw(benchmark::State& state) {
    const int pixelW = int(state.range(0)), pixelH = int(state.range(1)), mode = int(state.range(2));
    bench::BulletScene scene(2500);
    auto renderer = engine::Renderer::createHeadless(pixelW, pixelH);
    BulletLayer* layers[] = {&scene.playerBullets(), &scene.enemyBullets()};
    std::size_t turned = 0, count = 0;
    double pixels = 0; // the pictures' own areas in output pixels
    for (BulletLayer* layer : layers)
        for (std::size_t i = 0; i < layer->size(); ++i) {
            Bullet& b = layer->at(i);
            if (mode == 1) b.rotation = 0;
            if (mode == 2) b.rotation = 30;
            if (mode == 3) b.position.x += 5000;
            turned += std::fmod(std::fabs(b.rotation), 90.f) > 1e-3f;
            ++count;
            if (const engine::SpriteFrame* f = b.currentFrame()) {
                const float toPixels = float(pixelW) / 640;
                pixels += double(f->getRect().size.width * b.scaleX * toPixels * f->getRect().size.height *
                                 b.scaleY * toPixels);
            }
        }
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        renderer->beginFrame({10, 14, 30, 255});
        for (BulletLayer* layer : layers)
            layer->visit(*renderer, {});
        renderer->present();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double ms = 1e3 * seconds / double(state.iterations());
    state.counters["bullets"] = double(count);
    state.counters["turned"] = double(turned);
    state.counters["kpixels"] = pixels / 1000;
    state.counters["ms_per_frame"] = ms;
    state.counters["of_budget"] = ms / DRAW_BUDGET_MS;
}

} // namespace

BENCHMARK(BM_BulletStep)->Arg(250)->Arg(1000)->Arg(2500)->Arg(3000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BulletDraw)
    ->ArgNames({"w", "h", "mode"})
    ->Args({540, 960, 0})
    ->Args({640, 1138, 0})
    ->Args({540, 960, 1})
    ->Args({540, 960, 2})
    ->Args({540, 960, 3})
    ->Unit(benchmark::kMillisecond);
