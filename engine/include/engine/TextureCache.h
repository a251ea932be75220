// Loaded images by resolved path. Asynchronous loads decode on a worker thread and report on the game
// thread at the start of the next frame, always in the order they were asked for.
#pragma once
#include "engine/Texture.h"
#include <cstddef>
#include <functional>
#include <future>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Renderer;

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
    // Starts decoding these pictures on workers now, for a load asked for later: addImage and
    // addImageAsync then take the pixels, waiting only for what is left of the decode. Nothing joins the
    // cache and nothing is reported until then, so when a picture arrives does not depend on how fast it
    // decoded. Pictures already cached or being decoded are skipped.
    void preload(const std::vector<std::string>& paths);
    bool isPreloading(const std::string& path) const;
    // A preload of it is still decoding: a load asked for now would wait for the worker.
    bool isDecoding(const std::string& path) const;
    // Drops the loads still asked for, without their callbacks, and the preloads nobody took: waits for
    // their decodes and frees them.
    void cancelPendingLoads();
    // Drops the preloads nobody took except those of `keep` (waiting for their decodes): a screen that
    // has gone leaves pictures it asked for and never loaded.
    void dropPreloadsExcept(const std::vector<std::string>& keep);

    TexturePtr getTextureForKey(const std::string& path) const;
    // Reads the file again into the cached texture, so sprites holding it show the new pixels (a first
    // load when it is not cached); false with a console line when it cannot be read.
    bool reloadTexture(const std::string& path);
    // The same, decoded on a worker: the new pixels arrive in the next poll (nothing happens when the
    // file cannot be read then, or the texture has gone).
    void reloadTextureAsync(const std::string& path);
    // Pictures under these paths keep their pixels after the upload (their pixels are read while drawing).
    void keepPixelsOf(const std::vector<std::string>& paths);
    // Uploads pictures loaded since the last call, oldest first, until about `budgetBytes` of pixels went
    // up (at least one picture), so that a screen's first frame does not upload them all at once.
    void uploadFresh(Renderer& r, std::size_t budgetBytes);
    void removeTextureForKey(const std::string& path);
    // Drops the textures nothing else holds.
    void removeUnusedTextures();
    // The same, of these pictures only.
    void removeUnusedTextures(const std::vector<std::string>& paths);
    // Also drops the preloads nobody took.
    void removeAllTextures();
    std::size_t size() const { return textures_.size(); }
    // Pictures decoded on the game thread so far (a load that found no preload, a synchronous reload):
    // each held its frame for the whole decode.
    std::size_t gameThreadDecodes() const { return gameThreadDecodes_; }

  private:
    // Pixels decoded and made RGBA32 off the game thread, with their opacity found there too.
    struct Decoded {
        SDL_Surface* surface = nullptr;
        bool opaque = false;
    };
    struct Request {
        std::string path, resolved;
        TexturePtr ready;            // already cached when asked for
        std::future<Decoded> decode; // valid while the worker runs
        Callback callback;
        bool reload = false; // new pixels for the cached texture
    };
    std::string resolve(const std::string& path) const;
    static Decoded decodeFile(const std::string& file);
    TexturePtr adopt(const std::string& path, const std::string& resolved, Decoded d);

    std::unordered_map<std::string, TexturePtr> textures_;
    // Finished or not; taken by the first load of the picture.
    std::future<Decoded> takePreload(const std::string& resolved);
    void dropPreloads();

    std::vector<Request> pending_;
    std::unordered_map<std::string, std::future<Decoded>> preloads_; // by resolved path
    std::unordered_set<std::string> keepPixels_;
    std::vector<std::weak_ptr<Texture>> fresh_;
    std::size_t gameThreadDecodes_ = 0;
};

} // namespace engine
