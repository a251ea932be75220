// Textures keep their pixels in memory and upload lazily to the renderer that draws them.
#include "engine/Texture.h"

#include "engine/Renderer.h"
#include <SDL.h>

namespace engine {

namespace {

// Every texture holds RGBA32 so pixel reads and uploads never depend on the source file's format.
SDL_Surface* toRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return converted;
}

} // namespace

std::shared_ptr<Texture> Texture::createFromSurface(SDL_Surface* surface, std::string key) {
    surface = toRgba(surface);
    if (!surface) return nullptr;
    std::shared_ptr<Texture> t(new Texture());
    t->surface_ = surface;
    t->width_ = surface->w;
    t->height_ = surface->h;
    t->key_ = std::move(key);
    return t;
}

Texture::~Texture() {
    dropUpload();
    if (surface_) SDL_FreeSurface(surface_);
}

bool Texture::replacePixels(SDL_Surface* surface) {
    if (surface && surface == surface_) {
        // Its own pixels, changed in place: only the upload is stale. Freeing "the old" would free both.
        dropUpload();
        return true;
    }
    surface = toRgba(surface);
    if (!surface) return false;
    dropUpload();
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = surface;
    width_ = surface->w;
    height_ = surface->h;
    return true;
}

void Texture::dropUpload() {
    if (owner_) owner_->forget(this);
    if (uploaded_) SDL_DestroyTexture(uploaded_);
    uploaded_ = nullptr;
    owner_ = nullptr;
}

} // namespace engine
