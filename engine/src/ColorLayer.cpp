/*
 * Fills a node's content rectangle with one flat, blended quad. The factories set the colour and
 * optionally the size, and draw() combines that size with the world transform, colour and opacity
 * passed in for the visit.
 */
#include "engine/ColorLayer.h"

#include "engine/Renderer.h"
#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<ColorLayer> ColorLayer::create(Color4B color) {
    return std::make_shared<ColorLayer>(color);
}

std::shared_ptr<ColorLayer> ColorLayer::create(Color4B color, float width, float height) {
    auto l = std::make_shared<ColorLayer>(color);
    l->setContentSize({width, height});
    return l;
}

ColorLayer::ColorLayer(Color4B color) {
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    setCascadeColorEnabled(false);
    setCascadeOpacityEnabled(false);
}

void ColorLayer::draw(Renderer& r, const VisitState& self) {
    Size s = getContentSize();
    if (s.width <= 0 || s.height <= 0) return;
    Vec2 c[4] = {{0, 0}, {s.width, 0}, {s.width, s.height}, {0, s.height}};
    for (auto& p : c)
        p = self.world.apply(p);
    // Clamped before scaling so the cast can't wrap; an opacity of 0.5 gives 127.5, rounded to
    // 128.
    auto a = static_cast<std::uint8_t>(std::lround(std::clamp(self.opacity, 0.f, 1.f) * 255));
    r.drawColorQuad(c, {self.color.r, self.color.g, self.color.b, a}, blend_);
}

} // namespace engine
