// Design-space drawing on SDL_Renderer: quads batched into SDL_RenderGeometry, letterboxing, pixel read-back.
#include "engine/Renderer.h"

#include "engine/Log.h"
#include "engine/PixelBlend.h"
#include "engine/PixelStretch.h"
#include "engine/PixelTriangle.h"
#include "engine/TexturePages.h"
#include "engine/Texture.h"
#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <optional>
#include <vector>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {

struct Renderer::Batch {
    SDL_Texture* texture = nullptr;
    const Texture* source = nullptr;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    // Scaled sizes met once lately, by the frame they were drawn on (see scaledCopy). A screen draws more
    // scaled parts than a short list of recent ones could hold (each would be forgotten before it came
    // round again), so they are kept in slots by their hash: two that share a slot are merely stretched
    // where they are seen once or twice more. Nothing is allocated while drawing.
    static constexpr std::size_t SEEN_SLOTS = 512, SEEN_WAYS = 4; // 512: the hash's top 9 bits
    static constexpr std::uint64_t SEEN_FRAMES = 2;
    struct Seen {
        ScaledKey key{};
        std::uint64_t frame = 0; // 0: empty
        bool waited = false;     // its copy already waited a frame for its pages (see scaledCopy)
    };
    std::array<Seen, SEEN_SLOTS> seen{};
    // A stretch drawn where it is seen is made a few rows at a time into these, made for stretches of up to
    // STRETCH_SCRATCH_WIDTH pixels (wider than any frame) at once, so that the first such stretch late in
    // a battle (an enemy a pixel off its size) allocates nothing; grown if one is wider, then reused.
    static constexpr int STRETCH_STRIP_PIXELS = 16384, STRETCH_SCRATCH_WIDTH = 2048;
    StretchScratch stretch;
    std::vector<std::uint32_t> stretchRows;
    Batch() {
        for (auto* v : {&stretch.columns, &stretch.reads, &stretch.weights})
            v->reserve(STRETCH_SCRATCH_WIDTH);
        stretch.row.reserve(std::size_t(STRETCH_SCRATCH_WIDTH + 2) * 4);
        stretchRows.reserve(STRETCH_STRIP_PIXELS);
    }
    // One row of a triangle's texels, grown to the widest.
    std::vector<std::uint32_t> triangleRow;
};

Renderer::Renderer() : batch_(std::make_unique<Batch>()) {
    spares_.reserve(SCALED_COPY_SPARES);
}

void SurfaceDeleter::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

namespace {

SDL_BlendMode toSdl(BlendMode b) {
    switch (b) {
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::None:
        return SDL_BLENDMODE_NONE;
    case BlendMode::Normal:
        break;
    }
    return SDL_BLENDMODE_BLEND;
}

void setError(std::string* error, std::string what) {
    if (error) *error = std::move(what);
}

constexpr Uint32 HEADLESS_FORMAT = SDL_PIXELFORMAT_ARGB8888;

// A picture's pixels into a headless texture. Decoded pictures are RGBA32: SDL converts those one pixel at
// a time, our loop several at once (the same bytes); that was most of an upload's time.
bool convertToHeadless(Uint32 format, const void* from, int fromPitch, void* to, int toPitch, int w, int h) {
    if (format == SDL_PIXELFORMAT_RGBA32) {
        rgbaToArgb(from, fromPitch, to, toPitch, w, h);
        return true;
    }
    return SDL_ConvertPixels(w, h, format, from, fromPitch, HEADLESS_FORMAT, to, toPitch) == 0;
}

// Two triangles over the corners bl, br, tr, tl, split along br-tl. SDL's software renderer takes two
// triangles for a rectangle (and blits instead of rasterising) only when the second one holds the
// rectangle's top-left and bottom-right corners; with y down, that is this split for an upright quad.
constexpr int QUAD_INDICES[6] = {0, 1, 3, 1, 2, 3};
// Four triangles from the centre (vertex 4) to each side.
constexpr int FAN_INDICES[12] = {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0};

// The rectangles SDL's software renderer makes of an upright quad's two triangles (v: bl, br, tr, tl in
// output pixels) to blit it: the texture part from the corners' coordinates, each truncated, cut to the
// texture (empty: nothing drawn); the target's corner and size truncated. False for a mirrored quad, which
// SDL copies another way.
bool blitRects(const SDL_Vertex v[4], int tw, int th, SDL_Rect& part, SDL_Rect& at) {
    const SDL_FPoint tl = v[3].position, br = v[1].position, uv0 = v[3].tex_coord, uv1 = v[1].tex_coord;
    if (!(tl.x < br.x && tl.y < br.y) || !(uv0.x < uv1.x && uv0.y < uv1.y)) return false;
    part = {int(uv0.x * float(tw)), int(uv0.y * float(th)), 0, 0};
    part.w = int(uv1.x * float(tw) - float(part.x));
    part.h = int(uv1.y * float(th) - float(part.y));
    const SDL_Rect bounds{0, 0, tw, th};
    if (!SDL_IntersectRect(&part, &bounds, &part)) part.w = part.h = 0;
    at = {int(tl.x), int(tl.y), int(br.x - tl.x), int(br.y - tl.y)};
    return true;
}

} // namespace

// Pictures are large blocks of many sizes, some freed soon (decodes, SDL's scratch surfaces). glibc's
// threshold for giving a block its own mapping otherwise climbs to the largest block freed so far (up to
// 32 MiB); from then on pictures come from the main heap, whose holes stay resident after they are freed. A
// fixed threshold keeps each large picture in a mapping of its own, handed back to the system when it goes.
// At 4 MiB it keeps most of what 256 KiB saves (level 51 drawn every frame: 250 -> 226 MB, 221 at 256 KiB)
// without the page faults that made every frame 0.9 ms dearer and splash to home's worst frame 3-5 ms.
void Renderer::keepPicturesInTheirOwnMappings() {
#ifdef __GLIBC__
    static const bool done = mallopt(M_MMAP_THRESHOLD, 4 << 20) != 0;
    (void)done;
#endif
}

std::unique_ptr<Renderer> Renderer::createHeadless(int pixelW, int pixelH) {
    if (pixelW <= 0 || pixelH <= 0) {
        logWarning("renderer: headless size %dx%d is not positive", pixelW, pixelH);
        return nullptr;
    }
    std::unique_ptr<Renderer> out = createInMemory(pixelW, pixelH);
    if (out) out->description_ = "headless, drawn in memory";
    return out;
}

