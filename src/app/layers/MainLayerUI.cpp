/*
 * Builds the battle HUD, keeps it in step with the battle's reports and turns its buttons into
 * commands; it also makes the pause dialog. build finds the widgets once and stores raw pointers
 * into the tree that root_ owns, so a null pointer means the layout lacks that part. From onEnter
 * to onExit, reports on CHANNEL reach onEvent, which updates the widgets, while presses go out
 * through parts::sendMainLayer. Two flags gate the input: countdown_, which the pause dialog sets
 * and clears, and ended_, which the end-of-game report sets.
 */
#include "app/layers/BackKey.h"
#include "app/layers/MainLayerUI.h"
#include "app/sprites/SceneOf.h"

#include "AudioUtil.h"
#include "app/MyApp.h"
#include "app/layers/LoadingLayer.h"
#include "app/layers/PubDialog.h"
#include "app/layers/PubDialogParts.h"
#include "app/layers/guide/GuidLayer.h"
#include "app/scenes/MainScene.h"
#include "app/tables/dataLevel.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/Events.h"
#include "engine/Services.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserSettings.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Lookup.h"
#include <cmath>
#include <cstdio>

namespace {

using engine::ui::Widget;
namespace parts = PubDialog::parts;

constexpr float LAYOUT_HEIGHT = 960;
constexpr int COUNTDOWN_Z = 10;
// Seconds each number takes to fade; three numbers make 2.4 seconds before the battle continues.
constexpr float COUNTDOWN_STEP = 0.8f;
constexpr int QUIT_ADVERT_ARG = 10;

// A null pointer or a widget of another kind fails the cast and is skipped, so callers need not
// test the bar first.
void setPercent(Widget* bar, double percent) {
    if (auto* b = dynamic_cast<engine::ui::LoadingBar*>(bar)) b->setPercent(float(percent));
}

// A key that was never stored reads as 1, so the tip counts as pending until another value is
// saved.
bool tipPending(const char* key) {
    return engine::services().settings->getInt(key, 1) == 1;
}

Widget* seek(const engine::ui::WidgetPtr& root, const std::string& path) {
    return root ? engine::ui::seekWidgetByPath(root, path) : nullptr;
}

} // namespace

// build calls shared_from_this, so the layer must already be owned by a shared_ptr; that is why
// the work is done here and not in a constructor.
std::shared_ptr<MainLayerUI> MainLayerUI::newMainLayerUI(int levelId) {
    auto hud = std::make_shared<MainLayerUI>();
    hud->setName(battle::channel::HUD);
    hud->build(levelId);
    return hud;
}

