// The normal dialog: one three-button confirmation whose kind, and so what each button does, is chosen
// by comparing its first line with seven message texts.
#include "app/MyApp.h"
#include "app/TextUtil.h"
#include "app/layers/PubDialog.h"
#include "app/layers/PubDialogParts.h"
#include "app/layers/SaveNotices.h"
#include "app/layers/Toast.h"
#include "app/layers/newTopLayer.h"
#include "app/tables/Saturating.h"
#include "app/tables/Trade.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "display.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace PubDialog {

namespace {

using engine::ui::Button;
using engine::ui::Widget;

enum class Kind { Revive, Bombs, Shields, Energy, DepotFull, PowerLow, ExpandDepot, Other };

Kind kindOf(const std::string& str1) {
    if (str1 == GAME_MSG_TEXT.TEXT_17) return Kind::Revive;
    if (str1 == GAME_MSG_TEXT.TEXT_14) return Kind::Bombs;
    if (str1 == GAME_MSG_TEXT.TEXT_16) return Kind::Shields;
    if (str1 == GAME_MSG_TEXT.TEXT_1) return Kind::Energy;
    if (str1 == GAME_MSG_TEXT.TEXT_4) return Kind::DepotFull;
    if (str1 == GAME_MSG_TEXT.TEXT_5) return Kind::PowerLow;
    if (str1 == GAME_MSG_TEXT.TEXT_34) return Kind::ExpandDepot;
    return Kind::Other;
}

constexpr double REVIVE_PRICE = 20;
constexpr double BOMB_PRICE = 100;
constexpr double SHIELD_PRICE = 100;
constexpr double ENERGY_PRICE = 20;
constexpr double EXPAND_PRICE = 20000;
constexpr int BOUGHT_COUNT = 10;
constexpr int EXPAND_Z = 10000;
constexpr int WRAP_BYTES = 20;
constexpr float SMALL_TITLE = 16;
constexpr const char* ORDINARY_BUTTON = "zhonganniulan.png";

// What the closures of one dialog share. The layer is held weakly: it owns the buttons that own these
// closures.
struct State {
    NormalDialogOptions opts;
    Kind kind = Kind::Other;
    std::weak_ptr<engine::Layer> layer;
    parts::Once once;

