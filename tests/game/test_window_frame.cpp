// A window drawn in memory (where SDL would draw it in software anyway) shows what a headless screenshot
// of the same screen shows: scaled to the window, letterboxed, pixel for pixel.
#include "engine/Director.h"
#include "engine/Renderer.h"
#include "support/GameHarness.h"
#include "support/ScreenTour.h"

#include <SDL.h>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Pixels of `window` (RGBA32) inside `area` that differ from `headless`, which has the area's size; a
// window surface without alpha is compared in its colours alone (the frame's alpha may be 254 where a
// blend rounded it).
int differingPixels(SDL_Surface* window, const SDL_Rect& area, SDL_Surface* headless, bool alpha) {
    if (headless->w != area.w || headless->h != area.h) return -1;
    int n = 0;
    for (int y = 0; y < area.h; ++y)
        for (int x = 0; x < area.w; ++x)
            n += std::memcmp(static_cast<const Uint8*>(window->pixels) + (area.y + y) * window->pitch +
                                 (area.x + x) * 4,
                             static_cast<const Uint8*>(headless->pixels) + y * headless->pitch + x * 4,
                             alpha ? 4 : 3) != 0;
    return n;
}

// Pixels of `s` (RGBA32) outside `area` that are not opaque black.
int litBarPixels(SDL_Surface* s, const SDL_Rect& area) {
    int n = 0;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const SDL_Point p{x, y};
            if (SDL_PointInRect(&p, &area)) continue;
            std::uint32_t v = 0;
            std::memcpy(&v, static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4, 4);
            n += v != SDL_SwapLE32(0xff000000u);
        }
    return n;
}

TEST(WindowFrame, ShowsTheHeadlessPixelsScaledAndLetterboxed) {
    // The home scene under a dialog: pictures scaled, blended and at angles, text, dims.
    GameHarness game(540, 960);
    ASSERT_TRUE(screenTour::openHomeUnderADialog(game));
    game.step(45);

    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* w = SDL_CreateWindow("t", 0, 0, 540, 960, SDL_WINDOW_RESIZABLE);
    ASSERT_TRUE(w) << SDL_GetError();
    {
        std::unique_ptr<engine::Renderer> window = engine::Renderer::createForWindow(w);
        ASSERT_TRUE(window);
        ASSERT_TRUE(window->drawsInMemory()) << window->describe();
        EXPECT_EQ(window->designSize(), game.renderer().designSize());
        struct Case {
            int w, h;
            SDL_Rect area; // where the design area lands
        };
        // As made; wider (bars left and right); taller (bars above and below).
        for (const Case c : {Case{540, 960, {0, 0, 540, 960}}, Case{768, 1024, {96, 0, 576, 1024}},
                             Case{540, 1170, {0, 105, 540, 960}}}) {
            SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
            SDL_SetWindowSize(w, c.w, c.h);
            SDL_PumpEvents();
            // What a headless run at the area's size pictures: the same design size.
            std::unique_ptr<engine::Renderer> headless = engine::Renderer::createHeadless(c.area.w, c.area.h);
            ASSERT_EQ(headless->designSize(), window->designSize());
            engine::Director::instance().drawScene(*headless);
            engine::SurfacePtr expected = headless->readPixels();
            headless.reset();

            engine::Director::instance().drawScene(*window);
            engine::SurfacePtr shot = window->readPixels(); // a screenshot taken in the window
            window->present();
            SDL_Surface* shown = SDL_GetWindowSurface(w);
            ASSERT_TRUE(expected && shot && shown);
            ASSERT_EQ(shown->w, c.w) << "this video driver does not resize its window surface";
            engine::SurfacePtr onScreen(SDL_ConvertSurfaceFormat(shown, SDL_PIXELFORMAT_RGBA32, 0));
            ASSERT_TRUE(onScreen);
            EXPECT_EQ(differingPixels(onScreen.get(), c.area, expected.get(), false), 0);
            EXPECT_EQ(differingPixels(shot.get(), c.area, expected.get(), true), 0);
            EXPECT_EQ(litBarPixels(onScreen.get(), c.area), 0);
            EXPECT_EQ(litBarPixels(shot.get(), c.area), 0);
        }
    }
    SDL_DestroyWindow(w);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
