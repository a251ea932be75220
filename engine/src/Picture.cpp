// Pictures cut from textures and frames, drawn as stretched quads.
#include "engine/Picture.h"

#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

Color4B tintOf(const VisitState& state) {
    return {state.color.r, state.color.g, state.color.b,
            static_cast<std::uint8_t>(std::lround(std::clamp(state.opacity, 0.f, 1.f) * 255))};
}

Picture Picture::fromFrame(const SpriteFramePtr& frame) {
    if (!frame) return {};
    return {frame->getTexture(), frame->getRect(), frame->isRotated()};
}

Picture Picture::fromTexture(TexturePtr texture, Rect source) {
    if (!texture) return {};
    Rect r = source;
    if (r.size.width <= 0 || r.size.height <= 0)
        r = Rect(0, 0, float(texture->width()), float(texture->height()));
    return {std::move(texture), r, false};
}

Picture Picture::load(const std::string& nameOrPath) {
    if (nameOrPath.empty()) return {};
    if (nameOrPath[0] == '#') {
        auto frame = SpriteFrameCache::instance().getSpriteFrameByName(nameOrPath.substr(1));
        if (!frame) logWarning("picture: no sprite frame named %s", nameOrPath.substr(1).c_str());
        return fromFrame(frame);
    }
    // A loaded frame wins over a file of the same name, as frame names look like file names.
    if (auto frame = SpriteFrameCache::instance().getSpriteFrameByName(nameOrPath)) return fromFrame(frame);
    return fromTexture(TextureCache::instance().addImage(nameOrPath));
}

void Picture::drawPart(Renderer& r, const VisitState& state, Rect part, float x0, float y0, float x1,
                       float y1, BlendMode blend) const {
    if (empty() || part.size.width <= 0 || part.size.height <= 0 || x0 == x1 || y0 == y1) return;
    Color4B tint = tintOf(state);
    if (tint.a == 0) return;
    Rect src;
    if (rotated) {
        // Stored turned a quarter clockwise: upright (u, v) sits at (H - v, u) of the stored block, so an
        // upright part maps to the stored block's part at (H - v - h, u), which drawTexturedQuad reads
        // turned.
        float h = rect.size.height;
        src = Rect(rect.origin.x + h - part.origin.y - part.size.height, rect.origin.y + part.origin.x,
                   part.size.width, part.size.height);
    } else {
        src = Rect(rect.origin.x + part.origin.x, rect.origin.y + part.origin.y, part.size.width,
                   part.size.height);
    }
    Vec2 c[4] = {state.world.apply({x0, y0}), state.world.apply({x1, y0}), state.world.apply({x1, y1}),
                 state.world.apply({x0, y1})};
    r.drawTexturedQuad(*texture, src, rotated, c, tint, blend);
}

} // namespace engine