    // Removes the dialog at once, without an animation.
    void close() const {
        if (auto l = layer.lock()) l->removeFromParent();
    }
    // Puts `dialog` on the dialog's parent, so that it outlives the dialog.
    void openBeside(const engine::LayerPtr& dialog, std::optional<int> z = {}) const {
        if (auto l = layer.lock()) parts::addBeside(l, dialog, z);
    }
    void callHandler() const {
        if (opts.handler) opts.handler();
    }
};
using StatePtr = std::shared_ptr<State>;

bool shortOf(double price) {
    return dataUser::getDiamond() - price < 0;
}

void revivePurchase(const State& s) {
    if (shortOf(REVIVE_PRICE)) {
        MassageDialogOptions notice;
        notice.bool_ = true;
        notice.hp = s.opts.hp;
        notice.diamond = s.opts.diamond;
        notice.str = GAME_TEXT.LJFH;
        notice.money = s.opts.flagLife;
        notice.handler = s.opts.handler;
        s.openBeside(newMassageDialog(notice));
        s.close();
        return;
    }
    MyApp::statEvent(STAT_EVENT_ID.EVENT_REVIVE);
    dataUser::increaseDiamond(-REVIVE_PRICE);
    parts::sendMainLayer(battle::command::REVIVE);
    s.callHandler(); // the HUD counts the revive
    s.close();
}

// Bombs and shields are sold only inside a battle that the offer has paused. A shortage at the moment of
// confirming opens the battle's own shortage notice, whose close resumes the battle.
void battlePurchase(const State& s, double price, bool bombs) {
    if (shortOf(price)) {
        MassageDialogOptions notice;
        notice.bool_ = false;
        notice.money = price;
        notice.str = bombs ? GAME_MSG_TEXT.TEXT_33 : GAME_TEXT.LJGM;
        notice.tag = bombs ? "boom" : "protect";
        notice.handler = s.opts.handler;
        s.openBeside(newMassageDialog(notice));
        s.close();
        return;
    }
    // The goods and their price reach the disk as one trade.
    const bool saved = dataUser::trade([&](UserData& u) {
        saturating::raise(bombs ? u.boomNum : u.protectNum, BOUGHT_COUNT);
        saturating::raise(u.diamond, -static_cast<long long>(price));
    });
    if (!saved) {
        // The battle stays paused until the player has read why nothing was bought.
        SaveNotices::showNotSaved([] { parts::sendMainLayer("continue"); });
        s.close();
        return;
    }
    MyApp::statEvent(bombs ? STAT_EVENT_ID.EVENT_BOMB : STAT_EVENT_ID.EVENT_SHIELD);
    Toast::show(GAME_MSG_TEXT.TEXT_21, 1);
    s.callHandler(); // the HUD relabels its count
    s.close();
    parts::sendMainLayer(battle::command::CONTINUE);
}

void energyPurchase(const State& s) {
    if (shortOf(ENERGY_PRICE)) {
        MassageDialogOptions notice;
        notice.bool_ = false;
        notice.money = 2;
        notice.hp = s.opts.hp;
        notice.diamond = s.opts.diamond;
        notice.str = GAME_MSG_TEXT.TEXT_20;
        notice.handler = s.opts.handler;
        s.openBeside(newMassageDialog(notice));
        s.close();
        return;
    }
    // Both live in the settings: one flush holds the charge and the energy.
    UserData& u = dataUser::user_data();
    u.energy = 100; // the bar fills up
    saturating::raise(u.diamond, -static_cast<long long>(ENERGY_PRICE));
    saveData();
    MyApp::statEvent(STAT_EVENT_ID.EVENT_HP);
    Toast::show(GAME_MSG_TEXT.TEXT_32, 1);
    s.callHandler();
    s.close();
}

void openExpandOffer(const State& s) {
    NormalDialogOptions expand;
    expand.money = EXPAND_PRICE;
    expand.str1 = GAME_MSG_TEXT.TEXT_34;
    expand.str2 = GAME_MSG_TEXT.TEXT_35;
    expand.handler = s.opts.handler;
    s.openBeside(newNormalDialog(expand), EXPAND_Z);
    s.close();
}

void expansionPurchase(const State& s) {
    if (dataUser::getDiamond() < EXPAND_PRICE) {
        MassageDialogOptions notice;
        notice.money = 2;
        notice.str = GAME_MSG_TEXT.TEXT_36;
        s.openBeside(newMassageDialog(notice), EXPAND_Z);
        s.close();
        return;
    }
    MyApp::statEvent(STAT_EVENT_ID.EVENT_DEPOT);
    // One trade holds the new capacity together with the diamonds it cost.
    const bool saved = dataUser::trade([](UserData& u) {
        dataUser::increaseDepotMaxCapacity();
        saturating::raise(u.diamond, -static_cast<long long>(EXPAND_PRICE));
    });
    if (!saved) {
        SaveNotices::showNotSaved();
        s.close();
        return;
    }
    s.callHandler();
    Toast::show(GAME_MSG_TEXT.TEXT_11, 1.5f);
    s.close();
}

// The actions of the first, close and confirm buttons of each kind.
struct Actions {
    std::function<void(const State&)> first, closeButton, confirm;
};

Actions actionsOf(Kind kind) {
    auto justClose = [](const State& s) { s.close(); };
    auto sendThenClose = [](const char* type) {
        return [type](const State& s) {
            parts::sendMainLayer(type);
            s.close();
        };
    };
    switch (kind) {
    case Kind::Revive:
        return {sendThenClose(battle::command::LOSE), sendThenClose(battle::command::LOSE), revivePurchase};
    case Kind::Bombs:
        return {sendThenClose(battle::command::CONTINUE), sendThenClose(battle::command::CONTINUE),
                [](const State& s) { battlePurchase(s, BOMB_PRICE, true); }};
    case Kind::Shields:
        return {sendThenClose(battle::command::CONTINUE), sendThenClose(battle::command::CONTINUE),
                [](const State& s) { battlePurchase(s, SHIELD_PRICE, false); }};
    case Kind::Energy:
        return {justClose, justClose, energyPurchase};
    case Kind::DepotFull:
        return {[](const State& s) {
                    s.close();
                    MyApp::enterDepotScene();
                },
                justClose, openExpandOffer};
    case Kind::PowerLow:
        return {[](const State& s) {
                    s.close();
                    MyApp::enterPlaneScene();
                },
                justClose,
                [](const State& s) {
                    s.callHandler(); // the caller starts the level anyway
                    s.close();
                }};
    case Kind::ExpandDepot:
        return {justClose, justClose, expansionPurchase};
    case Kind::Other:
        break;
    }
    return {justClose, justClose, justClose};
}

void applyDefaults(NormalDialogOptions& opts) {
    if (!opts.diamondImg) opts.diamondImg = true;
    if (!opts.bool_) opts.bool_ = false;
    if (!opts.flagLife) opts.flagLife = 0;
}

} // namespace

