// A decoded image and the renderer's copy of it. The pixels stay in memory, so a texture can be made,
// measured and cut into frames before any renderer exists; the first renderer to draw it uploads it.
#pragma once
#include "engine/Types.h"
#include <memory>
#include <string>

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Renderer;

class Texture {
  public:
    // Takes ownership of `surface` (any format; kept as RGBA32). Null when `surface` is null or cannot
    // be converted.
    static std::shared_ptr<Texture> createFromSurface(SDL_Surface* surface, std::string key = {});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    Size getContentSize() const { return {float(width_), float(height_)}; }
    // The resolved path the cache knows it by; empty for textures made in memory (labels).
    const std::string& key() const { return key_; }
    // RGBA32 pixels, top row first.
    SDL_Surface* surface() const { return surface_; }
    // Swaps in new pixels (a reload); sprites that hold this texture show them from the next draw.
    bool replacePixels(SDL_Surface* surface);

  private:
    Texture() = default;
    friend class Renderer;
    void dropUpload();

    SDL_Surface* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    std::string key_;
    // The uploaded copy and the renderer it belongs to; dropped when either goes.
    mutable SDL_Texture* uploaded_ = nullptr;
    mutable Renderer* owner_ = nullptr;
    // Every pixel has alpha 255; found when uploaded.
    mutable bool opaque_ = false;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace engine