std::unique_ptr<Renderer> Renderer::createInMemory(int pixelW, int pixelH) {
    keepPicturesInTheirOwnMappings();
    // Drawn at the design size, one pixel per design pixel: the software renderer copies an unscaled
    // picture many times faster than a scaled one. The frame is scaled to the asked size once, on read-back.
    const Size design{DESIGN_WIDTH, float(pixelH) * DESIGN_WIDTH / float(pixelW)};
    const int drawW = int(DESIGN_WIDTH), drawH = std::max(1, int(std::lround(design.height)));
    // ARGB8888, the order the software renderer's blended fills have a fast loop for; pictures are
    // uploaded in the same order, so copies need no conversion.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, drawW, drawH, 32, HEADLESS_FORMAT);
    if (!s) {
        logWarning("renderer: cannot create a %dx%d surface: %s", drawW, drawH, SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    if (!r) {
        logWarning("renderer: cannot create the software renderer: %s", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    std::unique_ptr<Renderer> out(new Renderer());
    out->renderer_ = r;
    out->surface_ = s;
    out->readW_ = pixelW;
    out->readH_ = pixelH;
    out->design_ = design;
    out->updateLayout();
    return out;
}

void PixelBounds::add(float minX, float minY, float maxX, float maxY) {
    // Whole pixels around the float extent; the rasteriser never reaches past them.
    const int ax = int(std::floor(minX)), ay = int(std::floor(minY));
    const int bx = int(std::ceil(maxX)), by = int(std::ceil(maxY));
    if (!any) {
        x0 = ax, y0 = ay, x1 = bx, y1 = by;
        any = true;
        return;
    }
    x0 = std::min(x0, ax), y0 = std::min(y0, ay), x1 = std::max(x1, bx), y1 = std::max(y1, by);
}

Renderer::~Renderer() {
    // What is still queued is dropped with the output.
    batch_->vertices.clear();
    batch_->indices.clear();
    batch_->texture = nullptr;
    batch_->source = nullptr;
    dropScaledCopies(nullptr);
    // The renderer takes its textures with it; tell the textures so they upload again elsewhere.
    auto textures = uploaded_;
    for (const Texture* t : textures)
        const_cast<Texture*>(t)->dropUpload();
    for (const Scratch& l : scratch_)
        if (l.texture) SDL_DestroyTexture(l.texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void Renderer::updateLayout() const {
    int w = 0, h = 0;
    if (surface_) {
        w = surface_->w;
        h = surface_->h;
    } else {
        SDL_GetRendererOutputSize(renderer_, &w, &h);
    }
    outputW_ = w;
    outputH_ = h;
    if (surface_) {
        // The surface was made for the design: one pixel per design pixel from the top-left corner.
        scale_ = 1;
        offsetX_ = offsetY_ = 0;
        return;
    }
    if (w <= 0 || h <= 0 || design_.width <= 0 || design_.height <= 0) {
        scale_ = 1;
        offsetX_ = offsetY_ = 0;
        return;
    }
    scale_ = std::min(float(w) / design_.width, float(h) / design_.height);
    offsetX_ = (float(w) - design_.width * scale_) / 2;
    offsetY_ = (float(h) - design_.height * scale_) / 2;
}

void Renderer::flush() const {
    Batch& b = *batch_;
    if (b.indices.empty()) return;
    if (screen_) {
        // On a layer only this class's own loops draw.
        layerMissed_ = true;
    } else {
        SDL_SetTextureBlendMode(b.texture, b.blend);
        SDL_RenderGeometry(renderer_, b.texture, b.vertices.data(), int(b.vertices.size()), b.indices.data(),
                           int(b.indices.size()));
        ++drawCalls_;
    }
    b.vertices.clear();
    b.indices.clear();
    b.texture = nullptr;
    b.source = nullptr;
}

void Renderer::beginFrame(Color4B clear) {
    flush();
    ++frame_;
    if (frame_ % 60 == 0) dropStaleScaledCopies();
    updateLayout();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_Rect area{int(std::lround(offsetX_)), int(std::lround(offsetY_)),
                  int(std::lround(design_.width * scale_)), int(std::lround(design_.height * scale_))};
    bool letterboxed = area.x > 0 || area.y > 0 || area.w < outputW_ || area.h < outputH_;
    if (letterboxed) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderFillRect(renderer_, &area);
        SDL_RenderSetClipRect(renderer_, &area);
    } else {
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(renderer_);
    }
}

void Renderer::present() {
    flush();
    if (!surface_) {
        SDL_RenderPresent(renderer_);
        return;
    }
    SDL_RenderFlush(renderer_);
    if (window_) presentInWindow();
}

Vec2 Renderer::designToPixel(Vec2 p) const {
    return {offsetX_ + p.x * scale_, offsetY_ + (design_.height - p.y) * scale_};
}

Vec2 Renderer::windowToDesign(int x, int y) const {
    float px = float(x), py = float(y);
    if (surface_) {
        // The frame is scaled to the area it is shown in: headless, the read-back frame; in a window, its
        // letterboxed place on the window's surface.
        SDL_Rect area{0, 0, readW_, readH_};
        if (window_) {
            SDL_Surface* shown = SDL_GetWindowSurface(window_); // remade here after a resize
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            if (!shown || ww <= 0 || wh <= 0) return {};
            // Mouse coordinates are in window units, which may differ from the surface's pixels.
            px *= float(shown->w) / float(ww);
            py *= float(shown->h) / float(wh);
            area = shownArea(shown->w, shown->h);
        }
        px = (px - float(area.x)) * (design_.width / float(std::max(area.w, 1)));
        py = (py - float(area.y)) * (design_.height / float(std::max(area.h, 1)));
        return {px, design_.height - py};
    }
    if (window_) {
        // Mouse coordinates are in window units, which differ from output pixels on high-density screens.
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        SDL_GetRendererOutputSize(renderer_, &ow, &oh);
        if (ww > 0 && wh > 0 && ow > 0 && oh > 0) {
            px *= float(ow) / float(ww);
            py *= float(oh) / float(wh);
        }
        // The window may have been resized since the last frame.
        updateLayout();
    }
    return {(px - offsetX_) / scale_, design_.height - (py - offsetY_) / scale_};
}

void Renderer::setMeasuring(DrawMeasure* m) {
    flush();
    measure_ = m;
}

bool Renderer::blendColourCopy(const SDL_Rect& area, Color4B c) {
    if (!surface_ || reference_ || SDL_GetRenderTarget(renderer_)) return false;
    flush();
    const SDL_Rect whole{0, 0, surface_->w, surface_->h};
    SDL_Rect inside{};
    if (!SDL_IntersectRect(&area, &whole, &inside)) return true;
    SDL_RenderFlush(renderer_);
    blendCopyColour(surface_, inside, c);
    return true;
}

bool Renderer::blendPictureCopy(const SDL_Rect& area, const void* rgba) {
    if (!surface_ || reference_ || SDL_GetRenderTarget(renderer_)) return false;
    flush();
    SDL_Rect clip{0, 0, surface_->w, surface_->h};
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect set{};
        SDL_RenderGetClipRect(renderer_, &set);
        if (!SDL_IntersectRect(&set, &clip, &clip)) return true;
    }
    SDL_RenderFlush(renderer_);
    blendRgbaPicture(PixelView{rgba, area.w * 4, area.w, area.h}, surface_, clip, area.x, area.y);
    return true;
}

SDL_Texture* Renderer::scratchLayer(int slot, int access) {
    if (slot < 0) return nullptr;
    if (std::size_t(slot) >= scratch_.size()) scratch_.resize(std::size_t(slot) + 1);
    Scratch& l = scratch_[std::size_t(slot)];
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    if (l.texture && (l.w != w || l.h != h || l.access != access)) {
        SDL_DestroyTexture(l.texture);
        l.texture = nullptr;
    }
    if (!l.texture) {
        l.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, access, w, h);
        if (!l.texture) return nullptr;
        SDL_SetTextureBlendMode(l.texture, SDL_BLENDMODE_BLEND);
        l.w = w, l.h = h, l.access = access;
    }
    return l.texture;
}

SDL_Surface* Renderer::layerSurface(int slot) {
    if (!surface_ || slot < 0) return nullptr;
    SDL_Surface* frame = screen_ ? screen_ : surface_;
    if (std::size_t(slot) >= layers_.size()) layers_.resize(std::size_t(slot) + 1);
    SurfacePtr& l = layers_[std::size_t(slot)];
    if (l && (l->w != frame->w || l->h != frame->h)) l.reset();
    if (!l) l.reset(SDL_CreateRGBSurfaceWithFormat(0, frame->w, frame->h, 32, HEADLESS_FORMAT));
    return l.get();
}

bool Renderer::beginLayer(SDL_Surface* layer) {
    if (!surface_ || reference_ || screen_ || !layer || SDL_GetRenderTarget(renderer_) ||
        layer->w != surface_->w || layer->h != surface_->h || layer->format->format != HEADLESS_FORMAT)
        return false;
    flush();
    SDL_RenderFlush(renderer_);
    screen_ = surface_;
    surface_ = layer;
    layerMissed_ = false;
    return true;
}

bool Renderer::endLayer() {
    if (!screen_) return false;
    flush();
    surface_ = screen_;
    screen_ = nullptr;
    return !layerMissed_;
}

void Renderer::forget(const Texture* texture) {
    // Its SDL texture is about to go: draw what was queued with it first.
    if (batch_->source == texture) flush();
    uploaded_.erase(texture);
    dropScaledCopies(texture);
}

std::size_t Renderer::ScaledKeyHash::operator()(const ScaledKey& k) const {
    std::size_t h = std::hash<const void*>()(k.texture);
    for (float f : {k.u0, k.v0, k.u1, k.v1, float(k.w), float(k.h)})
        h = h * 1000003u ^ std::hash<float>()(f);
    return h;
}

void Renderer::dropScaledCopies(const Texture* texture) {
    if (!texture)
        while (!spares_.empty())
            dropSpare(spares_.size() - 1);
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (texture && it->second.source != texture) {
            ++it;
            continue;
        }
        it = dropScaledCopy(it);
    }
}

void Renderer::dropStaleScaledCopies() {
    for (std::size_t i = 0; i < spares_.size();) {
        if (frame_ - spares_[i].mapped().lastUse <= SCALED_COPY_FRAMES)
            ++i;
        else
            dropSpare(i);
    }
    for (auto it = scaled_.begin(); it != scaled_.end();) {
        if (frame_ - it->second.lastUse <= SCALED_COPY_FRAMES) {
            ++it;
            continue;
        }
        if (spares_.size() == SCALED_COPY_SPARES) {
            it = dropScaledCopy(it);
            continue;
        }
        // Not drawn for seconds, so no batch names it.
        const auto next = std::next(it);
        spares_.push_back(scaled_.extract(it));
        spares_.back().mapped().lastUse = frame_;
        it = next;
    }
}

void Renderer::dropSpare(std::size_t i) {
    SDL_DestroyTexture(spares_[i].mapped().copy);
    scaledBytes_ -= spares_[i].mapped().bytes;
    spares_.erase(spares_.begin() + std::ptrdiff_t(i));
}

Renderer::ScaledCopies::iterator Renderer::dropScaledCopy(ScaledCopies::iterator it) {
    // A batch may still name the copy.
    if (batch_->texture == it->second.copy) flush();
    SDL_DestroyTexture(it->second.copy);
    scaledBytes_ -= it->second.bytes;
    return scaled_.erase(it);
}

namespace {

// A headless upload: a streaming texture in the frame's format, whose pixels a lock hands out.
bool lockable(SDL_Texture* t) {
    Uint32 format = 0;
    int access = 0;
    return SDL_QueryTexture(t, &format, &access, nullptr, nullptr) == 0 && format == HEADLESS_FORMAT &&
           access == SDL_TEXTUREACCESS_STREAMING;
}

// SDL refuses to stretch from or to a side longer than this.
constexpr int LONGEST_STRETCH = 0xffff;

// Scaled copies this large are made on pages touched ahead (see scaledCopy).
constexpr std::size_t COPY_PAGES_TOUCHED_AHEAD_FROM = std::size_t(1) << 20;
// A picture a pixel off its own size up to this large has no copy of its own (see scaledCopy).
constexpr std::size_t PIXEL_OFF_STRETCHED_UP_TO = 128 * 128 * 4;

} // namespace

SDL_Rect Renderer::clipArea() const {
    const SDL_Rect whole{0, 0, surface_->w, surface_->h};
    SDL_Rect clip = whole;
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect set{};
        SDL_RenderGetClipRect(renderer_, &set);
        if (!SDL_IntersectRect(&set, &whole, &clip)) clip = {0, 0, 0, 0};
    }
    return clip;
}

bool Renderer::stretchedAsSdlDoes(const SDL_Rect& part, const SDL_Rect& at, SDL_Texture* t) const {
    // On a target (a clipping node's layer) as on the frame: SDL stretches into a picture of its own, then
    // copies that one to one.
    if (!stretchMatchesSdl() || !lockable(t)) return false;
    if (part.w > LONGEST_STRETCH || part.h > LONGEST_STRETCH || at.w > LONGEST_STRETCH ||
        at.h > LONGEST_STRETCH)
        return false;
    // SDL stretches a copy that crosses the frame's edge whole, then cuts it to the frame and the clip; one
    // inside the frame it first cuts to the clip, stretching the part of the picture left, which it rounds.
    const bool pastTheFrame = at.x < 0 || at.y < 0 || at.x + at.w > surface_->w || at.y + at.h > surface_->h;
    if (pastTheFrame) return true;
    const SDL_Rect clip = clipArea();
    return at.x >= clip.x && at.y >= clip.y && at.x + at.w <= clip.x + clip.w &&
           at.y + at.h <= clip.y + clip.h;
}

// A size drawn again soon is kept, unless it is larger than the frame; one seen for the first time (a bar or
// a scale that keeps changing) is stretched where it is seen instead (see stretchOnto).
SDL_Texture* Renderer::scaledCopy(const Texture& texture, SDL_Texture* t, const SDL_Vertex v[4],
                                  const SDL_Rect& part, const SDL_Rect& at, SDL_Rect& from) {
    Batch& b = *batch_;
    const int w = at.w, h = at.h;
    if (!stretchedAsSdlDoes(part, at, t)) return nullptr;
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    // A whole-width picture cut to a height of its own or less (a beam, cut at what it hits, each cut
    // stretched as its own size) keeps one copy, as tall as the picture, holding the cut drawn last: a new
    // cut is stretched into it in place rather than kept as another copy. Such a picture drawn uncut uses
    // that copy too.
    const ScaledKey whole{t, v[3].tex_coord.x, -1, v[1].tex_coord.x, -1, w, 0};
    const bool cut = part.x == 0 && part.w == tw && h <= th &&
                     (part.h < th || (part.h == th && scaled_.find(whole) != scaled_.end()));
    const ScaledKey key =
        cut ? whole
            : ScaledKey{t, v[3].tex_coord.x, v[3].tex_coord.y, v[1].tex_coord.x, v[1].tex_coord.y, w, h};
    from = {0, 0, w, h};
    auto stretchInto = [&](SDL_Texture* copy) {
        void *pixels = nullptr, *to = nullptr;
        int fromPitch = 0, toPitch = 0;
        const bool locked = SDL_LockTexture(t, nullptr, &pixels, &fromPitch) == 0;
        if (!locked || SDL_LockTexture(copy, nullptr, &to, &toPitch) != 0) {
            if (locked) SDL_UnlockTexture(t);
            return false;
        }
        stretchLinearArea(PixelView{pixels, fromPitch, tw, th}, part, w, h, SDL_Rect{0, 0, w, h}, to, toPitch,
                          b.stretch);
        SDL_UnlockTexture(copy);
        SDL_UnlockTexture(t);
        return true;
    };
    if (auto it = scaled_.find(key); it != scaled_.end()) {
        ScaledCopy& kept = it->second;
        kept.lastUse = frame_;
        if (cut && (kept.cutY != part.y || kept.cutRows != part.h || kept.cutTo != h)) {
            kept.cutY = -1;
            if (!stretchInto(kept.copy)) return nullptr;
            kept.cutY = part.y, kept.cutRows = part.h, kept.cutTo = h;
        }
        return kept.copy;
    }
    const int copyH = cut ? th : h;
    const std::size_t bytes = std::size_t(w) * std::size_t(copyH) * 4;
    if (bytes > SCALED_COPY_LARGEST || bytes < SCALED_COPY_SMALLEST) return nullptr;
    // A few neighbouring slots from the hash's top bits; a new size takes the one drawn longest ago.
    const std::size_t first = std::size_t((std::uint64_t(ScaledKeyHash()(key)) * 0x9e3779b97f4a7c15u) >> 55);
    Batch::Seen* oldest = nullptr;
    bool seen = false, waited = false;
    for (std::size_t i = 0; i < Batch::SEEN_WAYS && !seen; ++i) {
        Batch::Seen& slot = b.seen[(first + i) % Batch::SEEN_SLOTS];
        if (slot.frame != 0 && slot.key == key) {
            seen = slot.frame + Batch::SEEN_FRAMES >= frame_;
            waited = slot.waited;
            slot.frame = 0;
            oldest = &slot;
        } else if (!oldest || slot.frame < oldest->frame) {
            oldest = &slot;
        }
    }
    if (!seen) {
        *oldest = {key, frame_};
        return nullptr;
    }
    // A copy not drawn for half a second, of this size or a little larger, gives the new one its texture and
    // its entry (the one drawn longest ago of those): sizes that come and go (an explosion's frames, at a
    // size that depends on where it is) are then copied without allocating. One drawn more lately stays: a
    // moving picture's sizes a pixel apart come back within a few frames.
    auto idle = scaled_.end();
    for (auto it = scaled_.begin(); it != scaled_.end(); ++it) {
        const ScaledCopy& c = it->second;
        if (c.lastUse + 30 >= frame_ || c.bytes > 2 * bytes ||
            (idle != scaled_.end() && c.lastUse >= idle->second.lastUse))
            continue;
        int cw = 0, ch = 0;
        SDL_QueryTexture(c.copy, nullptr, nullptr, &cw, &ch);
        if (cw >= w && ch >= copyH) idle = it;
    }
    // The entry and texture of an idle copy or a spare, stretched to this size.
    auto reuse = [&](ScaledCopies::node_type node) -> SDL_Texture* {
        SDL_Texture* copy = node.mapped().copy;
        if (!stretchInto(copy)) {
            SDL_DestroyTexture(copy);
            scaledBytes_ -= node.mapped().bytes;
            return nullptr;
        }
        node.key() = key;
        node.mapped() = ScaledCopy{copy, &texture, frame_, node.mapped().bytes, cut ? part.y : -1, part.h, h};
        scaled_.insert(std::move(node));
        return copy;
    };
    if (idle != scaled_.end()) {
        if (b.texture == idle->second.copy) flush();
        return reuse(scaled_.extract(idle));
    }
    // A small picture drawn unscaled whose corners round a pixel apart (a moving enemy) is stretched by that
    // pixel as SDL stretches it. Such a size comes with any new position, late in a battle as early, so it
    // gets no texture of its own: it is stretched where it is seen (at most 128 x 128 pixels, about 0.15 M
    // instructions) until a copy no longer drawn can take it, and warm drawing allocates nothing for it. A
    // larger one (a menu's panel, drawn every frame) is worth its copy.
    if (!cut && bytes <= PIXEL_OFF_STRETCHED_UP_TO && std::abs(w - part.w) <= 1 && std::abs(h - part.h) <= 1)
        return nullptr;
    std::size_t spare = spares_.size();
    for (std::size_t i = 0; i < spares_.size(); ++i) {
        int cw = 0, ch = 0;
        SDL_QueryTexture(spares_[i].mapped().copy, nullptr, nullptr, &cw, &ch);
        if (cw >= w && ch >= copyH &&
            (spare == spares_.size() || spares_[i].mapped().bytes < spares_[spare].mapped().bytes))
            spare = i;
    }
    if (spare != spares_.size()) {
        ScaledCopies::node_type node = std::move(spares_[spare]);
        spares_.erase(spares_.begin() + std::ptrdiff_t(spare));
        return reuse(std::move(node));
    }
    if (bytes >= COPY_PAGES_TOUCHED_AHEAD_FROM && !waited && !texturePages::ready(bytes) &&
        texturePages::prepare(bytes)) {
        // A large copy is made on pages a worker touches first: fresh, they would fault on this thread as
        // SDL clears them (a screen's full-size panel, 2.3 MB: 556 faults, 2 to 4 ms). Asked for only once
        // the size is drawn again, so that sizes drawn once (a zooming picture) map nothing; meanwhile it is
        // stretched where it is seen once more, and made on the next frame whether they are ready or not.
        *oldest = {key, frame_, true};
        return nullptr;
    }
    while (scaledBytes_ + bytes > SCALED_COPY_BYTES && !spares_.empty())
        dropSpare(0);
    while (scaledBytes_ + bytes > SCALED_COPY_BYTES) {
        auto least = std::min_element(scaled_.begin(), scaled_.end(), [](const auto& x, const auto& y) {
            return x.second.lastUse < y.second.lastUse;
        });
        // Copies drawn on this frame or the last stay: a screen that needs more than the bound has the
        // rest stretched where they are seen, rather than each pushing out the next on every frame.
        if (least == scaled_.end() || least->second.lastUse + 1 >= frame_) return nullptr;
        dropScaledCopy(least);
    }
    std::optional<texturePages::Claim> pages;
    if (bytes >= COPY_PAGES_TOUCHED_AHEAD_FROM) pages.emplace(bytes);
    SDL_Texture* copy = SDL_CreateTexture(renderer_, HEADLESS_FORMAT, SDL_TEXTUREACCESS_STREAMING, w, copyH);
    pages.reset();
    if (!copy) return nullptr;
    if (!stretchInto(copy)) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    scaled_.emplace(key, ScaledCopy{copy, &texture, frame_, bytes, cut ? part.y : -1, part.h, h});
    scaledBytes_ += bytes;
    return copy;
}

bool Renderer::stretchOnto(SDL_Texture* t, const SDL_Rect& part, const SDL_Rect& at, Color4B tint,
                           BlendMode blend) {
    if (SDL_GetRenderTarget(renderer_) || !stretchedAsSdlDoes(part, at, t)) return false;
    const SDL_Rect clip = clipArea();
    SDL_Rect seen{};
    if (!SDL_IntersectRect(&at, &clip, &seen)) return true;
    int tw = 0, th = 0, pitch = 0;
    void* pixels = nullptr;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    // What is queued before it is drawn under it.
    flush();
    SDL_RenderFlush(renderer_);
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) return false;
    Batch& b = *batch_;
    const int strip = std::max(1, std::min(seen.h, Batch::STRETCH_STRIP_PIXELS / seen.w));
    b.stretchRows.resize(std::size_t(seen.w) * std::size_t(strip));
    const PixelView from{pixels, pitch, tw, th};
    for (int y = 0; y < seen.h; y += strip) {
        const int rows = std::min(strip, seen.h - y);
        const SDL_Rect area{seen.x - at.x, seen.y - at.y + y, seen.w, rows};
        stretchLinearArea(from, part, at.w, at.h, area, b.stretchRows.data(), seen.w * 4, b.stretch);
        copyPicture(PixelView{b.stretchRows.data(), seen.w * 4, seen.w, rows}, SDL_Rect{0, 0, seen.w, rows},
                    surface_, clip, seen.x, seen.y + y, tint, blend);
    }
    SDL_UnlockTexture(t);
    return true;
}

