/*
 * Builds scenes, layers, nodes and sprites through the engine's factories and keeps the screen
 * centre in step with the visible size. Sprite frames come from the engine's shared cache, so a
 * sheet has to be added before its frames can be named. Failed lookups are reported through
 * echoError, and newSprite then falls back to an empty sprite.
 */
#include "display.h"

#include <algorithm>

#include "engine/ColorLayer.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include <cstdio>

namespace display {

float cx = 320, cy = 480;

void setVisibleSize(float w, float h) {
    engine::setVisibleSize({w, h});
    // width and height refer to the engine's size and follow it by themselves; the centre is a
    // copy, so it must be recomputed here.
    cx = w / 2;
    cy = h / 2;
}

engine::ScenePtr newScene() {
    return engine::Scene::create();
}
engine::LayerPtr newLayer() {
    return engine::Layer::create();
}
engine::NodePtr newNode() {
    return engine::Node::create();
}

std::shared_ptr<engine::ColorLayer> newColorLayer(engine::Color4B color, std::optional<float> w,
                                                  std::optional<float> h) {
    return engine::ColorLayer::create(color, w.value_or(width), h.value_or(height));
}

std::shared_ptr<engine::SpriteFrame> newSpriteFrame(const std::string& frameName) {
    auto frame = engine::SpriteFrameCache::instance().getSpriteFrameByName(frameName);
    if (!frame) echoError("display.newSpriteFrame() - invalid frameName " + frameName);
    return frame;
}

std::shared_ptr<engine::Sprite> newSprite(const SpriteSource& source, std::optional<float> x,
                                          std::optional<float> y) {
    std::shared_ptr<engine::Sprite> sprite;
    std::string sourceText;
    if (std::holds_alternative<std::monostate>(source)) {
        sprite = engine::Sprite::create();
    } else if (auto* text = std::get_if<std::string>(&source)) {
        sourceText = *text;
        if (!text->empty() && (*text)[0] == '#') {
            // "#ship.png" looks up "ship.png" in the cache. A missing frame leaves sprite null, so
            // two lines are printed: newSpriteFrame's, then the failure below.
            if (auto frame = newSpriteFrame(text->substr(1)))
                sprite = engine::Sprite::createWithSpriteFrame(frame);
        } else {
            sprite = engine::Sprite::create(*text);
        }
    } else if (auto* frame = std::get_if<std::shared_ptr<engine::SpriteFrame>>(&source)) {
        sprite = *frame ? engine::Sprite::createWithSpriteFrame(*frame) : nullptr;
        sourceText = "(frame)";
    } else {
        echoError("display.newSprite() - invalid filename value type");
        sprite = engine::Sprite::create();
    }
    if (sprite) {
        // One coordinate alone is ignored.
        if (x && y) sprite->setPosition(*x, *y);
        return sprite;
    }
    echoError("display.newSprite() - create sprite failure, filename " + sourceText);
    return engine::Sprite::create();
}

void addSpriteFramesWithFile(const std::string& plist, const std::string& image) {
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(plist, image);
}

void removeSpriteFramesWithFile(const std::string& plist) {
    engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(plist);
}

} // namespace display

void echoError(const std::string& line) {
    // The text goes in as an argument, so a % in a file name is not read as a format.
    engine::logError("%s", line.c_str());
}

namespace display {

float coverScale(engine::Size picture) {
    if (picture.width <= 0 || picture.height <= 0) return 1;
    // A 640x960 picture on a 640x1200 screen gives max(1, 1, 1.25) = 1.25.
    return std::max({1.0f, width / picture.width, height / picture.height});
}

} // namespace display
