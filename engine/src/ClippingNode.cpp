// Offscreen clipping: the software renderer has neither a stencil buffer nor blend modes that scale the
// destination's alpha, so the cut is made on the pixels read back from two target textures, over as small
// an area as the stencil and the children's pictures allow.
#include "engine/ClippingNode.h"

#include "engine/Log.h"
#include "engine/Renderer.h"
#include <SDL.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <cstdio>
#include <vector>

namespace engine {

namespace {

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

// Makes `layer` the target, clears `area` of it to transparent and reads that area back after `drawInto`
// ran. Draws stay under the outer clip (a clipped panel around this node) as well as inside `area`.
bool drawOffscreen(SDL_Renderer* r, SDL_Texture* layer, const SDL_Rect& area, std::vector<std::uint32_t>& out,
                   auto&& drawInto) {
    if (SDL_SetRenderTarget(r, layer) != 0) return false;
    SDL_RenderSetClipRect(r, &area);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderFillRect(r, nullptr);
    drawInto();
    out.resize(std::size_t(area.w) * std::size_t(area.h));
    return SDL_RenderReadPixels(r, &area, SDL_PIXELFORMAT_RGBA32, out.data(), area.w * 4) == 0;
}

// The pixels of `b` grown by one on each side (rasterising may round outward), within `limit`.
SDL_Rect grownWithin(const PixelBounds& b, const SDL_Rect& limit) {
    SDL_Rect out{0, 0, 0, 0};
    if (!b.any) return out;
    const SDL_Rect grown{b.x0 - 1, b.y0 - 1, b.x1 - b.x0 + 2, b.y1 - b.y0 + 2};
    if (!SDL_IntersectRect(&grown, &limit, &out)) out = {0, 0, 0, 0};
    return out;
}

void addBounds(PixelBounds& to, const PixelBounds& b) {
    if (b.any) to.add(float(b.x0), float(b.y0), float(b.x1), float(b.y1));
}

// The rectangle SDL fills for a measured colour quad: corner and size truncated, at least one pixel.
SDL_Rect filledRect(const DrawMeasure::Fill& f) {
    return {int(f.minX), int(f.minY), std::max(int(f.maxX - f.minX), 1), std::max(int(f.maxY - f.minY), 1)};
}

// Whether the fills can be blended without the layer: upright plain blends only.
bool plainFills(const std::vector<DrawMeasure::Fill>& fills) {
    return std::all_of(fills.begin(), fills.end(),
                       [](const auto& f) { return f.upright && f.blend == BlendMode::Normal; });
}

// What the offscreen layer holds over `cell`, which every fill covers wholly or not at all: the fills
// blended in turn onto transparency (as SDL fills an RGBA32 target), then (`straight`) turned back to
// straight colour as the cut does.
Color4B layerColour(const std::vector<DrawMeasure::Fill>& fills, const SDL_Rect& cell, bool straight = true) {
    unsigned r = 0, g = 0, b = 0, a = 0;
    for (const DrawMeasure::Fill& f : fills) {
        const SDL_Rect box = filledRect(f);
        if (!SDL_HasIntersection(&box, &cell)) continue;
        const unsigned fa = f.color.a, keep = 255 - fa;
        r = keep * r / 255 + f.color.r * fa / 255;
        g = keep * g / 255 + f.color.g * fa / 255;
        b = keep * b / 255 + f.color.b * fa / 255;
        a = keep * a / 255 + fa;
    }
    if (a == 0) return Color4B{0, 0, 0, 0};
    if (a < 255 && straight) {
        r = std::min(255u, (r * 255 + a / 2) / a);
        g = std::min(255u, (g * 255 + a / 2) / a);
        b = std::min(255u, (b * 255 + a / 2) / a);
    }
    return Color4B{std::uint8_t(r), std::uint8_t(g), std::uint8_t(b), std::uint8_t(a)};
}

// Blends over `part` what the layer would hold there, cell by cell of the grid the fills' edges make.
bool blendFillsAsLayer(Renderer& r, const std::vector<DrawMeasure::Fill>& fills, const SDL_Rect& part) {
    std::vector<int> xs{part.x, part.x + part.w}, ys{part.y, part.y + part.h};
    for (const DrawMeasure::Fill& f : fills) {
        const SDL_Rect box = filledRect(f);
        for (int x : {box.x, box.x + box.w})
            if (x > part.x && x < part.x + part.w) xs.push_back(x);
        for (int y : {box.y, box.y + box.h})
            if (y > part.y && y < part.y + part.h) ys.push_back(y);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    for (std::size_t j = 0; j + 1 < ys.size(); ++j)
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            const SDL_Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            if (!r.blendColourCopy(cell, layerColour(fills, cell))) return false;
        }
    return true;
}

// The fills' colour over each cell of the grid their edges make within `area`, as the layer holds it
// (before the cut turns it back to straight colour), copied onto the current target.
void fillCellsAsLayer(SDL_Renderer* r, const std::vector<DrawMeasure::Fill>& fills, const SDL_Rect& area) {
    std::vector<int> xs{area.x, area.x + area.w}, ys{area.y, area.y + area.h};
    for (const DrawMeasure::Fill& f : fills) {
        const SDL_Rect box = filledRect(f);
        for (int x : {box.x, box.x + box.w})
            if (x > area.x && x < area.x + area.w) xs.push_back(x);
        for (int y : {box.y, box.y + box.h})
            if (y > area.y && y < area.y + area.h) ys.push_back(y);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    for (std::size_t j = 0; j + 1 < ys.size(); ++j)
        for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
            const SDL_Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            const Color4B c = layerColour(fills, cell, false);
            if (c.a == 0) continue; // cleared already
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(r, &cell);
        }
}

// What the cut turns a layer's premultiplied channel v of alpha a into: v × 255 / a rounded, at most 255.
const std::array<std::array<std::uint8_t, 256>, 256>& straightColours() {
    static const auto table = [] {
        std::array<std::array<std::uint8_t, 256>, 256> t{};
        for (int a = 1; a < 256; ++a)
            for (int v = 0; v < 256; ++v)
                t[std::size_t(a)][std::size_t(v)] = std::uint8_t(std::min(255, (v * 255 + a / 2) / a));
        return t;
    }();
    return table;
}

// Draws onto the renderer's own layer and reads `area` of it back into `out`; false when something
// there could only be drawn through SDL.
bool drawnOnLayer(Renderer& r, const SDL_Rect& area, auto&& drawInto, std::vector<std::uint32_t>& out) {
    SDL_Surface* layer = r.layerSurface(0);
    if (!layer || !r.beginLayer(layer)) return false;
    SDL_FillRect(layer, &area, 0);
    SDL_RenderSetClipRect(r.sdlRenderer(), &area);
    drawInto();
    if (!r.endLayer()) return false;
    out.resize(std::size_t(area.w) * std::size_t(area.h));
    for (int y = 0; y < area.h; ++y)
        std::memcpy(out.data() + std::size_t(y) * std::size_t(area.w),
                    static_cast<const std::uint8_t*>(layer->pixels) + std::ptrdiff_t(area.y + y) * layer->pitch +
                        std::ptrdiff_t(area.x) * 4,
                    std::size_t(area.w) * 4);
    return true;
}

// Nesting depth of clipping nodes being drawn: each level uses its own scratch layers.
int depth = 0;

} // namespace

std::shared_ptr<ClippingNode> ClippingNode::create(NodePtr stencil) {
    auto n = std::make_shared<ClippingNode>();
    n->setStencil(std::move(stencil));
    return n;
}

ClippingNode::ClippingNode() = default;

void ClippingNode::drawAroundOrInside(Renderer& r, const VisitState& parent, const PixelBounds& stencil,
                                      const SDL_Rect& drawable) {
    SDL_Renderer* sdl = r.sdlRenderer();
    SDL_Rect hole{0, 0, 0, 0};
    if (stencil.any) {
        const SDL_Rect box{stencil.x0, stencil.y0, stencil.x1 - stencil.x0, stencil.y1 - stencil.y0};
        if (!SDL_IntersectRect(&box, &drawable, &hole)) hole = {0, 0, 0, 0};
    }
    const bool none = hole.w <= 0 || hole.h <= 0;
    if (!inverted_) {
        if (none) return;
        SDL_RenderSetClipRect(sdl, &hole);
        Node::visit(r, parent);
        r.flush();
        return;
    }
    const SDL_Rect around[4] = {
        {drawable.x, drawable.y, drawable.w, none ? drawable.h : hole.y - drawable.y},
        {drawable.x, hole.y + hole.h, drawable.w, none ? 0 : drawable.y + drawable.h - hole.y - hole.h},
        {drawable.x, hole.y, hole.x - drawable.x, none ? 0 : hole.h},
        {hole.x + hole.w, hole.y, drawable.x + drawable.w - hole.x - hole.w, none ? 0 : hole.h}};
    for (const SDL_Rect& part : around) {
        if (part.w <= 0 || part.h <= 0) continue;
        SDL_RenderSetClipRect(sdl, &part);
        Node::visit(r, parent);
        r.flush();
    }
}

void ClippingNode::visit(Renderer& r, const VisitState& parent) {
    if (!isVisible()) return;
    if (!stencil_) {
        Node::visit(r, parent);
        return;
    }
    if (r.onLayer()) {
        // In a stencil drawn on the renderer's own layer: that stencil is drawn through SDL instead.
        r.missLayer();
        return;
    }
    if (DrawMeasure* outer = r.measuring()) {
        // Measured for an outer clipping node: what this one draws arrives as one picture.
        DrawMeasure all;
        r.setMeasuring(&all);
        Node::visit(r, parent);
        r.setMeasuring(outer);
        addBounds(outer->pictures, all.pictures);
        addBounds(outer->pictures, all.fills);
        return;
    }
    SDL_Renderer* sdl = r.sdlRenderer();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl, &w, &h);
    SavedTarget saved(sdl);
    SDL_Rect drawable{0, 0, w, h};
    if (saved.clipped && !SDL_IntersectRect(&saved.clip, &drawable, &drawable)) return;
    VisitState self;
    self.world = parent.world * nodeToParentTransform();
    self.opacity = 1;
    self.color = {255, 255, 255};