bool Renderer::copyOneToOne(SDL_Texture* t, const SDL_Vertex v[4], Color4B tint, BlendMode blend) {
    if (SDL_GetRenderTarget(renderer_)) return false;
    int tw = 0, th = 0;
    if (!lockable(t) || SDL_QueryTexture(t, nullptr, nullptr, &tw, &th) != 0) return false;
    SDL_Rect part{}, at{};
    if (!blitRects(v, tw, th, part, at)) return false;
    if (part.w <= 0 || part.h <= 0) return true;
    if (part.w != at.w || part.h != at.h) return false; // stretched: SDL's scaled copy
    return copyPart(t, part, at, tint, blend);
}

bool Renderer::copyPart(SDL_Texture* t, const SDL_Rect& part, const SDL_Rect& at, Color4B tint,
                        BlendMode blend) {
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    SDL_Rect clip{0, 0, surface_->w, surface_->h};
    if (SDL_RenderIsClipEnabled(renderer_)) {
        SDL_Rect set{};
        SDL_RenderGetClipRect(renderer_, &set);
        if (!SDL_IntersectRect(&set, &clip, &clip)) return true;
    }
    void* pixels = nullptr;
    int pitch = 0;
    // What is queued before it is drawn under it.
    flush();
    SDL_RenderFlush(renderer_);
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) return false;
    copyPicture(PixelView{pixels, pitch, tw, th}, part, surface_, clip, at.x, at.y, tint, blend);
    SDL_UnlockTexture(t);
    return true;
}

