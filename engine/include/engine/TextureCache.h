// Loaded images by resolved path. Asynchronous loads decode on a worker thread and report on the game
// thread at the start of the next frame, always in the order they were asked for.
#pragma once
#include "engine/Texture.h"
#include <functional>
#include <future>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class TextureCache {
  public:
    using Callback = std::function<void(TexturePtr)>;

    static TextureCache& instance();
    ~TextureCache();

    // Loads (or finds) the image; null with a console line when it is missing or unreadable.
    TexturePtr addImage(const std::string& path);
    // Decodes on a worker; `callback` runs in the next poll (the next frame), with null when the image
    // cannot be loaded.
    void addImageAsync(const std::string& path, Callback callback);
    // Finishes every load asked for before this call, waiting for its decode if needed, and runs the
    // callbacks in request order. Loads asked for from inside a callback report in the next poll.
    void poll();
    bool hasPendingLoads() const { return !pending_.empty(); }
    // Drops the loads still asked for, without their callbacks: waits for their decodes and frees them.
    void cancelPendingLoads();

    TexturePtr getTextureForKey(const std::string& path) const;
    // Reads the file again into the cached texture, so sprites holding it show the new pixels (a first
    // load when it is not cached); false with a console line when it cannot be read.
    bool reloadTexture(const std::string& path);
    void removeTextureForKey(const std::string& path);
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    void removeAllTextures();
    std::size_t size() const { return textures_.size(); }

  private:
    struct Request {
        std::string path, resolved;
        TexturePtr ready;                 // already cached when asked for
        std::future<SDL_Surface*> decode; // valid while the worker runs
        Callback callback;
    };
    std::string resolve(const std::string& path) const;

    std::unordered_map<std::string, TexturePtr> textures_;
    std::vector<Request> pending_;
};

} // namespace engine