void MainLayerUI::build(int levelId) {
    parts::Loaded d = parts::loadDialog(GAME_UI.N_MAIN_UI);
    // Without a layout the HUD is still returned, with its widget pointers null and no button
    // wired.
    if (!d.root) return;
    root_ = d.root;
    // The HUD's touchable parts are its buttons; the rest of the screen belongs to the battle's drag.
    root_->setTouchEnabled(false);
    addChild(d.layer);

    // The layout is drawn for 960; on taller screens the top group stays at the top. The boss panel keeps
    // to the bottom, between the bomb and shield buttons, clear of the boss that fills the top.
    const float lift = display::height - LAYOUT_HEIGHT;
    // At a screen height of 1136 the lift is 176 and these three rise by that much; at 960 it is
    // 0, and below 960 it is negative and lowers them.
    for (const char* top : {"Image_8", "Button_3", "Panel_8"})
        if (Widget* w = seek(root_, top)) w->setPositionY(w->getPositionY() + lift);

    hpHigh_ = seek(root_, "Image_8/ProgressBar_9_1");
    hpMid_ = seek(root_, "Image_8/ProgressBar_9");
    hpLow_ = seek(root_, "Image_8/ProgressBar_9_0");
    stars_ = seek(root_, "Image_8/BitmapLabel_16");
    pause_ = seek(root_, "Button_3");
    bomb_ = seek(root_, "Button_1");
    bombCount_ = seek(root_, "Button_1/Label_2");
    shield_ = seek(root_, "Button_2");
    shieldCount_ = seek(root_, "Button_2/Label_2");
    bossPanel_ = seek(root_, "Panel_7");
    bossBar1_ = seek(root_, "Panel_7/Image_20/ProgressBar_21");
    bossBar2_ = seek(root_, "Panel_7/Image_20/ProgressBar_21_2");
    bossBarA_ = seek(root_, "Panel_7/Image_20/ProgressBar_21_1");
    bossBarB_ = seek(root_, "Panel_7/Image_20/ProgressBar_21_0");
    bossLabel_ = seek(root_, "Panel_7/Image_20/Label_33");
    powerFrame_ = seek(root_, "Panel_8/Image_17");
    powerBack_ = seek(root_, "Panel_8/Image_18");
    powerBar_ = seek(root_, "Panel_8/Image_18/ProgressBar_19");

    // The high bar starts full to match shown_ and target_, which both begin at 100.
    setPercent(hpLow_, 0);
    setPercent(hpMid_, 0);
    setPercent(hpHigh_, 100);
    auto info = dataLevel::getLevelInfo(levelId);
    // An unknown level and a level without boss text both give an empty label.
    parts::setString(seek(root_, "Panel_7/Image_31/Label_32"), info ? info->bossInfo.value_or("") : "");
    parts::setString(stars_, "0");
    relabelCounts();
    // The panel stays hidden until a boss report of exactly 100 arrives in onEvent.
    if (bossPanel_) bossPanel_->setVisible(false);
    if (powerFrame_) powerFrame_->setVisible(false);
    if (powerBack_) powerBack_->setVisible(false);
    // A button whose tip is still pending starts hidden; showGuideOver reveals it.
    if (bomb_) bomb_->setVisible(!tipPending("BombTip"));
    if (shield_) shield_->setVisible(!tipPending("ProtectTip"));

    // The closures live in buttons that this layer owns, so a strong pointer here would form a
    // cycle and keep the HUD alive.
    std::weak_ptr<MainLayerUI> weak = std::static_pointer_cast<MainLayerUI>(shared_from_this());
    auto press = [weak](Widget* button, void (MainLayerUI::*action)()) {
        if (!button) return;
        button->addClickEventListener([weak, action](Widget*) {
            auto self = weak.lock();
            // Once the game has ended a press does not even click; during the countdown it clicks
            // but runs no action.
            if (!self || self->ended_) return;
            AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
            // Nothing may start while the pause dialog counts down: the battle is still paused.
            if (self->countdown_) return;
            ((*self).*action)();
        });
    };
    press(pause_, &MainLayerUI::showPause);
    press(bomb_, &MainLayerUI::pressBomb);
    press(shield_, &MainLayerUI::pressShield);
}

void MainLayerUI::showPause() {
    if (auto* scene = dynamic_cast<MainScene*>(getParent())) scene->showPauseDialog();
    parts::sendMainLayer(battle::command::PAUSE);
}

void MainLayerUI::relabelCounts() {
    parts::setString(bombCount_, std::to_string(dataUser::getBoomNum()));
    parts::setString(shieldCount_, std::to_string(dataUser::getProtectNum()));
}

// Ten bombs or ten shields for 100 diamonds, or the shortage notice; both relabel the counts.
void MainLayerUI::offerTen(const char* tag, const char* offerText) {
    std::weak_ptr<MainLayerUI> weak = std::static_pointer_cast<MainLayerUI>(shared_from_this());
    auto relabel = [weak] {
        if (auto self = weak.lock()) self->relabelCounts();
    };
    // Exactly 100 diamonds is enough for the offer, while 99 brings the shortage notice. The tag
    // goes only to the notice and offerText only to the offer.
    if (dataUser::getDiamond() < BOMB_PRICE) {
        MassageDialogOptions o;
        o.diamond = BOMB_PRICE;
        o.tag = tag;
        o.str = GAME_TEXT.LJGM;
        o.bool_ = false;
        o.handler = relabel;
        addChild(PubDialog::newMassageDialog(o));
    } else {
        NormalDialogOptions o;
        o.money = BOMB_PRICE;
        o.str1 = offerText;
        o.str2 = GAME_MSG_TEXT.TEXT_15;
        o.handler = relabel;
        addChild(PubDialog::newNormalDialog(o));
    }
}