bool Renderer::drawUprightAsSdl(SDL_Texture* t, const SDL_Vertex v[4], Color4B tint, BlendMode blend) {
    if (SDL_GetRenderTarget(renderer_) || !lockable(t)) return false;
    // SDL's software renderer looks for a rectangle in two triangles in a row that share two corners: the
    // top-left and bottom-right corners found among the second's, the third corner of each at a right
    // angle between them. Found, it copies (mirrored where its texels run backwards); else it draws the
    // triangles. Its own steps, on the quad's two triangles (0, 1, 3) and (1, 2, 3).
    const int first[3] = {0, 1, 3}, second[3] = {1, 2, 3};
    auto x = [&](int k) { return v[k].position.x; };
    auto y = [&](int k) { return v[k].position.y; };
    const int k0 = second[0], k1 = second[1], k2 = second[2];
    int a = 0, b = 0, c = 0, c2 = 0;
    if (x(k0) <= x(k1) && y(k0) <= y(k1))
        a = x(k0) <= x(k2) && y(k0) <= y(k2) ? k0 : k2;
    else
        a = x(k1) <= x(k2) && y(k1) <= y(k2) ? k1 : k2;
    if (x(k0) >= x(k1) && y(k0) >= y(k1))
        b = x(k0) >= x(k2) && y(k0) >= y(k2) ? k0 : k2;
    else
        b = x(k1) >= x(k2) && y(k1) >= y(k2) ? k1 : k2;
    c = k0 != a && k0 != b ? k0 : k1 != a && k1 != b ? k1 : k2;
    c2 = first[0] != a && first[0] != b ? first[0] : first[1] != a && first[1] != b ? first[1] : first[2];
    auto rightAngle = [&](int corner) {
        return (x(a) == x(corner) && y(b) == y(corner)) || (y(a) == y(corner) && x(b) == x(corner));
    };
    if (!rightAngle(c) || !rightAngle(c2)) return drawTriangles(t, v, QUAD_INDICES, 6, tint, blend);
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    SDL_Rect part{int(v[a].tex_coord.x * float(tw)), int(v[a].tex_coord.y * float(th)), 0, 0};
    part.w = int(v[b].tex_coord.x * float(tw) - float(part.x));
    part.h = int(v[b].tex_coord.y * float(th) - float(part.y));
    // Upright texels are copied by the paths above, or by SDL; none at all SDL handles its own way.
    if (part.w == 0 || part.h == 0 || (part.w > 0 && part.h > 0)) return false;
    const bool flipX = part.w < 0, flipY = part.h < 0;
    if (flipX) part.w = -part.w, part.x -= part.w;
    if (flipY) part.h = -part.h, part.y -= part.h;
    // SDL copies the part, mirrors it and blits that; a stretched one, or one without blending (which it
    // masks first), is left to it.
    const SDL_Rect at{int(x(a)), int(y(a)), int(x(b) - x(a)), int(y(b) - y(a))};
    const SDL_Rect whole{0, 0, tw, th};
    if (blend == BlendMode::None || at.w != part.w || at.h != part.h || !SDL_IntersectRect(&part, &whole, &part) ||
        part.w != at.w || part.h != at.h)
        return false;
    void* pixels = nullptr;
    int pitch = 0;
    // What is queued before it is drawn under it.
    flush();
    SDL_RenderFlush(renderer_);
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) return false;
    std::vector<std::uint32_t>& mirrored = batch_->triangleRow;
    mirrored.resize(std::size_t(part.w) * std::size_t(part.h));
    for (int row = 0; row < part.h; ++row) {
        const auto* from = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels) +
                                                                  std::ptrdiff_t(part.y + (flipY ? part.h - 1 - row : row)) * pitch) +
                           part.x;
        std::uint32_t* to = mirrored.data() + std::size_t(row) * std::size_t(part.w);
        if (flipX)
            std::reverse_copy(from, from + part.w, to);
        else
            std::copy(from, from + part.w, to);
    }
    SDL_UnlockTexture(t);
    copyPicture(PixelView{mirrored.data(), part.w * 4, part.w, part.h}, SDL_Rect{0, 0, part.w, part.h}, surface_,
                clipArea(), at.x, at.y, tint, blend);
    return true;
}

