/*
 * Builds, wires and takes down the shared dialogs. loadDialog makes a layer with its layout, the
 * small helpers place the panel, fill labels and attach button actions, and closeAnimated ends by
 * removing the layer. makeModal adds a guard node whose enter and exit hooks keep the shared list
 * of open modals and make holdTopBar decide again whether the top bar takes touches. A layout that
 * fails to load leaves a null root, which turns the lookups and the modal setup into no-ops.
 */
#include "app/layers/PubDialogParts.h"

#include "AudioUtil.h"
#include "app/layers/BackKey.h"
#include "app/layers/DoubleTap.h"
#include "app/layers/PubDialog.h"
#include "app/scenes/IndexScene.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/Events.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace PubDialog::parts {

// On failure the layer is still returned, so callers can add and remove the empty dialog without a
// separate error path.
Loaded loadDialog(const std::string& layoutPath) {
    Loaded d;
    d.layer = display::newLayer();
    d.root = engine::ui::loadLayout(layoutPath);
    if (!d.root) {
        echoError("dialog layout " + layoutPath + " could not be loaded; the dialog shows nothing");
        return d;
    }
    // The anchor and position put the root's lower left corner on the layer's origin, so the new
    // size fills the display exactly.
    d.root->setAnchorPoint({0, 0});
    d.root->setPosition(0, 0);
    d.root->setContentSize({display::width, display::height});
    d.layer->addChild(d.root);
    return d;
}

void centre(engine::Node& panel) {
    panel.setAnchorPoint({0.5f, 0.5f});
    // The display centre is converted into the parent's space, because setPosition works there; a
    // panel without a parent gets the point as it is.
    engine::Vec2 at{display::cx, display::cy};
    if (engine::Node* parent = panel.getParent()) at = parent->convertToNodeSpace(at);
    panel.setPosition(at);
}

Loaded loadClosable(const std::string& layoutPath, const std::string& name) {
    Loaded d = loadDialog(layoutPath);
    d.layer->setName(name);
    std::weak_ptr<engine::Layer> layer = d.layer;
    if (auto* panel = find<engine::ui::Widget>(d, "Panel_1")) centre(*panel);
    if (auto* close = find<engine::ui::Widget>(d, "Button_1")) {
        // The listener lives on a button inside the layer, so a strong pointer here would make a
        // cycle that keeps the layer alive.
        close->addClickEventListener([layer](engine::ui::Widget*) {
            AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
            if (auto l = layer.lock()) l->removeFromParent();
        });
    }
    return d;
}

void onRelease(engine::ui::Widget* button, const Once& once, std::function<void()> action, bool sound,
               bool closes) {
    if (!button) return;
    // The copied `once` shares its flag with the dialog's other buttons. `action` is called
    // unchecked, so it must not be an empty function.
    button->addClickEventListener(
        [once, action = std::move(action), sound, closes](engine::ui::Widget*) mutable {
            // A closing button sets the flag before its action runs. The others only read it and
            // may act repeatedly until some button closes the dialog.
            if (closes ? !once.close() : once.closed()) return;
            if (sound) AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
            action();
        });
}

void setString(engine::ui::Widget* label, const std::string& text) {
    // A null label fails all three casts and the last test, so it passes silently; only a widget
    // of another type is reported.
    if (auto* t = dynamic_cast<engine::ui::Text*>(label)) {
        t->setString(text);
    } else if (auto* b = dynamic_cast<engine::ui::TextBMFont*>(label)) {
        b->setString(text);
    } else if (auto* a = dynamic_cast<engine::ui::TextAtlas*>(label)) {
        a->setString(text);
    } else if (label) {
        echoError("dialog: widget " + label->getName() + " shows no text");
    }
}

std::string numberText(double value) {
    // 250.0 gives "250" and 2.5 gives "2.5". The 1e15 bound keeps the cast within long long;
    // larger values, infinities and NaN go to %g, which shows six significant digits.
    if (value == std::floor(value) && std::fabs(value) < 1e15)
        return std::to_string(static_cast<long long>(value));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    return buffer;
}

void popInOvershoot(engine::Node& panel, float from) {
    // The start scale is set at once, so the panel does not show at full size before the first
    // action step.
    panel.setScale(from);
    panel.runAction(engine::Sequence({engine::ScaleTo(0.15f, 1.1f), engine::ScaleTo(0.1f, 1)}));
}

// A start scale and a duration, as every caller writes them.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
void popIn(engine::Node& panel, float from, float seconds) {
    panel.setScale(from);
    panel.runAction(engine::ScaleTo(seconds, 1));
}

void closeAnimated(engine::Node* panel, const std::weak_ptr<engine::Layer>& layer,
                   std::vector<engine::ActionPtr> steps) {
    // The panel belongs to the layer: the action holds the layer weakly so that it keeps nothing alive.
    auto remove = [layer] {
        if (auto l = layer.lock()) {
            l->setVisible(false);
            l->removeFromParent();
        }
    };
    // With no panel there is nothing to run the steps on, so the removal cannot wait for them.
    if (!panel) {
        remove();
        return;
    }
    // Removal goes last in the sequence, after the caller's steps have played.
    steps.push_back(engine::CallFunc(remove));
    // A pop-in may still be running; left alone, it would set the scale against the closing steps.
    panel->stopAllActions();
    panel->runAction(engine::Sequence(std::move(steps)));
}

