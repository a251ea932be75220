// A decoded image and the renderer's copy of it. The pixels stay in memory, so a texture can be made,
// measured and cut into frames before any renderer exists; the first renderer to draw it uploads it.
#pragma once
#include "engine/Types.h"
#include <memory>
#include <optional>
#include <string>

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Renderer;

class Texture {
  public:
    // Takes ownership of `surface` (any format; kept as RGBA32). Null when `surface` is null or cannot
    // be converted.
    // `opaque`, when known (found off the game thread), saves the upload its scan of the pixels.
    static std::shared_ptr<Texture> createFromSurface(SDL_Surface* surface, std::string key = {},
                                                      std::optional<bool> opaque = {});
    // RGBA32 of any surface (taking it over; null stays null), and whether every pixel of it has alpha 255.
    static SDL_Surface* toRgba(SDL_Surface* s);
    static bool allOpaque(const SDL_Surface* rgba);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    Size getContentSize() const { return {float(width_), float(height_)}; }
    // The resolved path the cache knows it by; empty for textures made in memory (labels).
    const std::string& key() const { return key_; }
    // RGBA32 pixels, top row first. A picture from a file lets its pixels go once the renderer holds its
    // own copy; asking for them decodes the file again, and the texture keeps them from then on. One made
    // in memory lets them go only to a headless renderer's copy, which gives them back when asked for or
    // before it goes.
    SDL_Surface* surface() const;
    // Whether the pixels are in memory now (not let go after an upload).
    bool holdsPixels() const { return surface_ != nullptr; }
    // Keeps the pixels after the upload: for pictures whose pixels are read while drawing.
    void setKeepPixels(bool keep) { keepPixels_ = keep; }
    // Whether `r` has begun its upload (all of it, or its first rows).
    bool uploadBegunOn(const Renderer& r) const { return owner_ == &r && uploaded_ != nullptr; }
    // Swaps in new pixels (a reload); sprites that hold this texture show them from the next draw.
    bool replacePixels(SDL_Surface* surface);

  private:
    Texture() = default;
    friend class Renderer;
    // `keepPixels`: pixels made in memory that only the upload holds are read back first.
    void dropUpload(bool keepPixels = true);
    // After an upload: lets the pixels go unless they are kept or could not be decoded again.
    void releasePixels() const;

    mutable SDL_Surface* surface_ = nullptr;
    mutable bool keepPixels_ = false;
    int width_ = 0, height_ = 0;
    std::string key_;
    // The uploaded copy and the renderer it belongs to; dropped when either goes.
    mutable SDL_Texture* uploaded_ = nullptr;
    mutable Renderer* owner_ = nullptr;
    // Rows of the picture in the upload so far, top first; the upload is usable once all are there.
    mutable int rowsUp_ = 0;
    // Every pixel has alpha 255; found when uploaded unless told at creation.
    mutable bool opaque_ = false;
    mutable bool opaqueKnown_ = false;
};

using TexturePtr = std::shared_ptr<Texture>;

} // namespace engine
