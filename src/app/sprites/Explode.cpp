// The explosion every enemy, boss and turret ends with.
#include "app/sprites/Enemy.h"
#include "app/sprites/SceneOf.h"

#include "display.h"
#include "engine/Actions.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/Scene.h"

void Enemy::explode(const engine::Node& owner, float x, float y, float scale, float delay,
                    std::function<void()> callback) {
    // The scene of what blew up, not the running one: a battle that is fading out behind the next
    // screen still plays, and its explosions must go with it.
    engine::Scene* scene = sceneOf(owner);
    if (!scene) return;
    auto sprite = display::newSprite("#burn1.png");
    sprite->setName("explosion");
    sprite->setPosition(x, y);
    sprite->setScale(0);
    scene->addChild(sprite, 10);

    std::vector<engine::ActionPtr> steps;
    steps.push_back(engine::DelayTime(delay));
    steps.push_back(engine::CallFuncN([scale](engine::Node* n) { n->setScale(scale); }));
    // The loading screen caches the animation; without it the first frame shows for an instant.
    if (auto burn = engine::AnimationCache::instance().getAnimation("burn"))
        steps.push_back(engine::Animate(burn));
    if (callback) steps.push_back(engine::CallFunc(std::move(callback)));
    steps.push_back(engine::RemoveSelf());
    sprite->runAction(engine::Sequence(std::move(steps)));
}
