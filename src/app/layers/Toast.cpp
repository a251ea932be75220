#include "app/layers/Toast.h"

#include "display.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/NineSlice.h"

#include <algorithm>

namespace Toast {

namespace {

constexpr engine::Rect SOURCE{0, 0, 101, 91};
constexpr engine::Rect CENTRE{10, 0, 10, 70};
constexpr float FONT_SIZE = 26;
// The box hugs its text: this much room round it, never narrower than MIN_WIDTH, wrapping at TEXT_WIDTH.
constexpr float PAD_X = 28, PAD_Y = 18, MIN_WIDTH = 160;
constexpr float TEXT_WIDTH = 540;
constexpr engine::Color4B OUTLINE{20, 28, 58, 255};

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
    auto label = engine::Label::create(text, "bold", FONT_SIZE, {}, engine::TextAlign::Center);
    label->enableOutline(OUTLINE, 2);
    if (label->getContentSize().width > TEXT_WIDTH) label->setWidth(TEXT_WIDTH);
    const engine::Size textSize = label->getContentSize();
    const engine::Size boxSize{std::max(MIN_WIDTH, textSize.width + 2 * PAD_X), textSize.height + 2 * PAD_Y};

    engine::NodePtr box = engine::NineSlice::create(BOX_IMAGE, SOURCE, CENTRE);
    if (box) {
        static_cast<engine::NineSlice&>(*box).setPreferredSize(boxSize);
    } else {
        // Without its picture the message still shows.
        box = display::newNode();
        box->setAnchorPoint({0.5f, 0.5f});
        box->setContentSize(boxSize);
    }
    box->setName(NODE_NAME);
    box->setCascadeOpacityEnabled(true);
    box->setPosition(display::cx, display::cy);
    label->setPosition(boxSize.width / 2, boxSize.height / 2);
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
