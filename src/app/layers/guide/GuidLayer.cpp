#include "app/layers/guide/GuidLayer.h"

#include "display.h"
#include "engine/Actions.h"
#include "engine/BitmapLabel.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "engine/Label.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <vector>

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

// The screen boxes of the visible texts under `node`, leaving out the tutorial's own overlays.
void collectTexts(const engine::Node* node, std::vector<engine::Rect>& out) {
    if (!node->isVisible() || dynamic_cast<const GuidLayer*>(node) || node->getName() == "TextGuideLayer") return;
    const bool text = dynamic_cast<const engine::Label*>(node) || dynamic_cast<const engine::BitmapLabel*>(node) ||
                      dynamic_cast<const engine::ui::Text*>(node) || dynamic_cast<const engine::ui::TextBMFont*>(node);
    if (text && node->getParent()) {
        const engine::Rect b = node->getBoundingBox();
        const engine::Vec2 a = node->getParent()->convertToWorldSpace({b.minX(), b.minY()});
        const engine::Vec2 c = node->getParent()->convertToWorldSpace({b.maxX(), b.maxY()});
        if (b.size.width > 0 && b.size.height > 0)
            out.push_back({std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x), std::abs(c.y - a.y)});
    }
    for (const auto& child : node->getChildren())
        collectTexts(child.get(), out);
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
    placeArrow(pos, frameSize);

    if (handler) mHandler = std::move(handler);
    setVisible(true);
}

void GuidLayer::placeArrow(engine::Vec2 pos, engine::Size frameSize) {
    // The arrow points at the frame from above, else from below, the left or the right: the first side
    // where its whole bob stays on the screen, out of the top strip that holds the screens' bars, and off
    // every text (the arrow over a caption right above its button would hide a letter of it).
    const float length = arrow_->getContentSize().height * arrow_->getScaleY() + ARROW_BOB;
    const float breadth = arrow_->getContentSize().width * arrow_->getScaleX();
    const float halfW = frameSize.width / 2, halfH = frameSize.height / 2;
    struct Side {
        float rotation;
        engine::Vec2 at;   // in the frame
        engine::Vec2 bob;  // away from the frame
        engine::Rect area; // on the screen, over the whole bob
    };
    const Side sides[] = {
        {0, {halfW, frameSize.height}, {0, ARROW_BOB}, {pos.x - breadth / 2, pos.y + halfH, breadth, length}},
        {180, {halfW, 0}, {0, -ARROW_BOB}, {pos.x - breadth / 2, pos.y - halfH - length, breadth, length}},
        {90, {0, halfH}, {-ARROW_BOB, 0}, {pos.x - halfW - length, pos.y - breadth / 2, length, breadth}},
        {-90, {frameSize.width, halfH}, {ARROW_BOB, 0}, {pos.x + halfW, pos.y - breadth / 2, length, breadth}},
    };
    std::vector<engine::Rect> texts;
    if (engine::Scene* scene = engine::Director::instance().getRunningScene()) collectTexts(scene, texts);
    const float topStrip = arrow_->getContentSize().height * arrow_->getScaleY();
    auto fits = [&](const Side& s) {
        const engine::Rect& a = s.area;
        if (a.minX() < 0 || a.maxX() > display::width || a.minY() < 0 || a.maxY() > display::height - topStrip)
            return false;
        return std::none_of(texts.begin(), texts.end(), [&](const engine::Rect& t) { return t.intersectsRect(a); });
    };
    const Side* chosen = &sides[0];
    if (!fits(*chosen)) {
        // Off the screen above (a control under the top bar) it points up from below even over a text.
        const auto found = std::find_if(std::begin(sides), std::end(sides), fits);
        chosen = found != std::end(sides) ? found : &sides[1];
    }
    arrow_->setRotation(chosen->rotation);
    arrow_->setPosition(chosen->at);
    arrow_->runAction(engine::RepeatForever(
        engine::Sequence({engine::MoveBy(0.3f, chosen->bob), engine::MoveBy(0.3f, {-chosen->bob.x, -chosen->bob.y})})));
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
