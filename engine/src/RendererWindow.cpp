// A window's renderer: SDL's accelerated one, or, where that would draw in software itself, the frame drawn
// in memory as headless and scaled onto the window's surface when presented.
#include "engine/Log.h"
#include "engine/Renderer.h"
#include <SDL.h>
#include <SDL_opengl.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

namespace engine {
namespace {

// The GL_RENDERER string of a GL renderer's context (current once SDL made it), else empty.
std::string glRendererName(const char* rendererName) {
    if (!rendererName || std::strncmp(rendererName, "opengl", 6) != 0 || !SDL_GL_GetCurrentContext()) return {};
    using GetString = const GLubyte*(APIENTRY*)(GLenum);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const GLubyte* name = getString ? getString(GL_RENDERER) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

bool containsNoCase(const std::string& text, const char* part) {
    const std::size_t n = std::strlen(part);
    for (std::size_t i = 0; i + n <= text.size(); ++i)
        if (SDL_strncasecmp(text.c_str() + i, part, n) == 0) return true;
    return false;
}

} // namespace

bool Renderer::vsyncWaitsForDisplay(const char* rendererName, int glSwapInterval) {
    if (!rendererName) return false;
    const std::string name = rendererName;
    // SDL's software renderer never waits; its GL ones do when the context took a swap interval (-1:
    // adaptive). The others (Direct3D, Metal) are driven by the display.
    if (name == "software") return false;
    if (name.rfind("opengl", 0) == 0) return glSwapInterval != 0;
    return true;
}

bool Renderer::drawsWindowInMemory(const char* askedDriver, const char* rendererName, const char* glRenderer) {
    if (askedDriver && *askedDriver) return false;
    // Without an accelerated renderer SDL's software one would draw every picture scaled to the window;
    // ours draws at the design size and scales once.
    if (!rendererName) return true;
    if (!glRenderer) return false;
    // Mesa's software rasterisers (llvmpipe, softpipe, and swrast, which calls itself "Software
    // Rasterizer"), also under zink, and the GL that Windows and macOS fall back to without a driver.
    for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "GDI Generic",
                                 "Apple Software Renderer"})
        if (containsNoCase(glRenderer, software)) return true;
    return false;
}

std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window) {
    keepPicturesInTheirOwnMappings();
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    SDL_RendererInfo info{};
    if (r) SDL_GetRendererInfo(r, &info);
    const std::string gl = r ? glRendererName(info.name) : "";
    if (drawsWindowInMemory(asked, r ? info.name : nullptr, gl.empty() ? nullptr : gl.c_str())) {
        const std::string instead =
            !r ? "no accelerated renderer" : "instead of " + std::string(info.name) + " on " + gl;
        if (r) SDL_DestroyRenderer(r);
        r = nullptr;
        // SDL would otherwise show the window's surface through a GL texture again.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        const SDL_Surface* shown = SDL_GetWindowSurface(window);
        std::unique_ptr<Renderer> out = shown ? createInMemory(shown->w, shown->h) : nullptr;
        if (out) {
            out->window_ = window;
            out->description_ = "drawn in memory, shown on the window's surface (" + instead + ")";
            logInfo("renderer: %s", out->description_.c_str());
            return out;
        }
        logWarning("renderer: the window cannot be drawn in memory (%s); drawing through SDL", SDL_GetError());
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    }
    if (!r) {
        logWarning("renderer: no accelerated renderer (%s); drawing in software", SDL_GetError());
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        logWarning("renderer: cannot create a renderer for the window: %s", SDL_GetError());
        return nullptr;
    }
    // Where the driver cannot wait for the display (a GL driver without a swap interval, SDL's software
    // renderer), SDL fakes vsync: each present sleeps until 16 whole milliseconds have passed since the
    // last one. That is a second clock beside the frame pacer's 16.67 ms, its sleep is counted as drawing
    // time, and it holds back the frames that catch up after a late one. There the pacer alone keeps the
    // time.
    SDL_GetRendererInfo(r, &info);
    if (!vsyncWaitsForDisplay(info.name, SDL_GL_GetSwapInterval())) SDL_RenderSetVSync(r, 0);
    SDL_GetRendererInfo(r, &info);
    std::unique_ptr<Renderer> out(new Renderer());
    out->renderer_ = r;
    out->window_ = window;
    out->description_ = std::string(info.name) + (gl.empty() ? "" : " on " + gl) +
                        ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : ", no vsync");
    logInfo("renderer: %s", out->description_.c_str());
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r, &w, &h);
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window, &w, &h);
    out->design_ = {DESIGN_WIDTH, float(h) * DESIGN_WIDTH / float(std::max(w, 1))};
    out->updateLayout();
    return out;
}

