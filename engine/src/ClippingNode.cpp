// Offscreen clipping: the software renderer has neither a stencil buffer nor blend modes that scale the
// destination's alpha, so the cut is made on the pixels read back from two target textures.
#include "engine/ClippingNode.h"

#include "engine/Log.h"
#include "engine/Renderer.h"
#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace engine {

namespace {

struct TextureDeleter {
    void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};
using TexturePtrSdl = std::unique_ptr<SDL_Texture, TextureDeleter>;

// The current target and its clip rectangle, restored when the offscreen work is done.
struct SavedTarget {
    SDL_Renderer* r;
    SDL_Texture* target;
    bool clipped;
    SDL_Rect clip{};
    explicit SavedTarget(SDL_Renderer* renderer)
        : r(renderer), target(SDL_GetRenderTarget(renderer)), clipped(SDL_RenderIsClipEnabled(renderer)) {
        if (clipped) SDL_RenderGetClipRect(r, &clip);
    }
    void restore() const {
        SDL_SetRenderTarget(r, target);
        SDL_RenderSetClipRect(r, clipped ? &clip : nullptr);
    }
};

TexturePtrSdl makeLayer(SDL_Renderer* r, int w, int h, int access) {
    TexturePtrSdl t(SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, access, w, h));
    if (t) SDL_SetTextureBlendMode(t.get(), SDL_BLENDMODE_BLEND);
    return t;
}

// Makes `layer` the target, clears it to transparent and reads it back after `drawInto` ran.
bool drawOffscreen(SDL_Renderer* r, SDL_Texture* layer, int w, int h, std::vector<std::uint32_t>& out,
                   const SavedTarget& saved, auto&& drawInto) {
    if (SDL_SetRenderTarget(r, layer) != 0) return false;
    // Keep the clip the outer draw was under (a clipped panel around this node).
    SDL_RenderSetClipRect(r, saved.clipped ? &saved.clip : nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderFillRect(r, nullptr);
    drawInto();
    out.resize(std::size_t(w) * std::size_t(h));
    return SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, out.data(), w * 4) == 0;
}

} // namespace

std::shared_ptr<ClippingNode> ClippingNode::create(NodePtr stencil) {
    auto n = std::make_shared<ClippingNode>();
    n->setStencil(std::move(stencil));
    return n;
}

ClippingNode::ClippingNode() = default;

void ClippingNode::visit(Renderer& r, const VisitState& parent) {
    if (!isVisible()) return;
    if (!stencil_) {
        Node::visit(r, parent);
        return;
    }
    SDL_Renderer* sdl = r.sdlRenderer();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl, &w, &h);
    SavedTarget saved(sdl);
    TexturePtrSdl content = makeLayer(sdl, w, h, SDL_TEXTUREACCESS_TARGET);
    TexturePtrSdl mask = makeLayer(sdl, w, h, SDL_TEXTUREACCESS_TARGET);
    TexturePtrSdl result = makeLayer(sdl, w, h, SDL_TEXTUREACCESS_STREAMING);
    if (!content || !mask || !result) {
        static bool told = false;
        if (!told) logWarning("clipping: no offscreen layers (%s); drawing unclipped", SDL_GetError());
        told = true;
        Node::visit(r, parent);
        return;
    }

    std::vector<std::uint32_t> pixels, cover;
    bool ok = drawOffscreen(sdl, content.get(), w, h, pixels, saved, [&] {
        Node::visit(r, parent);
        r.flush();
    });
    VisitState self;
    self.world = parent.world * nodeToParentTransform();
    self.opacity = 1;
    self.color = {255, 255, 255};
    ok = ok && drawOffscreen(sdl, mask.get(), w, h, cover, saved, [&] {
             stencil_->visit(r, self);
             r.flush();
         });
    saved.restore();
    if (!ok) return;

    // Children were blended onto transparency, so their colours are premultiplied by their alpha; the
    // result is blended normally, so it must carry straight colours again.
    const int threshold = alphaThreshold_ >= 1 ? 0 : std::clamp(int(alphaThreshold_ * 255), 0, 254);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        auto* p = reinterpret_cast<std::uint8_t*>(&pixels[i]);
        const auto* m = reinterpret_cast<const std::uint8_t*>(&cover[i]);
        bool covered = m[3] > threshold;
        if (covered == inverted_ || p[3] == 0) {
            pixels[i] = 0;
            continue;
        }
        if (p[3] < 255) {
            for (int k = 0; k < 3; ++k)
                p[k] = std::uint8_t(std::min(255, (p[k] * 255 + p[3] / 2) / p[3]));
        }
    }
    SDL_UpdateTexture(result.get(), nullptr, pixels.data(), w * 4);
    SDL_RenderCopy(sdl, result.get(), nullptr, nullptr);
}

} // namespace engine