engine::LayerPtr newNormalDialog(NormalDialogOptions& opts) {
    parts::Loaded d = parts::loadDialog(NORMAL_DIALOG_UI);
    applyDefaults(opts);

    auto state = std::make_shared<State>();
    state->opts = opts;
    state->kind = kindOf(opts.str1);
    state->layer = d.layer;
    if (state->kind == Kind::Other)
        echoError("newNormalDialog: unknown kind \"" + opts.str1 + "\"; its buttons only close");

    if (auto* panel = parts::find<Widget>(d, "Panel_1")) {
        parts::centre(*panel);
        parts::popInOvershoot(*panel);
    }
    auto* line1 = parts::find<Widget>(d, "Label_27_2_3_0");
    auto* line2 = parts::find<Widget>(d, "Label_27_2_3");
    auto* price = parts::find<Widget>(d, "Label_21");
    auto* icon = parts::find<Widget>(d, "Image_20");
    auto* message = parts::find<Widget>(d, "Label_26_0");
    auto* first = parts::find<Button>(d, "Button_2");
    auto* confirm = parts::find<Button>(d, "Button_3");
    auto* closeButton = parts::find<Button>(d, "Button_1");

    if (price) {
        if (opts.money) {
            parts::setString(price, parts::numberText(*opts.money));
            price->setVisible(true);
        } else if (*opts.flagLife == 0) {
            price->setVisible(false);
        } else {
            parts::setString(price, opts.diamond ? parts::numberText(*opts.diamond) : std::string());
            price->setVisible(true);
        }
    }
    if (icon) icon->setVisible(*opts.diamondImg);
    parts::setString(line1, opts.str1);
    parts::setString(line2, opts.str2);

    const bool messageKind = state->kind == Kind::DepotFull || state->kind == Kind::PowerLow;
    if (message) {
        message->setVisible(messageKind);
        if (messageKind) parts::setString(message, addLineFeedToStrBySize(opts.str1, WRAP_BYTES));
    }
    if (messageKind && line1) line1->setVisible(false);
    // Red is for cancel: a first button that does something else is an ordinary blue one.
    if (messageKind && first && first->loadTextureNormal(ORDINARY_BUTTON)) first->setScale(1);
    if (state->kind == Kind::DepotFull) {
        if (first) {
            first->setTitleText(GAME_TEXT.ZLCK);
            first->setTitleFontSize(SMALL_TITLE);
        }
        if (confirm) {
            confirm->setTitleText(GAME_TEXT.YJKZ);
            confirm->setTitleFontSize(SMALL_TITLE);
        }
    } else if (state->kind == Kind::PowerLow && first) {
        first->setTitleText(GAME_TEXT.TSZL);
        first->setTitleFontSize(SMALL_TITLE);
    }

    Actions actions = actionsOf(state->kind);
    // Every button relabels the top bar after its action (in a battle there is none and nothing happens).
    auto wire = [&](Widget* button, std::function<void(const State&)> action) {
        parts::onRelease(button, state->once, [state, action = std::move(action)] {
            action(*state);
            newTopLayer::fresh();
        });
    };
    wire(first, actions.first);
    wire(closeButton, actions.closeButton);
    wire(confirm, actions.confirm);
    parts::makeModal(d, "Button_1");
    return d.layer;
}

} // namespace PubDialog
