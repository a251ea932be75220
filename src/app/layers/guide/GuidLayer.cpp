#include "app/layers/guide/GuidLayer.h"

#include "display.h"
#include "engine/Actions.h"
#include "engine/Events.h"

namespace {

constexpr engine::Rect HOLE_CENTRE{2, 2, 6, 6};
constexpr engine::Rect FRAME_CENTRE{40, 30, 10, 10};
// The frame stands this much wider and taller than the hole.
constexpr float FRAME_EXTRA_W = 44, FRAME_EXTRA_H = 42;
constexpr engine::Color4B SHADE{0, 0, 0, 110};

// A missing picture leaves a bare node, so the overlay still works (and still blocks) without its art.
engine::NodePtr sliced(const char* frame, engine::Rect centre) {
    if (auto n = engine::NineSlice::createWithSpriteFrameName(frame, centre)) return n;
    auto n = display::newNode();
    n->setAnchorPoint({0.5f, 0.5f});
    return n;
}

} // namespace

std::shared_ptr<GuidLayer> GuidLayer::create() {
    auto layer = std::make_shared<GuidLayer>();
    // Bound to the layer: it hears nothing while the overlay is hidden and goes with it.
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    GuidLayer* self = layer.get();
    listener->onTouchBegan = [self](const engine::Touch& touch) { return self->onTouchBegan(touch); };
    engine::eventDispatcher().addEventListenerWithSceneGraphPriority(listener, self);
    return layer;
}

GuidLayer::GuidLayer() {
    setName("GuideLayer");
    setContentSize({display::width, display::height});
    setVisible(false);

    stencil_ = sliced("guide_yingDaoRect.png", HOLE_CENTRE);
    clip_ = engine::ClippingNode::create(stencil_);
    clip_->setInverted(true);
    addChild(clip_);

    clip_->addChild(display::newColorLayer(SHADE));
    frame_ = sliced("guide_yindaoicon2.png", FRAME_CENTRE);
    clip_->addChild(frame_);

    arrow_ = display::newSprite(std::string("#guide_yindaoicon1.png"));
    arrow_->setAnchorPoint({0.5f, 0});
    arrow_->setScale(0.8f);
    frame_->addChild(arrow_);
}

void GuidLayer::showGuideLayer(engine::Vec2 pos, engine::Size size, std::function<void()> handler) {
    // The overlay is usually at the origin of the scene; convert in case a caller placed it elsewhere.
    const engine::Vec2 local = getParent() ? convertToNodeSpace(pos) : pos;
    hole_ = engine::Rect(pos.x - size.width / 2, pos.y - size.height / 2, size.width, size.height);

    stencil_->setContentSize(size);
    stencil_->setPosition(local);
    const engine::Size frameSize{size.width + FRAME_EXTRA_W, size.height + FRAME_EXTRA_H};
    frame_->setContentSize(frameSize);
    frame_->setPosition(local);

    arrow_->stopAllActions();
    // Over a control near the top of the screen (the shop button under the top bar) an arrow above the
    // frame would leave the screen and cover the bar's buttons: it points up from below instead.
    const float arrowHeight = arrow_->getContentSize().height * arrow_->getScaleY();
    // The top strip, an arrow's height deep, holds the screens' bars.
    const float arrowTop = pos.y + frameSize.height / 2 + arrowHeight / 2 + ARROW_BOB;
    const bool below = arrowTop > display::height - arrowHeight;
    arrow_->setRotation(below ? 180.0f : 0.0f);
    arrow_->setPosition(frameSize.width / 2, below ? 0.0f : frameSize.height);
    const float bob = below ? -ARROW_BOB : ARROW_BOB;
    arrow_->runAction(engine::RepeatForever(
        engine::Sequence({engine::MoveBy(0.3f, {0, bob}), engine::MoveBy(0.3f, {0, -bob})})));

    if (handler) mHandler = std::move(handler);
    setVisible(true);
}

bool GuidLayer::onTouchBegan(const engine::Touch& touch) {
    if (hole_.containsPoint(touch.getLocation())) {
        // Cleared before the call: the handler may remove the overlay, and a second touch must not repeat it.
        auto handler = std::move(mHandler);
        mHandler = nullptr;
        if (handler) handler();
        return false; // not claimed: the control under the hole gets the touch
    }
    return true;
}