bool Renderer::drawTriangles(SDL_Texture* t, const SDL_Vertex* v, const int* indices, int count, Color4B tint,
                             BlendMode blend) {
    if (SDL_GetRenderTarget(renderer_) || !lockable(t)) return false;
    int tw = 0, th = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    // All or none: one that SDL must draw leaves the whole quad to it.
    constexpr int MOST = 12;
    std::optional<SdlTriangle> triangles[MOST / 3];
    if (count > MOST) return false;
    for (int i = 0; i < count; i += 3) {
        triangles[i / 3] = SdlTriangle::make(v[indices[i]], v[indices[i + 1]], v[indices[i + 2]], tw, th);
        if (!triangles[i / 3]) return false;
    }
    void* pixels = nullptr;
    int pitch = 0;
    // What is queued before it is drawn under it.
    flush();
    SDL_RenderFlush(renderer_);
    if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) return false;
    const SDL_Rect clip = clipArea();
    for (int i = 0; i < count / 3; ++i)
        triangles[i]->draw(PixelView{pixels, pitch, tw, th}, surface_, clip, tint, blend, batch_->triangleRow);
    SDL_UnlockTexture(t);
    return true;
}

void Renderer::prepare(const Texture& texture) {
    upload(texture);
}

bool Renderer::prepareRows(const Texture& texture, std::size_t budgetBytes) {
    if (texture.owner_ != this || !texture.uploaded_) {
        // Making the empty texture clears all its memory: that is this frame's share.
        return !beginRows(texture); // when it failed (reported), drawing it will try again
    }
    if (texture.rowsUp_ >= texture.height_) return true;
    const std::size_t rowBytes = std::size_t(texture.width_) * 4;
    const int rows = int(std::max<std::size_t>(1, budgetBytes / rowBytes));
    uploadRows(texture, std::min(rows, texture.height_ - texture.rowsUp_));
    return texture.rowsUp_ >= texture.height_;
}

