// Textures keep their pixels in memory and upload lazily to the renderer that draws them.
#include "engine/Texture.h"

#include "engine/Log.h"
#include "engine/Renderer.h"
#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>
#include <filesystem>

namespace engine {

// Every texture holds RGBA32 so pixel reads and uploads never depend on the source file's format.
SDL_Surface* Texture::toRgba(SDL_Surface* s) {
    if (!s) return nullptr;
    if (s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return converted;
}

bool Texture::allOpaque(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + std::ptrdiff_t(y) * s->pitch;
        for (int x = 0; x < s->w; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

std::shared_ptr<Texture> Texture::createFromSurface(SDL_Surface* surface, std::string key,
                                                    std::optional<bool> opaque) {
    surface = toRgba(surface);
    if (!surface) return nullptr;
    std::shared_ptr<Texture> t(new Texture());
    t->opaqueKnown_ = opaque.has_value();
    t->opaque_ = opaque.value_or(false);
    t->surface_ = surface;
    t->width_ = surface->w;
    t->height_ = surface->h;
    t->key_ = std::move(key);
    return t;
}

Texture::~Texture() {
    dropUpload(false);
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
    dropUpload(false);
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = surface;
    opaqueKnown_ = false;
    width_ = surface->w;
    height_ = surface->h;
    return true;
}

SDL_Surface* Texture::surface() const {
    if (!surface_ && key_.empty() && owner_) {
        // Made in memory: the in-memory renderer's copy is the only one.
        surface_ = owner_->readBack(*this);
        keepPixels_ = true;
    }
    if (!surface_ && !key_.empty()) {
        surface_ = toRgba(IMG_Load(key_.c_str()));
        if (!surface_) logWarning("texture: cannot decode %s again: %s", key_.c_str(), IMG_GetError());
        // Read once, likely read again: decoding on every read would cost far more than the memory.
        keepPixels_ = true;
    }
    return surface_;
}

void Texture::releasePixels() const {
    if (keepPixels_ || !surface_) return;
    if (key_.empty()) {
        // Made in memory: only an upload that can be read back (drawn in memory) may hold them alone.
        if (!owner_ || !owner_->drawsInMemory()) return;
    } else {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(key_, ec)) return;
    }
    SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

void Texture::dropUpload(bool keepPixels) {
    // Pixels made in memory that only the upload holds are taken back before it goes.
    if (keepPixels && !surface_ && key_.empty() && owner_) surface_ = owner_->readBack(*this);
    if (owner_) owner_->forget(this);
    if (uploaded_) SDL_DestroyTexture(uploaded_);
    uploaded_ = nullptr;
    rowsUp_ = 0;
    owner_ = nullptr;
}

} // namespace engine
