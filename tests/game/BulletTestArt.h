// Small solid-colour frames under the names the bullet tests fire, registered in the frame cache, so the
// bullet code can be tested without the generated atlases.
#pragma once
#include "app/sprites/Bullet.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture.h"
#include <SDL.h>
#include <string>

namespace bullet_test {

inline engine::SpriteFramePtr solidFrame(int w, int h, engine::Color4B c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    auto texture = engine::Texture::createFromSurface(s);
    return engine::SpriteFrame::create(texture, engine::Rect(0, 0, float(w), float(h)), false, {},
                                       {float(w), float(h)});
}

// "test_still.png" (8 × 32, red), "test_anim_1..3.png" (16 × 16) and the hit spark "hit1..5.png".
// Returns nothing; look the frames up by name in the cache.
inline void registerTestFrames() {
    auto& cache = engine::SpriteFrameCache::instance();
    cache.addSpriteFrame(solidFrame(8, 32, {255, 0, 0, 255}), "test_still.png");
    for (int i = 1; i <= 3; ++i)
        cache.addSpriteFrame(solidFrame(16, 16, {0, std::uint8_t(80 * i), 0, 255}),
                             "test_anim_" + std::to_string(i) + ".png");
    for (int i = 1; i <= 5; ++i)
        cache.addSpriteFrame(solidFrame(12, 12, {255, 255, std::uint8_t(40 * i), 255}),
                             "hit" + std::to_string(i) + ".png");
    BulletLayer::refreshLooks();
}

inline const engine::SpriteFrame* frameNamed(const std::string& name) {
    return engine::SpriteFrameCache::instance().getSpriteFrameByName(name).get();
}

} // namespace bullet_test