bool Renderer::beginRows(const Texture& texture) {
    if (texture.owner_) const_cast<Texture&>(texture).dropUpload();
    const bool keep = texture.keepPixels_;
    if (!texture.surface()) return false;
    texture.keepPixels_ = keep;
    // The format and blending the whole upload below would give it.
    // Headless the texture is a surface that a lock hands out, so rows are converted straight into it.
    // Headless, its pixels take the pages the upload had touched ahead, if it did (see TextureCache).
    std::optional<texturePages::Claim> pages;
    if (surface_) pages.emplace(std::size_t(texture.width_) * std::size_t(texture.height_) * 4);
    SDL_Texture* t = SDL_CreateTexture(renderer_, surface_ ? HEADLESS_FORMAT : texture.surface_->format->format,
                                       surface_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                       texture.width_, texture.height_);
    if (!t) {
        logWarning("renderer: cannot upload texture %s: %s", texture.key_.c_str(), SDL_GetError());
        return false;
    }
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    texture.uploaded_ = t;
    texture.owner_ = this;
    texture.rowsUp_ = 0;
    uploaded_.insert(&texture);
    return true;
}

void Renderer::uploadRows(const Texture& texture, int rows) {
    const SDL_Surface* s = texture.surface_;
    const SDL_Rect area{0, texture.rowsUp_, texture.width_, rows};
    const auto* from = static_cast<const std::uint8_t*>(s->pixels) + std::ptrdiff_t(area.y) * s->pitch;
    void* to = nullptr;
    int pitch = 0;
    if (surface_ && SDL_LockTexture(texture.uploaded_, &area, &to, &pitch) == 0) {
        convertToHeadless(s->format->format, from, s->pitch, to, pitch, area.w, area.h);
        SDL_UnlockTexture(texture.uploaded_);
    } else {
        SDL_UpdateTexture(texture.uploaded_, &area, from, s->pitch);
    }
    texture.rowsUp_ += rows;
    if (texture.rowsUp_ < texture.height_) return;
    if (!texture.opaqueKnown_) {
        texture.opaque_ = Texture::allOpaque(texture.surface_);
        texture.opaqueKnown_ = true;
    }
    texture.releasePixels();
}

SDL_Texture* Renderer::upload(const Texture& texture) {
    if (texture.owner_ == this && texture.uploaded_) {
        // Drawn before all its rows went up: the rest now.
        if (texture.rowsUp_ < texture.height_) uploadRows(texture, texture.height_ - texture.rowsUp_);
        return texture.uploaded_;
    }
    if (texture.owner_) const_cast<Texture&>(texture).dropUpload();
    // A picture whose pixels went after an earlier upload is decoded again; that alone does not mean its
    // pixels are read while drawing.
    const bool keep = texture.keepPixels_;
    if (!texture.surface()) return nullptr;
    texture.keepPixels_ = keep;
    SDL_Texture* t = nullptr;
    if (surface_) {
        // A streaming texture of the software renderer is its surface, in reach of a lock: the pixels
        // are converted straight into it, with no copy between, and can be read back from it.
        const SDL_Surface* src = texture.surface_;
        t = SDL_CreateTexture(renderer_, HEADLESS_FORMAT, SDL_TEXTUREACCESS_STREAMING, src->w, src->h);
        void* pixels = nullptr;
        int pitch = 0;
        if (t && (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0 ||
                  !convertToHeadless(src->format->format, src->pixels, src->pitch, pixels, pitch, src->w,
                                     src->h))) {
            SDL_DestroyTexture(t);
            t = nullptr;
        }
        if (t) {
            SDL_UnlockTexture(t);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        }
    } else {
        t = SDL_CreateTextureFromSurface(renderer_, texture.surface_);
    }
    if (!t) {
        logWarning("renderer: cannot upload texture %s: %s", texture.key_.c_str(), SDL_GetError());
        return nullptr;
    }
    // An opaque picture drawn at full opacity covers what is under it whatever the blend mode; a plain
    // copy of it is many times faster than blending in the software renderer, with the same pixels.
    if (!texture.opaqueKnown_) {
        texture.opaque_ = Texture::allOpaque(texture.surface_);
        texture.opaqueKnown_ = true;
    }
    // Scaled pictures are smoothed headless as in the window, so a screenshot shows what a player sees;
    // the software renderer's smoothing is deterministic.
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    texture.uploaded_ = t;
    texture.owner_ = this;
    texture.rowsUp_ = texture.height_;
    uploaded_.insert(&texture);
    texture.releasePixels();
    return t;
}

