// Drawing cost in the headless software renderer with every frame drawn. Budget: 4 ms a frame for the
// home scene with a dialog open. The other two show the two costs that bound a picture's copy: whether
// SDL takes a quad for a rectangle (a blit) or rasterises its triangles, and whether the copy is scaled.
#include "app/MyApp.h"
#include "app/layers/PubDialog.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "engine/Renderer.h"
#include "engine/Texture.h"
#include "support/GameHarness.h"
#include "MenuFrames.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr double FRAME_BUDGET_MS = 4.0;

// A 128 × 128 picture with a soft alpha edge, so every copy blends.
SDL_Surface* makePicture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 128, 128, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            const Uint8 a = Uint8(std::min(255, 4 * std::min({x, y, 127 - x, 127 - y})));
            px[y * (s->pitch / 4) + x] = SDL_MapRGBA(s->format, Uint8(x * 2), Uint8(y * 2), 160, a);
        }
    return s;
}

constexpr int QUADS = 100;

// The dialogs a player meets over the home scene.
engine::LayerPtr makeDialog(int kind) {
    switch (kind) {
    case 1: {
        MassageDialogOptions opts;
        return PubDialog::newMassageDialog(opts);
    }
    case 2:
        return PubDialog::newXZBZDialog(
            "", "", 100, [] {}, "diamond");
    case 3: {
        ConditionDialogOptions opts;
        return PubDialog::newConditionDialog(opts);
    }
    case 4:
        return PubDialog::newSellDialog(3, [] {});
    case 5:
        return PubDialog::newKuoChongZDialog([] {});
    case 6:
        return PubDialog::newCatalogueInfoDialog(1);
    case 7:
        return PubDialog::newCatalogueInfoDialog(100);
    case 8:
        return PubDialog::QuitDialog([] {}, [] {});
    default: {
        NormalDialogOptions opts;
        opts.str1 = GAME_MSG_TEXT.TEXT_1;
        opts.str2 = "";
        opts.money = 100;
        return PubDialog::newNormalDialog(opts);
    }
    }
}

// The home scene, a dialog popped in, stepped and drawn each frame. Arg 0: surface width (540, the
// default window; 640, the design size); arg 1: 1 to draw, 0 for the logic alone; arg 2: the dialog (0
// normal, 1 shortage, 2 price, 3 notice, 4 sell, 5 expand, 6 equipment card, 7 item card, 8 quit).
void BM_HomeWithDialog(benchmark::State& state) {
    const int w = int(state.range(0));
    const bool draw = state.range(1) != 0;
    GameHarness game(w, w == 640 ? 1138 : 960);
    dataUser::load();
    MyApp::enterIndexScene();
    game.step(20);
    engine::LayerPtr dialog = makeDialog(int(state.range(2)));
    if (!dialog) {
        state.SkipWithError("no dialog");
        return;
    }
    game.scene()->addChild(dialog, 100);
    game.step(60);
    // The first frame uploads every picture: the scene-change benchmarks measure that one.
    game.draw();
    bench::timeMenuFrames(state, game, FRAME_BUDGET_MS, draw);
}
BENCHMARK(BM_HomeWithDialog)
    ->ArgsProduct({{540}, {1}, benchmark::CreateDenseRange(0, 8, 1)})
    ->Args({640, 1, 0})
    ->Args({540, 0, 0})
    ->Unit(benchmark::kMillisecond);

// SDL alone: QUADS upright 128 × 128 quads, split along one diagonal or the other. Arg: 0 for
// {0,1,2, 0,2,3}, 1 for {0,1,3, 1,2,3}.
void BM_SdlQuadSplit(benchmark::State& state) {
    static constexpr int SPLITS[2][6] = {{0, 1, 2, 0, 2, 3}, {0, 1, 3, 1, 2, 3}};
    const int* idx = SPLITS[state.range(0)];
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 640, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    SDL_Surface* pic = makePicture();
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, pic);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        for (int i = 0; i < QUADS; ++i) {
            const float x = float(i % 5 * 100), y = float(i / 5 * 40);
            // bl, br, tr, tl in y-down pixels.
            SDL_Vertex v[4] = {{{x, y + 128}, {255, 255, 255, 255}, {0, 1}},
                               {{x + 128, y + 128}, {255, 255, 255, 255}, {1, 1}},
                               {{x + 128, y}, {255, 255, 255, 255}, {1, 0}},
                               {{x, y}, {255, 255, 255, 255}, {0, 0}}};
            SDL_RenderGeometry(r, t, v, 4, idx, 6);
        }
        SDL_RenderFlush(r);
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count();
    state.counters["ns_per_pixel"] = ns / (double(state.iterations()) * QUADS * 128 * 128);
    SDL_DestroyTexture(t);
    SDL_FreeSurface(pic);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_SdlQuadSplit)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The engine's renderer: QUADS upright pictures at design scale on a surface of the given width (540:
// the default window, 640: the design size), drawn and sent to the surface.
void BM_RendererUprightPictures(benchmark::State& state) {
    const int w = int(state.range(0));
    auto renderer = engine::Renderer::createHeadless(w, w * 960 / 640);
    auto texture = engine::Texture::createFromSurface(makePicture());
    for (auto _ : state) {
        renderer->beginFrame({0, 0, 0, 255});
        for (int i = 0; i < QUADS; ++i) {
            const float x = float(i % 5 * 100), y = float(i / 5 * 40);
            const engine::Vec2 c[4] = {{x, y}, {x + 128, y}, {x + 128, y + 128}, {x, y + 128}};
            renderer->drawTexturedQuad(*texture, engine::Rect(0, 0, 128, 128), false, c, {255, 255, 255, 255},
                                       engine::BlendMode::Normal);
        }
        renderer->present();
    }
}
BENCHMARK(BM_RendererUprightPictures)->Arg(540)->Arg(640)->Unit(benchmark::kMicrosecond);

// The bomb's ring as it grows: a picture stretched past every edge of the frame of the default window, to a
// new size on each frame (1,400 to 2,850 pixels a side). Arg: 1 for the renderer's own drawing, 0 for SDL's
// (which stretches the whole picture each time).
void BM_RendererRingPastTheFrame(benchmark::State& state) {
    auto renderer = engine::Renderer::createHeadless(540, 960);
    auto texture = engine::Texture::createFromSurface(makePicture());
    renderer->setReferenceDrawing(state.range(0) == 0);
    const engine::Size frame = renderer->designSize();
    int i = 0;
    for (auto _ : state) {
        const float half = (1400 + float(i++ % 30) * 50) / 2, x = frame.width / 2, y = frame.height / 2;
        const engine::Vec2 c[4] = {
            {x - half, y - half}, {x + half, y - half}, {x + half, y + half}, {x - half, y + half}};
        renderer->beginFrame({0, 0, 0, 255});
        renderer->drawTexturedQuad(*texture, engine::Rect(0, 0, 128, 128), false, c, {255, 255, 255, 200},
                                   engine::BlendMode::Normal);
        renderer->present();
    }
}
BENCHMARK(BM_RendererRingPastTheFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