// With stock left, the command goes out, the count drops by one and the label follows. From a
// stock of 1 the label becomes 0, and the next press offers ten more and pauses the battle.
void MainLayerUI::pressBomb() {
    relabelCounts();
    if (dataUser::getBoomNum() >= 1) {
        parts::sendMainLayer(battle::command::BOMB);
        dataUser::increaseBoomNum(-1);
        relabelCounts();
        return;
    }
    offerTen("boom", GAME_MSG_TEXT.TEXT_14);
    parts::sendMainLayer(battle::command::PAUSE);
}

// Takes the same two paths as pressBomb on the shield stock, except that PAUSE goes out before the
// dialog is added.
void MainLayerUI::pressShield() {
    if (dataUser::getProtectNum() >= 1) {
        parts::sendMainLayer(battle::command::SHIELD);
        dataUser::increaseProtectNum(-1);
        relabelCounts();
        return;
    }
    parts::sendMainLayer(battle::command::PAUSE);
    offerTen("protect", GAME_MSG_TEXT.TEXT_16);
}

// With 19 diamonds the shortage notice opens, with 20 the revive offer. Both carry lastHp_, the
// last reported value with its fraction, and neither branch sends a command to the battle.
void MainLayerUI::openRevive() {
    if (dataUser::getDiamond() < REVIVE_PRICE) {
        MassageDialogOptions o;
        o.diamond = REVIVE_PRICE;
        o.money = 2;
        o.hp = lastHp_;
        o.str = GAME_TEXT.LJFH;
        o.bool_ = true;
        addChild(PubDialog::newMassageDialog(o));
        return;
    }
    NormalDialogOptions o;
    o.diamond = REVIVE_PRICE;
    o.hp = lastHp_;
    o.str1 = GAME_MSG_TEXT.TEXT_17;
    o.str2 = GAME_MSG_TEXT.TEXT_18;
    o.flagLife = 5;
    o.bool_ = true;
    addChild(PubDialog::newNormalDialog(o));
}

void MainLayerUI::showGuideOver(Widget* button) {
    auto* scene = sceneOf(*this);
    // Returning here leaves the button's visibility as it was.
    if (!button || !scene || !button->getParent()) return;
    auto guide = GuidLayer::create();
    scene->addChild(guide, Z_GUIDE, TAG_GUIDE);
    const engine::Size s = button->getContentSize();
    // getPosition is relative to the button's parent, so the parent converts it to world space.
    // The size is scaled by hand: 100 × 80 at scale 0.5 gives a 50 × 40 highlight.
    guide->showGuideLayer(button->getParent()->convertToWorldSpace(button->getPosition()),
                          {s.width * button->getScaleX(), s.height * button->getScaleY()});
    button->setVisible(true);
}

void MainLayerUI::showProtectGuide() {
    showGuideOver(shield_);
}

void MainLayerUI::showBombGuide() {
    showGuideOver(bomb_);
}

// Shows at most one of the three bars: 76 picks the high one, 75 and 31 the middle one, 30 and 1
// the low one, and 0 or less none. The bar gets the whole value, not its share of the range, so 40
// fills the middle bar to 40.
void MainLayerUI::showHpBars(int p) {
    for (Widget* bar : {hpHigh_, hpMid_, hpLow_})
        if (bar) bar->setVisible(false);
    Widget* bar = p > 75 ? hpHigh_ : p > 30 ? hpMid_ : p > 0 ? hpLow_ : nullptr;
    if (!bar) return;
    bar->setVisible(true);
    setPercent(bar, p);
}

// Runs on each update and moves the shown value one point towards the target, so a fall from 80 to
// 50 takes 30 updates. A target of 100 is shown at once.
void MainLayerUI::stepHpBar() {
    if (target_ == 100)
        shown_ = 100;
    else if (shown_ < target_)
        ++shown_;
    else if (shown_ > target_)
        --shown_;
    showHpBars(shown_);
}