SDL_Surface* Renderer::readBack(const Texture& texture) const {
    if (!surface_ || texture.owner_ != this || !texture.uploaded_) return nullptr;
    flush();
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture.uploaded_, nullptr, &pixels, &pitch) != 0) return nullptr;
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, texture.width_, texture.height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (out && SDL_ConvertPixels(out->w, out->h, HEADLESS_FORMAT, pixels, pitch, SDL_PIXELFORMAT_RGBA32,
                                 out->pixels, out->pitch) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    SDL_UnlockTexture(texture.uploaded_);
    return out;
}

void Renderer::drawTexturedQuad(const Texture& texture, Rect src, bool rotated, const Vec2 corners[4],
                                Color4B tint, BlendMode blend) {
    if (tint.a == 0 || texture.width() <= 0 || texture.height() <= 0) return;
    SDL_Texture* t = upload(texture);
    if (!t) return;

    const float tw = float(texture.width()), th = float(texture.height());
    const float storedW = rotated ? src.size.height : src.size.width;
    const float storedH = rotated ? src.size.width : src.size.height;
    const float left = src.origin.x / tw, right = (src.origin.x + storedW) / tw;
    const float top = src.origin.y / th, bottom = (src.origin.y + storedH) / th;
    // Texture coordinates of bl, br, tr, tl. A rotated picture was turned clockwise when packed, so its
    // bottom-left corner sits at the stored block's top-left.
    SDL_FPoint uv[4];
    if (rotated) {
        uv[0] = {left, top};
        uv[1] = {left, bottom};
        uv[2] = {right, bottom};
        uv[3] = {right, top};
    } else {
        uv[0] = {left, bottom};
        uv[1] = {right, bottom};
        uv[2] = {right, top};
        uv[3] = {left, top};
    }
    SDL_Vertex v[5];
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        Vec2 p = designToPixel(corners[i]);
        v[i].position = {p.x, p.y};
        v[i].color = {tint.r, tint.g, tint.b, tint.a};
        v[i].tex_coord = uv[i];
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Wholly off the output: nothing of it could be drawn.
    if (maxX <= 0 || maxY <= 0 || minX >= float(outputW_) || minY >= float(outputH_)) return;
    if (measure_) {
        measure_->pictures.add(minX, minY, maxX, maxY);
        ++measure_->pictureCount;
        return;
    }

    auto near = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    const bool pictureUpright = !rotated && near(corners[0].y, corners[1].y);
    // What SDL's software renderer takes for a rectangle and copies as a blit.
    const bool blitted = pictureUpright && v[0].position.y == v[1].position.y &&
                         v[1].position.x == v[2].position.x && v[2].position.y == v[3].position.y &&
                         v[3].position.x == v[0].position.x;
    // A rectangle showing no whole texel (an almost empty bar): SDL's software renderer fills it with the
    // tint's colour, a white column where a sliver of the picture belongs. There is nothing of it to draw.
    SDL_Rect part{}, at{};
    if (surface_ && blitted && blitRects(v, texture.width(), texture.height(), part, at) &&
        (part.w <= 0 || part.h <= 0))
        return;
    // An opaque picture drawn at full opacity covers what is under it whatever the blend mode.
    const BlendMode drawn =
        blend == BlendMode::Normal && tint.a == 255 && texture.opaque_ ? BlendMode::None : blend;
    // Headless, a picture SDL would stretch is copied one to one from its stretched copy, or stretched only
    // where it is seen: the same pixels as SDL's scaled copy, which stretches it whole on every draw. (A
    // part of one size drawn at that size may still be stretched by a pixel: its texture coordinates are
    // rounded.)
    if (surface_ && !reference_ && blitted && blitRects(v, texture.width(), texture.height(), part, at) &&
        (part.w != at.w || part.h != at.h)) {
        SDL_Rect from{};
        if (SDL_Texture* copy = scaledCopy(texture, t, v, part, at, from)) {
            if (!SDL_GetRenderTarget(renderer_)) {
                if (copyPart(copy, from, at, tint, drawn)) return;
            } else if (int cw = 0, ch = 0; SDL_QueryTexture(copy, nullptr, nullptr, &cw, &ch) == 0 &&
                                           from.x == 0 && from.y == 0 && from.w == cw && from.h == ch) {
                // On a target SDL draws it: a copy of exactly the size seen goes 1:1, a part of a larger
                // one is left to SDL's stretch of the picture, whose texel rounding a part could miss.
                t = copy;
                v[0].tex_coord = {0, 1};
                v[1].tex_coord = {1, 1};
                v[2].tex_coord = {1, 0};
                v[3].tex_coord = {0, 0};
            }
        } else if (stretchOnto(t, part, at, tint, drawn)) {
            return;
        }
    }
    if (surface_ && !reference_ && blitted && copyOneToOne(t, v, tint, drawn)) return;
    if (surface_ && !reference_ && pictureUpright && drawUprightAsSdl(t, v, tint, drawn)) return;

    Batch& b = *batch_;
    const SDL_BlendMode sdlBlend = toSdl(drawn);
    if (b.texture != t || b.blend != sdlBlend) {
        flush();
        b.texture = t;
        b.source = &texture;
        b.blend = sdlBlend;
    }
    const int base = int(b.vertices.size());
    // The software renderer copies a quad whose two triangles make an axis-aligned rectangle as a plain
    // (possibly mirrored) blit. That is right for an upright picture but wrong for one turned a quarter (a
    // rotated frame, or a node at 90°): those go as four triangles around the centre, which it never takes
    // for a rectangle. Any other angle must stay two triangles, since the fan's halves at 45° would be
    // axis-aligned right triangles that it mistakes in turn.
    const bool axisAligned = (near(corners[0].y, corners[1].y) && near(corners[1].x, corners[2].x)) ||
                             (near(corners[0].x, corners[1].x) && near(corners[1].y, corners[2].y));
    // Quads in one batch share no vertex, so the renderer never pairs triangles of two quads.
    if (!axisAligned || pictureUpright) {
        // Headless, one at an angle is rasterised here as SDL would rasterise it: its triangles are never
        // taken for a rectangle.
        if (!pictureUpright && surface_ && !reference_ && drawTriangles(t, v, QUAD_INDICES, 6, tint, drawn))
            return;
        b.vertices.insert(b.vertices.end(), v, v + 4);
        for (int i : QUAD_INDICES)
            b.indices.push_back(base + i);
        return;
    }
    v[4].position = {(v[0].position.x + v[2].position.x) / 2, (v[0].position.y + v[2].position.y) / 2};
    v[4].color = v[0].color;
    v[4].tex_coord = {(uv[0].x + uv[2].x) / 2, (uv[0].y + uv[2].y) / 2};
    if (surface_ && !reference_ && drawTriangles(t, v, FAN_INDICES, 12, tint, drawn)) return;
    b.vertices.insert(b.vertices.end(), v, v + 5);
    for (int i : FAN_INDICES)
        b.indices.push_back(base + i);
}

