// The texture cache and its next-frame asynchronous loads.
#include "engine/TextureCache.h"

#include "engine/Log.h"
#include "engine/Services.h"
#include <SDL.h>
#include <SDL_image.h>
#include <cstdio>

namespace engine {

namespace {

// SDL_image's decoders set themselves up on first use; do that once on the game thread before any worker.
void initImageLoaders() {
    static bool done = false;
    if (done) return;
    done = true;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

} // namespace

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache() {
    cancelPendingLoads();
}

void TextureCache::cancelPendingLoads() {
    for (auto& r : pending_)
        if (r.decode.valid())
            if (SDL_Surface* s = r.decode.get()) SDL_FreeSurface(s);
    pending_.clear();
}

std::string TextureCache::resolve(const std::string& path) const {
    return services().files.fullPath(path);
}

TexturePtr TextureCache::addImage(const std::string& path) {
    std::string resolved = resolve(path);
    if (resolved.empty()) {
        logWarning("TextureCache: image not found: %s", path.c_str());
        return nullptr;
    }
    if (auto it = textures_.find(resolved); it != textures_.end()) return it->second;
    initImageLoaders();
    TexturePtr t = Texture::createFromSurface(IMG_Load(resolved.c_str()), resolved);
    if (!t) {
        logWarning("TextureCache: cannot load image %s: %s", resolved.c_str(), IMG_GetError());
        return nullptr;
    }
    textures_[resolved] = t;
    return t;
}

void TextureCache::addImageAsync(const std::string& path, Callback callback) {
    Request r;
    r.path = path;
    r.resolved = resolve(path);
    r.callback = std::move(callback);
    if (r.resolved.empty()) {
        logWarning("TextureCache: image not found: %s", path.c_str());
    } else if (auto it = textures_.find(r.resolved); it != textures_.end()) {
        r.ready = it->second;
    } else {
        initImageLoaders();
        r.decode = std::async(std::launch::async, [file = r.resolved] { return IMG_Load(file.c_str()); });
    }
    pending_.push_back(std::move(r));
}

void TextureCache::poll() {
    if (pending_.empty()) return;
    std::vector<Request> batch;
    batch.swap(pending_);
    for (auto& r : batch) {
        TexturePtr t = r.ready;
        if (r.decode.valid()) {
            SDL_Surface* s = r.decode.get();
            // A synchronous load or an earlier request may have cached it meanwhile; keep one texture per
            // file.
            if (auto it = textures_.find(r.resolved); it != textures_.end()) {
                if (s) SDL_FreeSurface(s);
                t = it->second;
            } else if (!s) {
                logWarning("TextureCache: cannot load image %s: %s", r.resolved.c_str(), IMG_GetError());
            } else if ((t = Texture::createFromSurface(s, r.resolved))) {
                textures_[r.resolved] = t;
            }
        }
        if (r.callback) r.callback(t);
    }
}

TexturePtr TextureCache::getTextureForKey(const std::string& path) const {
    if (auto it = textures_.find(path); it != textures_.end()) return it->second;
    if (auto it = textures_.find(resolve(path)); it != textures_.end()) return it->second;
    return nullptr;
}

bool TextureCache::reloadTexture(const std::string& path) {
    TexturePtr t = getTextureForKey(path);
    if (!t) {
        // Not loaded yet: a reload is a first load.
        return addImage(path) != nullptr;
    }
    SDL_Surface* s = IMG_Load(t->key().c_str());
    if (!s || !t->replacePixels(s)) {
        logWarning("TextureCache: cannot reload image %s: %s", t->key().c_str(), IMG_GetError());
        return false;
    }
    return true;
}

void TextureCache::removeTextureForKey(const std::string& path) {
    if (textures_.erase(path) == 0) textures_.erase(resolve(path));
}

void TextureCache::removeUnusedTextures() {
    std::erase_if(textures_, [](const auto& kv) { return kv.second.use_count() == 1; });
}

void TextureCache::removeAllTextures() {
    textures_.clear();
}

} // namespace engine