SDL_Rect Renderer::shownArea(int w, int h) const {
    if (w <= 0 || h <= 0) return {0, 0, 0, 0};
    const float scale = std::min(float(w) / design_.width, float(h) / design_.height);
    const int aw = std::min(w, int(std::lround(design_.width * scale)));
    const int ah = std::min(h, int(std::lround(design_.height * scale)));
    return {(w - aw) / 2, (h - ah) / 2, aw, ah};
}

bool Renderer::showFrame(SDL_Surface* to) const {
    const SDL_Rect area = shownArea(to->w, to->h);
    // The bars, so that nothing a resized surface held shows there.
    const Uint32 black = SDL_MapRGBA(to->format, 0, 0, 0, 255);
    const SDL_Rect bars[4] = {{0, 0, to->w, area.y},
                              {0, area.y + area.h, to->w, to->h - area.y - area.h},
                              {0, area.y, area.x, area.h},
                              {area.x + area.w, area.y, to->w - area.x - area.w, area.h}};
    for (const SDL_Rect& b : bars)
        if (b.w > 0 && b.h > 0 && SDL_FillRect(to, &b, black) != 0) return false;
    if (area.w <= 0 || area.h <= 0) return true;
    SDL_Surface* frame = surface_;
    const Uint32 layout = frame->format->format, target = to->format->format;
    // A window's XRGB surface holds the frame's ARGB bytes as they are (its alpha byte unseen), so the
    // frame is stretched straight into it, seen in the frame's layout; any other layout is stretched into a
    // scratch frame, then converted.
    const bool alike =
        target == layout || (layout == SDL_PIXELFORMAT_ARGB8888 && target == SDL_PIXELFORMAT_RGB888);
    SDL_Surface* from = frame;
    if (area.w != frame->w || area.h != frame->h) {
        SDL_Surface* into = to;
        if (!alike) {
            if (!shownScratch_ || shownScratch_->w != area.w || shownScratch_->h != area.h)
                shownScratch_.reset(SDL_CreateRGBSurfaceWithFormat(0, area.w, area.h, 32, layout));
            into = shownScratch_.get();
        } else if (target != layout) {
            SDL_Surface* v = windowView_.get();
            if (!v || v->pixels != to->pixels || v->w != to->w || v->h != to->h || v->pitch != to->pitch)
                windowView_.reset(
                    SDL_CreateRGBSurfaceWithFormatFrom(to->pixels, to->w, to->h, 32, to->pitch, layout));
            into = windowView_.get();
        }
        if (!into) return false;
        // The smoothing of the headless read-back (see readPixels), so a window shows what a screenshot
        // shows.
        if (SDL_SoftStretchLinear(frame, nullptr, into, alike ? &area : nullptr) != 0) return false;
        if (alike) return true;
        from = into;
    }
    // One to one, or the scratch frame: its rows copied (converted where the layouts differ).
    if (SDL_MUSTLOCK(to) && SDL_LockSurface(to) != 0) return false;
    void* at = static_cast<Uint8*>(to->pixels) + std::ptrdiff_t(area.y) * to->pitch +
               std::ptrdiff_t(area.x) * to->format->BytesPerPixel;
    const bool ok =
        SDL_ConvertPixels(area.w, area.h, layout, from->pixels, from->pitch, target, at, to->pitch) == 0;
    if (SDL_MUSTLOCK(to)) SDL_UnlockSurface(to);
    return ok;
}

void Renderer::presentInWindow() {
    SDL_Surface* shown = SDL_GetWindowSurface(window_); // remade after a resize
    if (shown && showFrame(shown) && SDL_UpdateWindowSurface(window_) == 0) {
        presentFailed_ = false;
        return;
    }
    if (!presentFailed_) logWarning("renderer: cannot show the frame in the window: %s", SDL_GetError());
    presentFailed_ = true;
}

} // namespace engine
