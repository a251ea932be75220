// The texture cache and its next-frame asynchronous loads.
#include "engine/TextureCache.h"

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Services.h"
#include "engine/TexturePages.h"
#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace engine {

namespace {

// SDL_image's decoders set themselves up on first use; do that once on the game thread before any worker.
void initImageLoaders() {
    // The flag needs no lock as long as only the game thread comes here; decodeFile(), the part
    // that runs on workers, does not call it.
    static bool done = false;
    if (done) return;
    done = true;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

// Blocks this large have mappings of their own (the renderer sets glibc's threshold there), so a new
// texture's pages are always fresh; smaller ones mostly reuse the heap's.
constexpr std::size_t PAGES_TOUCHED_AHEAD_FROM = std::size_t(4) << 20;

} // namespace

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TextureCache::~TextureCache() {
    cancelPendingLoads();
}

// Waits for each decode still running, because its surface sits in the future and would leak if
// the future were simply dropped. The callbacks of pending requests are thrown away without being
// called.
void TextureCache::cancelPendingLoads() {
    for (auto& r : pending_)
        if (r.decode.valid())
            if (SDL_Surface* s = r.decode.get().surface) SDL_FreeSurface(s);
    pending_.clear();
    dropPreloads();
}

void TextureCache::dropPreloads() {
    // Every future here is valid, since takePreload() erases the entry it moves from. get()
    // therefore needs no check, but it blocks until the worker is done.
    for (auto& [path, decode] : preloads_)
        if (SDL_Surface* s = decode.get().surface) SDL_FreeSurface(s);
    preloads_.clear();
}

void TextureCache::dropPreloadsExcept(const std::vector<std::string>& keep) {
    // Names are compared resolved, as preloads_ is keyed that way. One that resolves to nothing
    // adds an empty string, which matches no entry because preload() skips such paths.
    std::unordered_set<std::string> kept;
    for (const std::string& path : keep)
        kept.insert(resolve(path));
    for (auto it = preloads_.begin(); it != preloads_.end();) {
        if (kept.count(it->first)) {
            ++it;
            continue;
        }
        if (SDL_Surface* s = it->second.get().surface) SDL_FreeSurface(s);
        it = preloads_.erase(it);
    }
}

// Starts one worker for each file that is neither cached, preloading nor being decoded for a
// pending request. addImage() or addImageAsync() later takes the result through takePreload(), and
// the texture itself is made only then.
void TextureCache::preload(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        const std::string resolved = resolve(path);
        // A missing file is reported by the load that needs it.
        if (resolved.empty() || textures_.count(resolved) || preloads_.count(resolved)) continue;
        if (std::any_of(pending_.begin(), pending_.end(),
                        [&](const Request& r) { return r.resolved == resolved && r.decode.valid(); }))
            continue;
        initImageLoaders();
        preloads_.emplace(resolved, std::async(std::launch::async, [resolved] { return decodeFile(resolved); }));
    }
}

bool TextureCache::isPreloading(const std::string& path) const {
    return preloads_.count(resolve(path)) != 0;
}

