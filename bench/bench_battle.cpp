// Whole battles: a level played by the bot without drawing (how many times faster than real time), the
// whole frame, logic and software drawing, in a crowded moment of a late level, and the heap allocations
// of such a frame.
#include "app/MyApp.h"
#include "app/layers/MainLayer.h"
#include "app/sprites/Fire.h"
#include "app/tables/dataEnemy.h"
#include "app/tables/dataLevel.h"
#include "app/tables/dataUser.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Services.h"
#include "support/BattleBot.h"
#include "support/CrowdGun.h"
#include "support/GameHarness.h"
#include "support/PowerLoadout.h"

#include "AllocCounter.h"
#include "FrameStats.h"

#include <algorithm>
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace {

void BM_LevelPlayedByTheBot(benchmark::State& state) {
    const int level = int(state.range(0));
    double frames = 0, seconds = 0;
    for (auto _ : state) {
        GameHarness game;
        BattleBot bot(game);
        if (!enterLevel(game, bot, level)) {
            state.SkipWithError("no battle");
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        int f = 0;
        for (; f < 60 * 60 * 10 && bot.battle(); ++f) {
            bot.play();
            game.step(1);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        frames += f;
    }
    state.counters["frames"] = frames / double(state.iterations());
    // Game seconds per wall second; the goal is at least 200.
    state.counters["x_real_time"] = (frames / 60.0) / seconds;
}
BENCHMARK(BM_LevelPlayedByTheBot)->Arg(1)->Arg(24)->Arg(51)->Unit(benchmark::kMillisecond)->Iterations(1);

// A late level at its fullest, topped up to 2,500 live bullets, one whole frame at a time: the step and
// the drawing of the scene into the headless surface of the default window.
void BM_CrowdedLateFrame(benchmark::State& state) {
    GameHarness game;
    BattleBot bot(game);
    MainLayer* battle = enterLevel(game, bot, 47);
    if (!battle) {
        state.SkipWithError("no battle");
        return;
    }
    for (int f = 0; f < 900 && bot.battle(); ++f) {
        bot.play();
        game.step(1);
    }
    battle = bot.battle();
    if (!battle) {
        state.SkipWithError("the battle ended early");
        return;
    }
    // A ring gun well above the plane keeps the pool full of bullets that live long enough.
    auto record = dataEnemy::getEnemy(100001);
    WeaponSet gun = crowdRingGun();
    const std::size_t target = std::size_t(state.range(0));
    auto topUp = [&] {
        for (int i = 0; i < 200 && battle->enemyBullets().size() + battle->playerBullets().size() < target;
             ++i)
            fire(gun, 320, 1000 - float(i % 40) * 10, std::nullopt, battle->enemyBullets());
    };
    double live = 0;
    for (auto _ : state) {
        topUp();
        live += double(battle->enemyBullets().size() + battle->playerBullets().size());
        bot.play();
        game.step(1);
        game.draw();
        if (!bot.battle()) {
            state.SkipWithError("the battle ended");
            return;
        }
    }
    state.counters["live_bullets"] = live / double(state.iterations());
    (void)record;
}
BENCHMARK(BM_CrowdedLateFrame)->Arg(2500)->Unit(benchmark::kMillisecond)->Iterations(300);

// The game's mixer, counting the effects it is asked to play and the game thread's allocations inside
// those calls.
class CountingAudio : public engine::Audio {
  public:
    void playMusic(const std::string& path, bool loop) override { real_.playMusic(path, loop); }
    void stopMusic() override { real_.stopMusic(); }
    void setMusicVolume(float v) override { real_.setMusicVolume(v); }
    float musicVolume() const override { return real_.musicVolume(); }
    void playEffect(const std::string& path, bool loop) override {
        const std::uint64_t before = bench::mainThreadAllocationCount();
        real_.playEffect(path, loop);
        allocations += bench::mainThreadAllocationCount() - before;
        ++effects;
    }
    void setEffectsVolume(float v) override { real_.setEffectsVolume(v); }
    float effectsVolume() const override { return real_.effectsVolume(); }
    void preloadEffect(const std::string& path) override { real_.preloadEffect(path); }
    void preloadMusic(const std::string& path) override { real_.preloadMusic(path); }

    std::uint64_t effects = 0, allocations = 0;

  private:
    engine::SdlAudio real_;
};

// Heap allocations per warm frame of a crowded real battle (level 47 played by the bot, its finger
// dragging the plane, every frame drawn, its sounds played by the real mixer on the dummy driver),
// counted by the interposed malloc: the step (input, logic, the calls that start sounds) and the drawing
// on the game's thread, and the audio: the allocations inside those calls plus every other thread's (the
// mixer's). The goal is 0 for each. The plane is kept alive, so no revive dialog is built in the middle.
// `drawFrame` draws the frame stepped last; `harness` is pointed at the game for it; `warm` is called once
// the counted frames begin.
template <class Draw, class Warm>
void crowdedBattleAllocations(benchmark::State& state, Draw drawFrame, GameHarness** harness, Warm warm) {
    bench::markMainThread();
    GameHarness game;
    *harness = &game;
    auto audio = std::make_unique<CountingAudio>();
    CountingAudio& sound = *audio;
    engine::services().audio = std::move(audio);
    BattleBot bot(game);
    MainLayer* battle = enterLevel(game, bot, 47);
    if (!battle) {
        state.SkipWithError("no battle");
        return;
    }
    for (int f = 0; f < 900 && bot.battle(); ++f) {
        battle->plane()->hp = std::max(battle->plane()->hp, 1.0e6);
        bot.play();
        game.step(1);
        drawFrame();
    }
    if (!bot.battle()) {
        state.SkipWithError("the battle ended early");
        return;
    }
    std::uint64_t step = 0, draw = 0, worstStep = 0, worstDraw = 0, stepFrames = 0, drawFrames = 0;
    const std::uint64_t effectsBefore = sound.effects, effectAllocsBefore = sound.allocations;
    const std::uint64_t otherBefore = bench::otherThreadAllocationCount();
    warm();
    double live = 0;
    for (auto _ : state) {
        battle->plane()->hp = std::max(battle->plane()->hp, 1.0e6);
        bot.play();
        const std::uint64_t a = bench::mainThreadAllocationCount();
        game.step(1);
        const std::uint64_t b = bench::mainThreadAllocationCount();
        drawFrame();
        const std::uint64_t c = bench::mainThreadAllocationCount();
        step += b - a;
        draw += c - b;
        worstStep = std::max(worstStep, b - a);
        stepFrames += b != a;
        drawFrames += c != b;
        worstDraw = std::max(worstDraw, c - b);
        if (!bot.battle()) {
            state.SkipWithError("the battle ended");
            return;
        }
        live += double(battle->enemyBullets().size() + battle->playerBullets().size() +
                       battle->enemyLayer()->getChildrenCount());
    }
    const double n = double(state.iterations());
    state.counters["step_allocs"] = double(step) / n;
    state.counters["draw_allocs"] = double(draw) / n;
    state.counters["worst_step_allocs"] = double(worstStep);
    state.counters["worst_draw_allocs"] = double(worstDraw);
    // The share of frames that allocated at all: spawns, explosions and labels allocate their nodes.
    state.counters["step_frames_allocating"] = double(stepFrames) / n;
    state.counters["draw_frames_allocating"] = double(drawFrames) / n;
    // Sounds started a frame, and the audio's allocations: the game thread's inside those calls (also
    // counted in the step) and the mixer thread's.
    state.counters["effects_played"] = double(sound.effects - effectsBefore) / n;
    state.counters["audio_allocs"] =
        double(sound.allocations - effectAllocsBefore + bench::otherThreadAllocationCount() - otherBefore) / n;
    state.counters["live_objects"] = live / n;
    // The harness's audio double is back for whatever runs next.
    engine::services().audio = std::make_unique<engine::RecordingAudio>();
}
void BM_CrowdedBattleAllocations(benchmark::State& state) {
    GameHarness* harness = nullptr;
    crowdedBattleAllocations(state, [&] { harness->draw(); }, &harness, [] {});
}
BENCHMARK(BM_CrowdedBattleAllocations)->Unit(benchmark::kMillisecond)->Iterations(600);

// User and system time of every thread of the process so far.
double processCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    auto ms = [](const timeval& t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(u.ru_utime) + ms(u.ru_stime);
}

// The same, drawn into a 540 × 960 window by the renderer the game would pick there, which the label names
// (under Xvfb, where SDL's OpenGL renderer would run on Mesa's software rasteriser, and with the dummy video
// driver: the frame drawn in memory and shown on the window's surface; SDL_RENDER_DRIVER=opengl measures
// SDL's GL renderer instead), with the frame-rate display the game's window shows over it.
void BM_CrowdedBattleAllocationsWindow(benchmark::State& state) {
    SDL_Window* window = SDL_CreateWindow("bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960, 0);
    std::unique_ptr<engine::Renderer> renderer = window ? engine::Renderer::createForWindow(window) : nullptr;
    if (!renderer) {
        state.SkipWithError("no window");
        if (window) SDL_DestroyWindow(window);
        return;
    }
    state.SetLabel(renderer->describe());
    GameHarness* harness = nullptr;
    std::uint64_t callsBefore = 0;
    double cpuBefore = 0;
    std::string error;
    std::unique_ptr<engine::FrameStats> stats = engine::FrameStats::open("", error);
    int frame = 0;
    crowdedBattleAllocations(
        state,
        [&] {
            const auto t0 = std::chrono::steady_clock::now();
            engine::Director::instance().drawScene(*renderer);
            stats->drawDisplay(*renderer);
            renderer->present();
            stats->record(++frame, 0,
                          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        },
        &harness,
        [&] {
            callsBefore = renderer->drawCallCount();
            cpuBefore = processCpuMs();
        });
    const double n = double(state.iterations());
    // Batches sent to SDL a frame: Mesa's GL allocates at each that follows a change of texture or blend.
    // (Drawn in memory, most pictures are drawn by the renderer's own loops and never batched.)
    state.counters["draw_calls"] = double(renderer->drawCallCount() - callsBefore) / n;
    // The process's CPU time a frame, every thread's: Mesa's software GL draws on threads of its own, so
    // the game thread's time alone leaves most of the drawing out; less bound to the load than the wall.
    state.counters["process_cpu_ms"] = (processCpuMs() - cpuBefore) / n;
    renderer.reset();
    SDL_DestroyWindow(window);
}
BENCHMARK(BM_CrowdedBattleAllocationsWindow)->Unit(benchmark::kMillisecond)->Iterations(600);

} // namespace
