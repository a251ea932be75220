// The shortage notice, the price notice, the one-button notice and the quit dialog.
#include "app/MyApp.h"
#include "app/TextUtil.h"
#include "app/layers/PubDialog.h"
#include "app/layers/PubDialogParts.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/NativeHost.h"
#include "engine/Services.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include <cstdio>

namespace PubDialog {

namespace {

using engine::ui::Widget;

constexpr int WRAP_BYTES = 20;

std::string needLine(double amount, const char* unit) {
    return "Need " + parts::numberText(amount) + " " + unit;
}

// The two-button notice shared by the price notice and the quit dialog: pop-in from 0.2, and either
// button closes by scaling the panel back to 0.2 in 0.2 s.
struct TwoButton {
    parts::Loaded d;
    engine::NodeRef<Widget> panel;
    std::weak_ptr<engine::Layer> layer;
    parts::Once once;
};

TwoButton twoButtonNotice(const std::string& title, const std::string& message, const std::string& third) {
    TwoButton n;
    n.d = parts::loadDialog(MASSAGE_DIALOG_UI);
    n.layer = n.d.layer;
    n.panel = parts::find<Widget>(n.d, "Image_11");
    if (n.panel) {
        parts::centre(*n.panel);
        parts::popIn(*n.panel, 0.2f, 0.2f);
    }
    parts::setString(parts::find<Widget>(n.d, "Label_9"), title);
    parts::setString(parts::find<Widget>(n.d, "Label_27_2_3"), message);
    parts::setString(parts::find<Widget>(n.d, "Label_27_2_3_0"), third);
    if (auto* coin = parts::find<Widget>(n.d, "Button_1")) coin->setVisible(true);
    return n;
}

std::vector<engine::ActionPtr> shrinkTo02() {
    return {engine::ScaleTo(0.2f, 0.2f)};
}

} // namespace

engine::LayerPtr newMassageDialog(const MassageDialogOptions& opts) {
    parts::Loaded d = parts::loadDialog(MASSAGE_DIALOG_UI);
    if (auto* panel = parts::find<Widget>(d, "Image_11")) {
        parts::centre(*panel);
        parts::popInOvershoot(*panel);
    }
    const bool coins = opts.isCoins.value_or(false);
    parts::setString(parts::find<Widget>(d, "Label_9"),
                     coins ? GAME_MSG_TEXT.TEXT_38 : GAME_MSG_TEXT.TEXT_37);
    parts::setString(parts::find<Widget>(d, "Label_27_2_3"), opts.str);
    parts::setString(parts::find<Widget>(d, "Label_27_2_3_0"),
                     !coins && opts.diamond ? needLine(*opts.diamond, "diamonds") : std::string());

    const std::string kind = opts.tag.value_or(opts.str);
    std::weak_ptr<engine::Layer> layer = d.layer;
    parts::Once once;
    parts::onRelease(parts::find<Widget>(d, "Button_10"), once, [layer, kind] {
        auto l = layer.lock();
        // Giving up a revive ends the battle before the notice goes; a bomb or shield notice lets the
        // battle resume once it has gone.
        if (kind == GAME_TEXT.LJFH) parts::sendMainLayer(battle::command::LOSE);
        if (l) l->removeFromParent();
        if (kind == "boom" || kind == "protect") parts::sendMainLayer(battle::command::CONTINUE);
    });
    if (auto* coinButton = parts::find<Widget>(d, "Button_1")) {
        coinButton->setVisible(coins);
        // A lone close button sits in the middle of the panel.
        auto* closeButton = parts::find<Widget>(d, "Button_10");
        if (!coins && closeButton && closeButton->getParent())
            closeButton->setPositionX(closeButton->getParent()->getContentSize().width / 2);
        // The coin exchange opens over the notice, which stays open below it. While that exchange is
        // open, further presses (taps that reach the button before the exchange covers it) open no other.
        auto opened = std::make_shared<std::weak_ptr<engine::Node>>();
        parts::onRelease(
            coinButton, once,
            [opened] {
                if (auto open = opened->lock(); open && open->getParent()) return;
                *opened = MyApp::pay("payCoins");
            },
            true, false);
    }
    parts::makeModal(d, "Button_10");
    return d.layer;
}

engine::LayerPtr newXZBZDialog(const std::string& text, const std::string& title, double amount,
                               std::function<void()> onConfirm, const std::string& currency) {
    TwoButton n =
        twoButtonNotice(title, text, needLine(amount, currency == "diamond" ? "diamonds" : "coins"));
    Widget* panel = n.panel;
    auto layer = n.layer;
    parts::onRelease(parts::find<Widget>(n.d, "Button_10"), n.once,
                     [panel, layer] { parts::closeAnimated(panel, layer, shrinkTo02()); });
    parts::onRelease(parts::find<Widget>(n.d, "Button_1"), n.once,
                     [panel, layer, onConfirm = std::move(onConfirm)] {
                         if (onConfirm) onConfirm();
                         parts::closeAnimated(panel, layer, shrinkTo02());
                     });
    parts::makeModal(n.d, "Button_10");
    return n.d.layer;
}

engine::LayerPtr newConditionDialog(const ConditionDialogOptions& opts) {
    parts::Loaded d = parts::loadDialog(CONDITION_DIALOG_UI);
    Widget* panel = parts::find<Widget>(d, "Image_11");
    if (panel) {
        parts::centre(*panel);
        parts::popInOvershoot(*panel);
    }
    auto* message = parts::find<Widget>(d, "Label_27_2_3_1");
    auto* second = parts::find<Widget>(d, "Label_27_2_3");
    if (opts.str == GAME_MSG_TEXT.TEXT_7) {
        parts::setString(message, opts.str);
        parts::setString(second,
                         formatText(GAME_MSG_TEXT.TEXT_40, {static_cast<long long>(opts.sum_s.value_or(0))}));
        if (second) second->setVisible(true);
    } else {
        parts::setString(message, addLineFeedToStrBySize(opts.str, WRAP_BYTES));
        if (second) second->setVisible(false);
    }
    std::weak_ptr<engine::Layer> layer = d.layer;
    parts::Once once;
    parts::onRelease(
        parts::find<Widget>(d, "Button_1"), once,
        [panel, layer] {
            parts::closeAnimated(panel, layer, {engine::ScaleTo(0.1f, 1.1f), engine::ScaleTo(0.15f, 0)});
        },
        false);
    parts::makeModal(d, "Button_1");
    return d.layer;
}

// The two continuations are the design's own pair, in its order.
// NOLINTNEXTLINE(bugprone-easily-swappable-parameters)
engine::LayerPtr QuitDialog(std::function<void()> onConfirm, std::function<void()> onClose) {
    TwoButton n = twoButtonNotice("sure quit?", "", "");
    // Its one opener is the home screen's back key; the advert is asked for on every platform (the
    // desktop host only logs the call).
    if (auto& host = engine::services().native)
        if (!host->call({engine::HostKind::Android, "AdBridge", "showAd", nlohmann::json::array()}))
            engine::logWarning("native call showAd failed");
    Widget* panel = n.panel;
    auto layer = n.layer;
    auto closeThen = [panel, layer, onClose = std::move(onClose)] {
        parts::closeAnimated(panel, layer, shrinkTo02());
        if (onClose) onClose();
    };
    parts::onRelease(parts::find<Widget>(n.d, "Button_10"), n.once, closeThen);
    parts::onRelease(parts::find<Widget>(n.d, "Button_1"), n.once,
                     [closeThen, onConfirm = std::move(onConfirm)] {
                         if (onConfirm) onConfirm();
                         closeThen();
                     });
    parts::makeModal(n.d, "Button_10");
    return n.d.layer;
}

void saveAndQuit() {
    writePlayerData2File();
    engine::Director::instance().end();
}

} // namespace PubDialog
