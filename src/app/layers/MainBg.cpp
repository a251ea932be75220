#include "app/layers/MainBg.h"

#include "app/tables/dataLevel.h"
#include "display.h"
#include "engine/Services.h"
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace MainBg {

namespace {

constexpr float FRONT_SPAN_1 = 9120; // scene 1's front sprites follow each other at this distance
constexpr float SPAN_3 = 2280;       // scenes 3 to 5 alternate two sprites over this distance
constexpr int SCENE_SETS = 7;

float randomX() {
    return display::width * float(engine::services().random.real());
}

std::shared_ptr<engine::Sprite> frameSprite(const std::string& frame, engine::Vec2 anchor, float x, float y) {
    auto s = display::newSprite("#" + frame);
    s->setAnchorPoint(anchor);
    s->setPosition(x, y);
    s->setScale(2);
    return s;
}

// A sprite that has scrolled below `limit` comes back to `top`; otherwise it moves down by `speed`.
void scroll(engine::Node& n, float speed, float limit, float top, bool newX) {
    if (n.getPositionY() < limit) {
        n.setPosition(newX ? randomX() : n.getPositionX(), top);
    } else {
        n.setPositionY(n.getPositionY() - speed);
    }
}

// Copies of a full-height layer that follow each other: the two the 1140-high battle is laid out for, and
// one more for each further 1140 of a taller window, so that no band shows above the last one.
int tileCopies() {
    return std::max(2, int(std::ceil(display::height / TILE_HEIGHT)) + 1);
}

} // namespace

engine::LayerPtr create(int levelId) {
    auto level = dataLevel::getLevel(levelId);
    const int sceneID = level ? level->sceneID : 1;
    const float slow = sceneID == SLOW_SCENE ? 0.25f : 1.f;
    const float back = BACK_SPEED * slow, middle = MIDDLE_SPEED * slow, front = FRONT_SPEED * slow;
    const std::string set = std::to_string(sceneID);

    for (int n = 1; n <= SCENE_SETS; ++n)
        display::removeSpriteFramesWithFile("res/scenes/fg" + std::to_string(n) + ".plist");
    display::addSpriteFramesWithFile("res/scenes/fg" + set + ".plist", "res/scenes/fg" + set + ".png");

    auto layer = display::newLayer();
    layer->setName("MainBg");
    auto backLayer = display::newNode(), middleLayer = display::newNode(), frontLayer = display::newNode();
    layer->addChild(backLayer, -3, TAG_BACK);
    layer->addChild(middleLayer, -2, TAG_MIDDLE);
    layer->addChild(frontLayer, -1, TAG_FRONT);

    const engine::Vec2 bottomCentre{0.5f, 0}, bottomLeft{0, 0};
    const int copies = tileCopies();
    // Where a copy that scrolled off the bottom comes back: on top of the others.
    const float wrapTop = float(copies - 1) * TILE_HEIGHT;
    for (int i = 0; i < copies; ++i) {
        auto tile = display::newSprite("res/scenes/bg" + set + ".jpg");
        const engine::Size size = tile->getContentSize();
        if (size.width > 0 && size.height > 0) tile->setScale(640 / size.width, TILE_HEIGHT / size.height);
        tile->setAnchorPoint(bottomCentre);
        tile->setPosition(display::width / 2, float(i) * TILE_HEIGHT);
        backLayer->addChild(tile);
    }
    switch (sceneID) {
    case 1:
        middleLayer->addChild(frameSprite("mg_1.png", bottomLeft, 0, 0));
        for (int i = 0; i < 4; ++i) {
            const int k = engine::services().random.range(1, 4);
            frontLayer->addChild(frameSprite("fg_" + std::to_string(k) + ".png", bottomCentre, randomX(),
                                             float(i) * FRONT_SPAN_1));
        }
        break;
    case 3:
    case 4:
    case 5:
        for (int n = 1; n <= 2; ++n)
            middleLayer->addChild(frameSprite("mg_" + std::to_string(n) + ".png", bottomCentre, randomX(),
                                              float(n - 1) * SPAN_3));
        if (sceneID == 3)
            for (int n = 1; n <= 2; ++n)
                frontLayer->addChild(frameSprite("fg_" + std::to_string(n) + ".png", bottomCentre, randomX(),
                                                 float(n - 1) * SPAN_3));
        break;
    default: // 2, 6 and 7
        for (int i = 0; i < copies; ++i) {
            middleLayer->addChild(
                frameSprite("mg_1.png", bottomCentre, display::width / 2, float(i) * TILE_HEIGHT));
            frontLayer->addChild(
                frameSprite("fg_1.png", bottomCentre, display::width / 2, float(i) * TILE_HEIGHT));
        }
        break;
    }

    engine::Node* backs = backLayer.get();
    engine::Node* middles = middleLayer.get();
    engine::Node* fronts = frontLayer.get();
    // Coming back 2 × speed lower than the other tile's top makes up for the move that tile makes in the
    // same frame (it is updated after this one, or was before and moved once more), so the two always
    // meet edge to edge.
    layer->scheduleUpdate([=](float) {
        for (auto& tile : backs->getChildren())
            scroll(*tile, back, -TILE_HEIGHT, wrapTop - 2 * back, false);
        switch (sceneID) {
        case 1:
            for (auto& m : middles->getChildren())
                m->setPositionY(m->getPositionY() - back);
            for (auto& f : fronts->getChildren())
                scroll(*f, front, -FRONT_SPAN_1, 3 * FRONT_SPAN_1 - 2 * front, true);
            break;
        case 3:
        case 4:
        case 5:
            for (auto& m : middles->getChildren())
                scroll(*m, middle, -SPAN_3, SPAN_3 - 2 * middle, true);
            for (auto& f : fronts->getChildren())
                scroll(*f, front, -SPAN_3, 2 * SPAN_3 - 2 * front, true);
            break;
        default:
            for (auto& m : middles->getChildren())
                scroll(*m, middle, -TILE_HEIGHT, wrapTop - 2 * middle, false);
            for (auto& f : fronts->getChildren())
                scroll(*f, front, -TILE_HEIGHT, wrapTop - 2 * front, false);
            break;
        }
    });
    return layer;
}

} // namespace MainBg
