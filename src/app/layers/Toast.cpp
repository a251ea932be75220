#include "app/layers/Toast.h"

#include "display.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/NineSlice.h"

namespace Toast {

namespace {

constexpr engine::Rect SOURCE{0, 0, 101, 91};
constexpr engine::Rect CENTRE{10, 0, 10, 70};
constexpr engine::Size BOX_SIZE{600, 200};
constexpr float FONT_SIZE = 30;
// Text keeps clear of the box's rounded ends.
constexpr float TEXT_WIDTH = 540;

// Only the newest toast shows: the box is translucent, so toasts stacked at the centre would show their
// texts through each other. The older ones keep their timers while hidden and come back, newest first,
// when the one over them goes.
void showOnlyNewest(engine::Node& scene, const engine::Node* leaving) {
    engine::Node* newest = nullptr;
    for (const auto& child : scene.getChildren())
        if (child.get() != leaving && child->getName() == NODE_NAME) {
            if (newest) newest->setVisible(false);
            newest = child.get();
        }
    if (newest) newest->setVisible(true);
}

} // namespace

void show(const std::string& text, float seconds) {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene) return;
    engine::NodePtr box = engine::NineSlice::create(BOX_IMAGE, SOURCE, CENTRE);
    if (box) {
        static_cast<engine::NineSlice&>(*box).setPreferredSize(BOX_SIZE);
    } else {
        // Without its picture the message still shows.
        box = display::newNode();
        box->setAnchorPoint({0.5f, 0.5f});
        box->setContentSize(BOX_SIZE);
    }
    box->setName(NODE_NAME);
    box->setCascadeOpacityEnabled(true);
    box->setPosition(display::cx, display::cy);

    auto label = engine::Label::create(text, "", FONT_SIZE, {TEXT_WIDTH, 0}, engine::TextAlign::Center);
    label->setPosition(BOX_SIZE.width / 2, BOX_SIZE.height / 2);
    box->addChild(label);

    box->runAction(engine::Sequence({
        engine::DelayTime(seconds),
        engine::Spawn({engine::MoveBy(1, {0, 60}), engine::FadeOut(1)}),
        engine::CallFuncN([](engine::Node* self) {
            engine::Node* parent = self->getParent();
            self->removeFromParent();
            if (parent) showOnlyNewest(*parent, self);
        }),
    }));
    scene->addChild(box, Z_ORDER);
    showOnlyNewest(*scene, nullptr);
}

} // namespace Toast
