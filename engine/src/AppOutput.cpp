/*
 * Sets up what the program draws to: a headless renderer, or a window with a renderer on it. open
 * returns null with a message in error if any step fails. The object owns both parts, so leaving
 * early destroys whatever had been made by then.
 */
#include "AppOutput.h"

#include "engine/TextureCache.h"
#include <SDL.h>
#include <cstring>

namespace engine {
namespace {

// Video drivers that accept a window but show it nowhere.
bool showsNothing(const char* driver) {
    // SDL gives a null name when no video driver is running; that counts as not matching.
    return driver && (std::strcmp(driver, "dummy") == 0 || std::strcmp(driver, "offscreen") == 0);
}

} // namespace

std::unique_ptr<AppOutput> AppOutput::open(const AppOptions& o, const std::string& title,
                                           std::string& error) {
    std::unique_ptr<AppOutput> out(new AppOutput);
    if (o.headless) {
        out->renderer_ = Renderer::createHeadless(o.windowWidth, o.windowHeight);
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            error = std::string("no window can be shown (") + SDL_GetError() + "); run with --headless";
            return nullptr;
        }
        // Starting SDL can succeed with a driver that has no screen, so success alone does not
        // show that the user would see a window.
        if (showsNothing(SDL_GetCurrentVideoDriver())) {
            error = std::string("no window can be shown: there is no display (video driver '") +
                    SDL_GetCurrentVideoDriver() + "'); run with --headless";
            return nullptr;
        }
        out->window_ =
            SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.windowWidth,
                             o.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!out->window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return nullptr;
        }
        out->renderer_ = Renderer::createForWindow(out->window_);
    }
    if (!out->renderer_) {
        // The message is copied before out is destroyed on return, as the cleanup may make SDL
        // calls that change the error text.
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        return nullptr;
    }
    return out;
}

AppOutput::~AppOutput() {
    // Cached textures upload again to whatever draws next; the renderer goes before its window.
    TextureCache::instance().removeAllTextures();
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
}

} // namespace engine
