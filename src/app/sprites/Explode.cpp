// The explosion every enemy, boss and turret ends with.
#include "app/sprites/Enemy.h"
#include "app/sprites/SceneOf.h"

#include "display.h"
#include "engine/Actions.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"

#include <string>
#include <vector>

namespace {

const std::string FIRST_FRAME = "burn1.png", ANIMATION = "burn";

// Explosions without a callback that ended, kept on their scene (so they go with it) for the next one of
// the same scale and delay: the sprite and its run of actions, which start again from the beginning. An
// enemy going then allocates nothing for its explosion.
class SpareExplosions : public engine::Node {
  public:
    static inline const std::string NAME = "spareExplosions";
    static constexpr std::size_t MOST = 32;
    struct Spare {
        engine::SpritePtr sprite;
        engine::ActionPtr run;
        engine::AnimationPtr animation; // what the run shows; another one in the cache is not reused
        float scale = 0, delay = 0;
    };
    std::vector<Spare> spares;

    static SpareExplosions& of(engine::Scene& scene) {
        if (auto* found = dynamic_cast<SpareExplosions*>(scene.getChildByName(NAME))) return *found;
        auto made = std::make_shared<SpareExplosions>();
        made->setName(NAME);
        made->setVisible(false);
        made->spares.reserve(MOST);
        scene.addChild(made);
        return *made;
    }
};

} // namespace

void Enemy::explode(const engine::Node& owner, float x, float y, float scale, float delay,
                    std::function<void()> callback) {
    // The scene of what blew up, not the running one: a battle that is fading out behind the next
    // screen still plays, and its explosions must go with it.
    engine::Scene* scene = sceneOf(owner);
    if (!scene) return;
    // The loading screen caches the animation; without it the first frame shows for an instant.
    engine::AnimationPtr burn = engine::AnimationCache::instance().getAnimation(ANIMATION);
    SpareExplosions* spares = callback ? nullptr : &SpareExplosions::of(*scene);
    if (spares) {
        engine::SpriteFramePtr first = engine::SpriteFrameCache::instance().getSpriteFrameByName(FIRST_FRAME);
        for (SpareExplosions::Spare& s : spares->spares) {
            // Free: off the scene, its run over, held by nothing else (a removed node waits for the
            // frame's end).
            if (s.scale != scale || s.delay != delay || s.animation != burn || !first ||
                s.sprite->getParent() || !s.run->isDone() || s.sprite.use_count() != 1)
                continue;
            s.sprite->setSpriteFrame(first);
            s.sprite->setPosition(x, y);
            s.sprite->setScale(0);
            // A new z counts as a new arrival among equals: drawn over the explosions still playing, as
            // a new sprite would be.
            s.sprite->setLocalZOrder(11);
            scene->addChild(s.sprite, 10);
            s.sprite->runAction(s.run);
            return;
        }
    }
    auto sprite = display::newSprite("#" + FIRST_FRAME);
    sprite->setName("explosion");
    sprite->setPosition(x, y);
    sprite->setScale(0);
    scene->addChild(sprite, 10);

    std::vector<engine::ActionPtr> steps;
    steps.push_back(engine::DelayTime(delay));
    steps.push_back(engine::CallFuncN([scale](engine::Node* n) { n->setScale(scale); }));
    if (burn) steps.push_back(engine::Animate(burn));
    if (callback) steps.push_back(engine::CallFunc(std::move(callback)));
    steps.push_back(engine::RemoveSelf());
    engine::ActionPtr run = engine::Sequence(std::move(steps));
    sprite->runAction(run);
    if (spares && spares->spares.size() < SpareExplosions::MOST)
        spares->spares.push_back({sprite, run, burn, scale, delay});
}