    // The cut is made offscreen only where it can matter: around the stencil and the children's pictures
    // (never cutting through a picture, whose scaled copy would then sample other pixels). Elsewhere only
    // the children's colour fills reach: a plain node shows nothing there, an inverted one the fills.
    SDL_Rect area = drawable;
    DrawMeasure drawn;
    if (!r.referenceDrawing()) {
        DrawMeasure cover;
        r.setMeasuring(&drawn);
        Node::visit(r, parent);
        r.setMeasuring(&cover);
        stencil_->visit(r, self);
        r.setMeasuring(nullptr);
        PixelBounds cut;
        addBounds(cut, cover.pictures);
        addBounds(cut, cover.fills);
        if (!r.drawsInMemory()) {
            // A graphics card's frame is not read back (that would stall it): the stencil is taken for
            // the rectangle around it, and the children are drawn clipped to it or around it.
            drawAroundOrInside(r, parent, cut, drawable);
            saved.restore();
            return;
        }
        addBounds(cut, drawn.pictures);
        area = grownWithin(cut, drawable);
        if (inverted_) {
            // The fills outside are blended as the layer's copy would blend them, to the same pixels.
            // (Inside an outer clipping node's layer there is no such shortcut: the whole cut is made.)
            const bool asLayer = !saved.target && plainFills(drawn.fillList);
            if (!asLayer) {
                area = drawable;
            } else {
                // Above, below, left and right of the area.
                const bool none = area.w <= 0 || area.h <= 0;
                const SDL_Rect around[4] = {
                    {drawable.x, drawable.y, drawable.w, none ? drawable.h : area.y - drawable.y},
                    {drawable.x, area.y + area.h, drawable.w,
                     none ? 0 : drawable.y + drawable.h - area.y - area.h},
                    {drawable.x, area.y, area.x - drawable.x, none ? 0 : area.h},
                    {area.x + area.w, area.y, drawable.x + drawable.w - area.x - area.w, none ? 0 : area.h}};
                for (const SDL_Rect& part : around) {
                    if (part.w <= 0 || part.h <= 0) continue;
                    if (asLayer && blendFillsAsLayer(r, drawn.fillList, part)) continue;
                    SDL_RenderSetClipRect(sdl, &part);
                    Node::visit(r, parent);
                    r.flush();
                }
                saved.restore();
            }
        }
        if (area.w <= 0 || area.h <= 0) return;
    }