void Renderer::drawColorQuad(const Vec2 corners[4], Color4B color, BlendMode blend) {
    if ((color.a == 0 && blend != BlendMode::None) || droppingFills_) return;
    SDL_Vertex v[4];
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    for (int i = 0; i < 4; ++i) {
        Vec2 p = designToPixel(corners[i]);
        v[i].position = {p.x, p.y};
        v[i].color = {color.r, color.g, color.b, color.a};
        v[i].tex_coord = {0, 0};
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const bool upright = (v[0].position.y == v[1].position.y && v[1].position.x == v[2].position.x &&
                          v[2].position.y == v[3].position.y && v[3].position.x == v[0].position.x);
    if (measure_) {
        measure_->fills.add(minX, minY, maxX, maxY);
        measure_->fillList.push_back({minX, minY, maxX, maxY, color, blend, upright, measure_->pictureCount});
        return;
    }
    flush();
    // An upright blended rectangle on the headless frame: SDL would fill it one pixel at a time.
    if (surface_ && !reference_ && upright && blend == BlendMode::Normal && !SDL_GetRenderTarget(renderer_)) {
        // The rectangle SDL makes of the quad: corner and size each truncated, at least one pixel.
        SDL_Rect area{int(minX), int(minY), std::max(int(maxX - minX), 1), std::max(int(maxY - minY), 1)};
        const SDL_Rect whole{0, 0, surface_->w, surface_->h};
        SDL_Rect clip = whole, inside{};
        if (SDL_RenderIsClipEnabled(renderer_)) SDL_RenderGetClipRect(renderer_, &clip);
        if (SDL_IntersectRect(&area, &clip, &area) && SDL_IntersectRect(&area, &whole, &inside)) {
            SDL_RenderFlush(renderer_); // what SDL still holds is drawn under this
            blendFillRect(surface_, inside, color);
        }
        return;
    }
    if (screen_) {
        layerMissed_ = true;
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, toSdl(blend));
    SDL_RenderGeometry(renderer_, nullptr, v, 4, QUAD_INDICES, 6);
}

SurfacePtr Renderer::readPixels(std::string* error) const {
    flush();
    if (surface_ && window_) {
        // What the window will show: the frame scaled onto its surface's pixels.
        SDL_RenderFlush(renderer_);
        const SDL_Surface* shown = SDL_GetWindowSurface(window_);
        SurfacePtr out(shown ? SDL_CreateRGBSurfaceWithFormat(0, shown->w, shown->h, 32, SDL_PIXELFORMAT_RGBA32)
                             : nullptr);
        if (!out || !showFrame(out.get())) {
            setError(error, std::string("cannot read the window's frame: ") + SDL_GetError());
            return nullptr;
        }
        return out;
    }
    SDL_Surface* drawn = SDL_CreateRGBSurfaceWithFormat(0, outputW_, outputH_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!drawn) {
        setError(error, std::string("cannot create a surface: ") + SDL_GetError());
        return nullptr;
    }
    SurfacePtr out(drawn);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, drawn->pixels, drawn->pitch) != 0) {
        setError(error, std::string("cannot read the frame: ") + SDL_GetError());
        return nullptr;
    }
    if (!surface_ || (readW_ == outputW_ && readH_ == outputH_)) return out;
    SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, readW_, readH_, 32, SDL_PIXELFORMAT_RGBA32));
    if (!scaled || SDL_SoftStretchLinear(drawn, nullptr, scaled.get(), nullptr) != 0) {
        setError(error, std::string("cannot scale the frame: ") + SDL_GetError());
        return nullptr;
    }
    return scaled;
}

bool Renderer::savePng(const std::string& path, std::string* error) const {
    SurfacePtr pixels = readPixels(error);
    if (!pixels) return false;
    if (IMG_SavePNG(pixels.get(), path.c_str()) != 0) {
        setError(error, "cannot write " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

void Renderer::writePixels(const Texture& texture, const SDL_Rect& area, const void* rgba, int pitch) {
    if (area.x < 0 || area.y < 0 || area.w <= 0 || area.h <= 0 || area.x + area.w > texture.width_ ||
        area.y + area.h > texture.height_ || !upload(texture))
        return;
    // What was queued with the old pixels is drawn with them.
    if (batch_->source == &texture) flush();
    const auto* from = static_cast<const std::uint8_t*>(rgba);
    if (SDL_Surface* s = texture.surface_) {
        for (int row = 0; row < area.h; ++row)
            std::copy_n(from + std::ptrdiff_t(row) * pitch, std::size_t(area.w) * 4,
                        static_cast<std::uint8_t*>(s->pixels) + std::ptrdiff_t(area.y + row) * s->pitch +
                            std::ptrdiff_t(area.x) * 4);
    }
    Uint32 format = 0;
    int access = 0;
    SDL_QueryTexture(texture.uploaded_, &format, &access, nullptr, nullptr);
    if (format == SDL_PIXELFORMAT_RGBA32) {
        SDL_UpdateTexture(texture.uploaded_, &area, rgba, pitch);
        return;
    }
    if (format != HEADLESS_FORMAT) {
        const_cast<Texture&>(texture).dropUpload();
        return;
    }
    // A streaming texture is written in place; another takes the rows converted into a reused buffer.
    void* to = nullptr;
    int toPitch = 0;
    const bool locked = access == SDL_TEXTUREACCESS_STREAMING &&
                        SDL_LockTexture(texture.uploaded_, &area, &to, &toPitch) == 0;
    if (!locked) {
        writeRows_.resize(std::size_t(area.w) * std::size_t(area.h));
        to = writeRows_.data();
        toPitch = area.w * 4;
    }
    for (int row = 0; row < area.h; ++row) {
        const std::uint8_t* in = from + std::ptrdiff_t(row) * pitch; // R, G, B, A bytes
        auto* out =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(to) + std::ptrdiff_t(row) * toPitch);
        for (int i = 0; i < area.w; ++i, in += 4)
            out[i] =
                std::uint32_t(in[3]) << 24 | std::uint32_t(in[0]) << 16 | std::uint32_t(in[1]) << 8 | in[2];
    }
    if (locked)
        SDL_UnlockTexture(texture.uploaded_);
    else
        SDL_UpdateTexture(texture.uploaded_, &area, writeRows_.data(), area.w * 4);
}

} // namespace engine
