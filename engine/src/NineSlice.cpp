// Nine-slice drawing: nine quads whose corners keep the picture's pixels one to one.
#include "engine/NineSlice.h"

#include "engine/Log.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include <algorithm>
#include <cstdio>

namespace engine {

namespace {

// A centre rectangle that fits inside the picture; an empty one means the middle third.
Rect fitCentre(Rect centre, Size picture) {
    if (centre.size.width <= 0 && centre.size.height <= 0 && centre.origin.x == 0 && centre.origin.y == 0)
        return Rect(picture.width / 3, picture.height / 3, picture.width / 3, picture.height / 3);
    float x = std::clamp(centre.origin.x, 0.f, picture.width);
    float y = std::clamp(centre.origin.y, 0.f, picture.height);
    float w = std::clamp(centre.size.width, 0.f, picture.width - x);
    float h = std::clamp(centre.size.height, 0.f, picture.height - y);
    return Rect(x, y, w, h);
}

} // namespace

std::shared_ptr<NineSlice> NineSlice::create(const std::string& path, Rect source, Rect centre) {
    TexturePtr t = TextureCache::instance().addImage(path);
    if (!t) {
        logWarning("nine-slice: cannot load %s", path.c_str());
        return nullptr;
    }
    return createWithPicture(Picture::fromTexture(std::move(t), source), centre);
}

std::shared_ptr<NineSlice> NineSlice::createWithSpriteFrameName(const std::string& frameName, Rect centre) {
    std::string name = !frameName.empty() && frameName[0] == '#' ? frameName.substr(1) : frameName;
    auto frame = SpriteFrameCache::instance().getSpriteFrameByName(name);
    if (!frame) {
        logWarning("nine-slice: no sprite frame named %s", name.c_str());
        return nullptr;
    }
    return createWithPicture(Picture::fromFrame(frame), centre);
}

std::shared_ptr<NineSlice> NineSlice::createWithPicture(const Picture& picture, Rect centre) {
    auto n = std::make_shared<NineSlice>();
    n->centre_ = centre;
    n->setPicture(picture);
    return n;
}

NineSlice::NineSlice() {
    setAnchorPoint({0.5f, 0.5f});
}

void NineSlice::setPicture(const Picture& picture) {
    picture_ = picture;
    setContentSize(picture_.size());
}

void NineSlice::setCapInsets(Rect centre) {
    centre_ = centre;
}

void NineSlice::draw(Renderer& r, const VisitState& self) {
    drawSliced(r, self, picture_, centre_, getContentSize(), blend_);
}

void NineSlice::drawSliced(Renderer& r, const VisitState& state, const Picture& picture, Rect centre,
                           Size size, BlendMode blend) {
    if (picture.empty() || size.width <= 0 || size.height <= 0) return;
    const Size pic = picture.size();
    const Rect c = fitCentre(centre, pic);
    // Source columns and rows (upright picture pixels, top first).
    const float sx[4] = {0, c.minX(), c.maxX(), pic.width};
    const float sy[4] = {0, c.minY(), c.maxY(), pic.height};
    // Destination: the caps keep their size; when the box is smaller than both caps, they shrink in
    // proportion so that nothing overlaps.
    float left = sx[1], right = pic.width - sx[2], top = sy[1], bottom = pic.height - sy[2];
    if (left + right > size.width && left + right > 0) {
        float k = size.width / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > size.height && top + bottom > 0) {
        float k = size.height / (top + bottom);
        top *= k;
        bottom *= k;
    }
    const float dx[4] = {0, left, size.width - right, size.width};
    // Node space is y up: the picture's top row lands at the box's top.
    const float dy[4] = {size.height, size.height - top, bottom, 0};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Rect part(sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]);
            if (part.size.width <= 0 || part.size.height <= 0) continue;
            if (dx[col + 1] <= dx[col] || dy[row] <= dy[row + 1]) continue;
            picture.drawPart(r, state, part, dx[col], dy[row + 1], dx[col + 1], dy[row], blend);
        }
    }
}

} // namespace engine