// Reports that carry a value are ignored when hasData is false; PLANE_DOWN and GAME_END act either
// way.
void MainLayerUI::onEvent(const std::string& type, double data, bool hasData) {
    namespace rep = battle::report;
    if (type == rep::PLAYER_HP && hasData) {
        lastHp_ = data;
        // Rounded down for the bar, so 57.8 aims at 57 and 0.4 at an empty bar, while lastHp_
        // keeps the fraction.
        target_ = int(std::floor(data));
        std::weak_ptr<MainLayerUI> weak = std::static_pointer_cast<MainLayerUI>(shared_from_this());
        // After shown_ reaches target_ the update goes on and redraws the same value.
        scheduleUpdate(
            [weak](float) {
                if (auto self = weak.lock()) self->stepHpBar();
            },
            "hpBar");
    } else if (type == rep::POWER_BAR && hasData) {
        const bool on = data > 0;
        if (powerFrame_) powerFrame_->setVisible(on);
        if (powerBack_) powerBack_->setVisible(on);
        setPercent(powerBar_, data);
    } else if ((type == rep::BOSS_HP_1 || type == rep::BOSS_HP_2) && hasData) {
        Widget* bar = type == rep::BOSS_HP_1 ? bossBar1_ : bossBar2_;
        // Zero or less hides the panel and exactly 100 opens it for the reporting bar. Values in
        // between change only the label and the fill, so a bar is brought up by its report of 100.
        if (data <= 0) {
            if (bossPanel_) bossPanel_->setVisible(false);
        } else if (data == 100) {
            if (bossPanel_) bossPanel_->setVisible(true);
            // bar is either bossBar1_ or bossBar2_, so this also hides bossBarA_ and bossBarB_.
            for (Widget* b : {bossBar1_, bossBar2_, bossBarA_, bossBarB_})
                if (b) b->setVisible(b == bar);
        }
        // The label drops the fraction while the bar keeps it: 42.9 reads "42%".
        parts::setString(bossLabel_, std::to_string(long(data)) + "%");
        setPercent(bar, data);
    } else if (type == rep::STARS && hasData) {
        parts::setString(stars_, std::to_string(long(data)));
    } else if (type == rep::PLANE_DOWN) {
        openRevive();
    } else if (type == rep::GAME_END) {
        // Disabling the buttons is not enough: the back key here and the pause dialog's quit
        // button also check this flag.
        ended_ = true;
        for (Widget* b : {pause_, bomb_, shield_})
            if (b) b->setTouchEnabled(false);
    }
}

void MainLayerUI::onEnter() {
    engine::Layer::onEnter();
    // A second enter without an exit between would otherwise register both listeners twice.
    if (listener_) return;
    // The handler holds only the pointer, small enough that the copy the dispatcher runs for each of the
    // battle's events allocates nothing; the listener goes with the layer (onExit, the destructor).
    listener_ = engine::EventListenerCustom::create(CHANNEL, [this](engine::EventCustom& e) {
        // A payload that is not a number is passed as 0 with has false, so it cannot be mistaken
        // for a real 0, which would hide the boss panel.
        const bool has = e.data.is_number();
        onEvent(e.type, has ? e.data.get<double>() : 0, has);
    });
    engine::eventDispatcher().addEventListenerWithFixedPriority(listener_, 1);
    // The back key (the desktop's Escape) leaves the battle without a result, unless the level is won.
    std::weak_ptr<MainLayerUI> weak = std::static_pointer_cast<MainLayerUI>(shared_from_this());
    auto keys = engine::EventListenerKeyboard::create();
    keys->setClaimKeys(true);
    keys->onKeyReleased = [weak](engine::KeyCode code) {
        auto self = weak.lock();
        if (!self || code != engine::KeyCode::Back || self->ended_) return;
        MyApp::enterIndexScene();
    };
    keys_ = keys;
    engine::eventDispatcher().addEventListenerWithSceneGraphPriority(keys_, this);
}

// The channel handler captures a raw this, so it must be removed before the object goes, even if
// onExit never ran. The key handler locks a weak pointer and does nothing once the HUD is gone.
MainLayerUI::~MainLayerUI() {
    if (listener_) engine::eventDispatcher().removeEventListener(listener_);
}

