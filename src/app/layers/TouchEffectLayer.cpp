#include "app/layers/TouchEffectLayer.h"

#include "display.h"
#include "engine/Actions.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Events.h"

namespace TouchEffectLayer {

engine::LayerPtr create() {
    auto layer = display::newLayer();
    layer->setName("TouchEffectLayer");

    auto animation = engine::Animation::create({}, 1.0f / 7);
    for (int i = 1; i <= 7; ++i)
        animation->addSpriteFrameWithName("TE_000" + std::to_string(i) + ".png");
    animation->setRestoreOriginalFrame(true);
    engine::AnimationCache::instance().addAnimation(animation, ANIMATION_NAME);

    auto spark = display::newSprite(std::string("#TE_0001.png"));
    spark->setVisible(false);
    layer->addChild(spark);
    // The listener lives in the dispatcher: it holds the spark weakly, in case the spark goes first.
    std::weak_ptr<engine::Sprite> sparkRef = spark;

    auto playing = std::make_shared<bool>(false);
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [sparkRef, playing](const engine::Touch& touch) {
        auto spark = sparkRef.lock();
        if (!spark) return false;
        spark->setPosition(touch.getLocation());
        if (*playing) return false; // a spark under way just follows the finger
        auto anim = engine::AnimationCache::instance().getAnimation(ANIMATION_NAME);
        if (!anim) return false;
        *playing = true;
        spark->setVisible(true);
        spark->runAction(engine::Sequence({engine::Animate(anim), engine::CallFunc([sparkRef, playing] {
                                               *playing = false;
                                               if (auto s = sparkRef.lock()) s->setVisible(false);
                                           })}));
        // Never claim: the screens below get the touch as usual.
        return false;
    };
    engine::eventDispatcher().addEventListenerWithSceneGraphPriority(listener, layer.get());
    return layer;
}

} // namespace TouchEffectLayer