bool TextureCache::isDecoding(const std::string& path) const {
    auto it = preloads_.find(resolve(path));
    return it != preloads_.end() && it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

// Hands over the decode together with the duty to free or adopt its surface. An invalid future
// means there was no preload.
std::future<TextureCache::Decoded> TextureCache::takePreload(const std::string& resolved) {
    auto it = preloads_.find(resolved);
    if (it == preloads_.end()) return {};
    std::future<Decoded> decode = std::move(it->second);
    preloads_.erase(it);
    return decode;
}

// Runs on workers as well as on the game thread, so it touches no member of the cache. The opacity
// scan may read every pixel, and doing it here lets a worker carry that cost.
TextureCache::Decoded TextureCache::decodeFile(const std::string& file) {
    Decoded d;
    d.surface = Texture::toRgba(IMG_Load(file.c_str()));
    if (d.surface) d.opaque = Texture::allOpaque(d.surface);
    return d;
}

// Turns a decoded surface into a cached texture that owns it. A null surface gives null and leaves
// the cache as it was. fresh_ gets a weak reference, so waiting for an upload does not keep a
// texture alive.
TexturePtr TextureCache::adopt(const std::string& path, const std::string& resolved, Decoded d) {
    TexturePtr t = Texture::createFromSurface(d.surface, resolved, d.opaque);
    if (!t) return nullptr;
    if (keepPixels_.count(path) || keepPixels_.count(resolved)) t->setKeepPixels(true);
    textures_[resolved] = t;
    fresh_.push_back(t);
    return t;
}

void TextureCache::keepPixelsOf(const std::vector<std::string>& paths) {
    for (const std::string& p : paths) {
        keepPixels_.insert(p);
        if (TexturePtr t = getTextureForKey(p)) t->setKeepPixels(true);
    }
}

// The first entry gets its turn whatever its size, and further ones go up while less than the
// budget is spent, so the total can pass it. With a budget of 8 MB and three textures of 4 MB, two
// go up and the third waits for the next call.
void TextureCache::uploadFresh(Renderer& r, std::size_t budgetBytes) {
    std::size_t spent = 0, done = 0;
    while (done < fresh_.size() && (done == 0 || spent < budgetBytes)) {
        if (TexturePtr t = fresh_[done].lock()) {
            const std::size_t bytes = std::size_t(t->width()) * std::size_t(t->height()) * 4;
            if (bytes > budgetBytes) {
                // Larger than a frame's budget: its rows go up over the next frames, the budget's worth
                // each; nothing else goes up in those frames.
                if (done > 0) break;
                // SDL clears a new texture on this thread: its pages are touched on a worker first, which
                // holds the upload back a frame or two.
                if (r.drawsInMemory() && bytes >= PAGES_TOUCHED_AHEAD_FROM && !t->uploadBegunOn(r) &&
                    !texturePages::ready(bytes) && texturePages::prepare(bytes))
                    break;
                // False leaves the texture at the front of fresh_, so the next call goes on with
                // it. On true the whole budget counts as spent and the loop ends.
                if (!r.prepareRows(*t, budgetBytes)) break;
                spent = budgetBytes;
            } else {
                r.prepare(*t);
                spent += bytes;
            }
        }
        ++done;
    }
    fresh_.erase(fresh_.begin(), fresh_.begin() + std::ptrdiff_t(done));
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
    std::future<Decoded> early = takePreload(resolved);
    if (!early.valid()) ++gameThreadDecodes_;
    TexturePtr t = adopt(path, resolved, early.valid() ? early.get() : decodeFile(resolved));
    if (!t) {
        logWarning("TextureCache: cannot load image %s: %s", resolved.c_str(), IMG_GetError());
        return nullptr;
    }
    return t;
}

// The callback does not run from here, even for a texture already cached or a file not found;
// poll() calls it, with null when no texture came of the request.
void TextureCache::addImageAsync(const std::string& path, Callback callback) {
    Request r;
    r.path = path;
    r.resolved = resolve(path);
    r.callback = std::move(callback);
    if (r.resolved.empty()) {
        logWarning("TextureCache: image not found: %s", path.c_str());
    } else if (auto it = textures_.find(r.resolved); it != textures_.end()) {
        r.ready = it->second;
    } else if (std::future<Decoded> early = takePreload(r.resolved); early.valid()) {
        r.decode = std::move(early);
    } else {
        initImageLoaders();
        r.decode = std::async(std::launch::async, [file = r.resolved] { return decodeFile(file); });
    }
    pending_.push_back(std::move(r));
}

void TextureCache::poll() {
    if (pending_.empty()) return;
    std::vector<Request> batch;
    // The swap lets callbacks queue new requests while the batch is walked; those wait for the
    // next poll().
    batch.swap(pending_);
    for (auto& r : batch) {
        TexturePtr t = r.ready;
        if (r.reload) {
            // get() waits for a worker that is still busy, so a request is settled at the first
            // poll() after it was made.
            Decoded d = r.decode.get();
            auto it = textures_.find(r.resolved);
            if (!d.surface || it == textures_.end() || !it->second->replacePixels(d.surface)) {
                // replacePixels() owns the surface once it is called, whether it succeeds or not.
                // Only when the texture has left the cache must the surface be freed here.
                if (d.surface && it == textures_.end()) SDL_FreeSurface(d.surface);
                if (!d.surface) logWarning("TextureCache: cannot reload image %s", r.resolved.c_str());
            }
            continue;
        }
        if (r.decode.valid()) {
            Decoded d = r.decode.get();
            // A synchronous load or an earlier request may have cached it meanwhile; keep one texture per
            // file.
            if (auto it = textures_.find(r.resolved); it != textures_.end()) {
                if (d.surface) SDL_FreeSurface(d.surface);
                t = it->second;
            } else if (!d.surface) {
                logWarning("TextureCache: cannot load image %s: %s", r.resolved.c_str(), IMG_GetError());
            } else {
                t = adopt(r.path, r.resolved, d);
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
    ++gameThreadDecodes_;
    // The texture object stays and only its pixels change, so everyone who holds it gets the new
    // picture.
    SDL_Surface* s = IMG_Load(t->key().c_str());
    if (!s || !t->replacePixels(s)) {
        logWarning("TextureCache: cannot reload image %s: %s", t->key().c_str(), IMG_GetError());
        return false;
    }
    return true;
}

void TextureCache::reloadTextureAsync(const std::string& path) {
    TexturePtr t = getTextureForKey(path);
    if (!t) {
        // Not loaded yet: a reload is a first load.
        addImageAsync(path, {});
        return;
    }
    initImageLoaders();
    Request r;
    r.path = path;
    // The texture's own key is used, so that poll() finds the same cache entry again.
    r.resolved = t->key();
    r.reload = true;
    r.decode = std::async(std::launch::async, [file = r.resolved] { return decodeFile(file); });
    pending_.push_back(std::move(r));
}

void TextureCache::removeTextureForKey(const std::string& path) {
    // Only the cache's reference goes. A texture still held elsewhere lives on, but the next
    // addImage() decodes the file anew.
    if (textures_.erase(path) == 0) textures_.erase(resolve(path));
}

void TextureCache::removeUnusedTextures() {
    // A count of one means the map is the sole owner. A texture waiting in a pending request's
    // ready field has a second owner and stays.
    std::erase_if(textures_, [](const auto& kv) { return kv.second.use_count() == 1; });
}

void TextureCache::removeUnusedTextures(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        auto it = textures_.find(path);
        if (it == textures_.end()) it = textures_.find(resolve(path));
        if (it != textures_.end() && it->second.use_count() == 1) textures_.erase(it);
    }
}

void TextureCache::removeAllTextures() {
    // Requests in pending_ are not touched, so the next poll() can put textures back into the
    // cache.
    textures_.clear();
    dropPreloads();
}

} // namespace engine