// `layer` must not be null and must still be in its parent, since that parent is where the new
// dialog goes.
bool addBeside(const engine::LayerPtr& layer, const engine::NodePtr& dialog, std::optional<int> z) {
    engine::Node* parent = layer->getParent();
    if (!parent) {
        echoError("dialog: no parent to open the next dialog on");
        return false;
    }
    if (z) {
        parent->addChild(dialog, *z);
    } else {
        parent->addChild(dialog);
    }
    return true;
}

namespace {

// Guard nodes of the modal dialogs in the tree; see holdTopBar.
std::vector<std::weak_ptr<engine::Node>>& openModals() {
    // The entries are weak, so the list keeps no closed dialog alive; holdTopBar drops the expired
    // ones.
    static std::vector<std::weak_ptr<engine::Node>> modals;
    return modals;
}

// Climbs to the ancestor that is a direct child of `scene`, or the node itself if it is one; null
// when the node lies outside the scene.
engine::Node* topLevelOf(engine::Node* node, engine::Node* scene) {
    while (node && node->getParent() != scene)
        node = node->getParent();
    return node;
}

// The top bar lies over the home scene's screens. While a modal dialog is open beneath it, its buttons
// take no touch, which then falls to the dialog's veil. `leaving` is a dialog on its way out.
void holdTopBar(const engine::Node* leaving) {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    engine::Node* bar = scene ? scene->getChildByTag(IndexScene::TAG_TOP_BAR) : nullptr;
    auto& modals = openModals();
    // Pruned before the early return, so the list is also cleared in scenes without a top bar.
    std::erase_if(modals, [](const std::weak_ptr<engine::Node>& m) { return m.expired(); });
    if (!bar) return;
    const auto& top = scene->getChildren();
    const auto barAt = std::find_if(top.begin(), top.end(), [bar](const auto& c) { return c.get() == bar; });
    bool beneath = false;
    for (const auto& weak : modals) {
        auto m = weak.lock();
        // The leaving guard is skipped by pointer, so the answer does not depend on whether it
        // still counts as running inside its exit hook.
        if (!m || m.get() == leaving || !m->isRunning()) continue;
        engine::Node* own = topLevelOf(m.get(), scene);
        const auto at = std::find_if(top.begin(), top.end(), [own](const auto& c) { return c.get() == own; });
        // Earlier in the scene's child list counts as beneath: with screen, dialog, bar, the
        // dialog's 1 is below the bar's 2. One such dialog is enough to hold the bar.
        if (own && own != bar && at < barAt) beneath = true;
    }
    std::function<void(engine::Node*)> walk = [&](engine::Node* n) {
        if (beneath) {
            engine::eventDispatcher().pauseEventListenersForTarget(n);
        } else {
            engine::eventDispatcher().resumeEventListenersForTarget(n);
        }
        for (const auto& c : n->getChildren())
            walk(c.get());
    };
    walk(bar);
}

} // namespace

void swallowTouches(const Loaded& d) {
    if (!d.root) return;
    const engine::LayerPtr& layer = d.layer;
    // Behind the dialog's own widgets: every touch they leave, anywhere on the screen.
    auto veil = engine::EventListenerTouchOneByOne::create();
    veil->setSwallowTouches(true);
    veil->onTouchBegan = [](const engine::Touch&) { return true; };
    engine::eventDispatcher().addEventListenerWithSceneGraphPriority(veil, layer.get());

    // In front of them: the touches of the double-tap interval after the dialog opened.
    auto guard = engine::Node::create();
    guard->setName("modalGuard");
    layer->addChild(guard, std::numeric_limits<int>::max());
    // Shared by the touch listener and the enter hook, because the opening frame is not known
    // until the dialog enters.
    auto opened = std::make_shared<std::uint64_t>(0);
    auto early = engine::EventListenerTouchOneByOne::create();
    early->setSwallowTouches(true);
    early->onTouchBegan = [opened](const engine::Touch&) {
        return withinDoubleTap(*opened);
    };
    engine::eventDispatcher().addEventListenerWithSceneGraphPriority(early, guard.get());
    engine::Node* raw = guard.get();
    // Counting starts on entering, so a dialog built ahead is guarded from the moment it shows.
    // The hook belongs to the guard and therefore holds it by raw pointer.
    guard->onEnterHook = [opened, raw] {
        *opened = engine::Director::instance().frame();
        // Entering again adds a second entry, which does no harm because holdTopBar looks for a
        // match and does not count.
        openModals().push_back(raw->shared_from_this());
        holdTopBar(nullptr);
    };
    guard->onExitHook = [raw] { holdTopBar(raw); };
}

void makeModal(const Loaded& d, const std::string& closeButton) {
    if (!d.root) return;
    swallowTouches(d);
    BackKey::pressOnBack(*d.layer, find<engine::ui::Widget>(d, closeButton));
}

void sendMainLayer(const std::string& type) {
    // The command travels as the event's data, so one channel serves them all, such as LOSE and
    // CONTINUE from the notices.
    engine::EventCustom event(MAIN_LAYER_CHANNEL, type);
    engine::eventDispatcher().dispatchCustomEvent(event);
}

} // namespace PubDialog::parts