    const int slot = depth * 3;
    SDL_Texture* content = r.scratchLayer(slot, SDL_TEXTUREACCESS_TARGET);
    SDL_Texture* mask = r.scratchLayer(slot + 1, SDL_TEXTUREACCESS_TARGET);
    SDL_Texture* result = r.scratchLayer(slot + 2, SDL_TEXTUREACCESS_STREAMING);
    if (!content || !mask || !result) {
        static bool told = false;
        if (!told) logWarning("clipping: no offscreen layers (%s); drawing unclipped", SDL_GetError());
        told = true;
        Node::visit(r, parent);
        return;
    }

    ++depth;
    std::vector<std::uint32_t>& pixels = pixels_;
    std::vector<std::uint32_t>& cover = cover_;
    // Fills drawn before every picture give each cell of the grid their edges make one colour: the layer
    // starts as those colours, copied, and only the pictures are blended over them (SDL's fill of a
    // target is many times slower).
    const bool prefilled =
        !r.referenceDrawing() && !drawn.fillList.empty() && plainFills(drawn.fillList) &&
        std::all_of(drawn.fillList.begin(), drawn.fillList.end(), [](const auto& f) { return f.picturesBefore == 0; });
    bool ok = drawOffscreen(sdl, content, area, pixels, [&] {
        if (prefilled) {
            fillCellsAsLayer(sdl, drawn.fillList, area);
            r.setDroppingFills(true);
        }
        Node::visit(r, parent);
        r.flush();
        r.setDroppingFills(false);
    });
    // Only whether the stencil covers matters: at the lowest threshold any pixel it draws covers, which the
    // renderer's own layer tells as SDL's target would.
    const bool maskOnLayer = ok && alphaThreshold_ >= 1 && !saved.target && depth == 1 &&
                             drawnOnLayer(r, area, [&] { stencil_->visit(r, self); }, cover);
    ok = ok && (maskOnLayer || drawOffscreen(sdl, mask, area, cover, [&] {
                    stencil_->visit(r, self);
                    r.flush();
                }));
    --depth;
    saved.restore();
    if (!ok) return;

    // Children were blended onto transparency, so their colours are premultiplied by their alpha; the
    // result is blended normally, so it must carry straight colours again.
    const int threshold = alphaThreshold_ >= 1 ? 0 : std::clamp(int(alphaThreshold_ * 255), 0, 254);
    const auto& straight = straightColours();
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        auto* p = reinterpret_cast<std::uint8_t*>(&pixels[i]);
        const auto* m = reinterpret_cast<const std::uint8_t*>(&cover[i]);
        bool covered = m[3] > threshold;
        if (covered == inverted_ || p[3] == 0) {
            pixels[i] = 0;
            continue;
        }
        if (p[3] < 255) {
            const std::uint8_t* row = straight[p[3]].data();
            for (int k = 0; k < 3; ++k)
                p[k] = row[p[k]];
        }
    }
    if (r.blendPictureCopy(area, pixels.data())) return;
    SDL_UpdateTexture(result, &area, pixels.data(), area.w * 4);
    SDL_RenderCopy(sdl, result, &area, &area);
}

} // namespace engine