void MainLayerUI::onExit() {
    if (listener_) engine::eventDispatcher().removeEventListener(listener_);
    // onEnter tests this pointer, so clearing it lets a HUD that enters again register anew.
    listener_.reset();
    if (keys_) engine::eventDispatcher().removeEventListener(keys_);
    keys_.reset();
    engine::Layer::onExit();
}

engine::LayerPtr newPauseDialog() {
    // Its quit button leads to the home scene's loading screen.
    LoadingLayer::preloadAnimation();
    parts::Loaded d = parts::loadDialog(GAME_UI.N_PAUSE_UI);
    engine::LayerPtr layer = d.layer;
    if (auto* panel = parts::find<Widget>(d, "Panel_1")) parts::centre(*panel);
    // The countdown belongs to the HUD of this battle, so a dialog left behind cannot rest a later one.
    std::weak_ptr<MainLayerUI> hud;
    // With no running scene or no HUD under the tag, hud stays empty; the handlers then skip their
    // HUD steps and still continue or quit.
    if (auto* scene = engine::Director::instance().getRunningScene())
        hud = std::dynamic_pointer_cast<MainLayerUI>(scene->childByTag(MainLayerUI::TAG));
    std::weak_ptr<engine::Layer> weak = layer;
    parts::Once once;
    parts::onRelease(parts::find<Widget>(d, "Panel_1/Button_1"), once, [weak, hud] {
        auto self = weak.lock();
        auto* scene = self ? sceneOf(*self) : nullptr;
        if (!self || !scene) return;
        // From here until the countdown's last step the HUD's buttons do nothing.
        if (auto h = hud.lock()) h->setCountdown(true);
        // Hidden rather than removed: the last step of the countdown takes the dialog out.
        self->setVisible(false);
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(GAME_IMAGE.NUM_ANIM_FILE);
        auto number = display::newSprite(std::string("#num3.png"), display::cx, display::cy);
        // An empty sprite stands in for a missing frame, because the action that finally sends
        // CONTINUE needs a node to run on.
        if (!number) number = engine::Sprite::create();
        number->setScale(2);
        // It hangs on the scene because the dialog has just been hidden.
        scene->addChild(number, COUNTDOWN_Z);
        AudioUtil::playEffect(GAME_SOUND.TTO_EFFECT);
        // The sprite owns the action whose closures use it, so they hold it weakly to avoid a
        // cycle.
        std::weak_ptr<engine::Sprite> num = number;
        auto show = [num](const char* frame) {
            return engine::CallFunc([num, frame] {
                if (auto n = num.lock()) {
                    n->setSpriteFrame(frame);
                    // The fade before this left the opacity at 0, so the new number would be
                    // invisible without the reset.
                    n->setOpacity(255);
                }
            });
        };
        number->runAction(engine::Sequence(
            {engine::FadeOut(COUNTDOWN_STEP), show("num2.png"), engine::FadeOut(COUNTDOWN_STEP),
             show("num1.png"), engine::FadeOut(COUNTDOWN_STEP), engine::CallFunc([num, weak, hud] {
                 // The buttons are released before CONTINUE goes out, and the number and the
                 // dialog are removed last.
                 if (auto h = hud.lock()) h->setCountdown(false);
                 parts::sendMainLayer(battle::command::CONTINUE);
                 if (auto n = num.lock()) n->removeFromParent();
                 if (auto l = weak.lock()) l->removeFromParent();
             })}));
    });
    parts::onRelease(
        parts::find<Widget>(d, "Panel_1/Button_2"), once,
        [hud, once] {
            // A won level is settled by the battle's own end; quitting then would lose it.
            if (auto h = hud.lock(); h && h->gameEnded()) return;
            // The test for a won level comes first, so a press refused there returns without
            // reaching close.
            if (!once.close()) return;
            MyApp::enterIndexScene(QUIT_ADVERT_ARG);
        },
        true, false);
    // Back resumes, as the continue button does; the HUD beneath does not hear it.
    parts::swallowTouches(d);
    BackKey::pressOnBack(*layer, parts::find<Widget>(d, "Panel_1/Button_1"));
    return layer;
}
