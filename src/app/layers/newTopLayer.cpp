/*
 * Runs the bar across the top of the home scene, from the player record to the screen and from
 * button presses to dialogs and other screens. A bar is made by create(), which loads the layout,
 * finds its widgets, connects the buttons, settles the daily reset and energy, and only then
 * writes the labels. After that a per-frame callback keeps the task badge, its circling particle
 * and the sparkles going. Labels follow the record through custom events for diamonds and coins,
 * or through fresh(), which finds the bar in the running scene by its tag and relabels everything,
 * energy included.
 */
#include "app/layers/newTopLayer.h"

#include "AudioUtil.h"
#include "app/ScreenRegistry.h"
#include "app/layers/DailyReset.h"
#include "app/layers/EnergyRegen.h"
#include "app/layers/PubDialog.h"
#include "app/layers/TaskLayer.h"
#include "app/layers/guide/GuidLayer.h"
#include "app/scenes/IndexScene.h"
#include "app/tables/Trade.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/Events.h"
#include "engine/Services.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Lookup.h"
#include "engine/ui/Text.h"

namespace newTopLayer {

namespace {

void playTouch() {
    AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
}

} // namespace

// Divides as whole numbers, so the millions are cut down and not rounded: 1999999 gives "1M",
// while 999999 is still written in full.
std::string largeNumber(long long value) {
    if (value >= 1000000) return std::to_string(value / 1000000) + "M";
    return std::to_string(value);
}

TopBar::TopBar() {
    setName("newTopLayer");
}

void TopBar::build() {
    // Read once and handed on to the daily reset below, so createdAt() and the reset go by the
    // same moment.
    created_ = engine::services().clock->now();
    // When isBgm() yields no value, sound counts as on.
    music_ = AudioUtil::isBgm().value_or(true);

    root_ = engine::ui::loadLayout(LAYOUT);
    if (!root_) root_ = engine::ui::Widget::create(); // the message is printed; the bar still works
    root_->setAnchorPoint({0, 0});
    // With the anchor at the lower left corner, this y puts the layout's top edge on the top edge
    // of the display.
    root_->setPosition(0, display::height - root_->getContentSize().height);
    addChild(root_, 0, TAG_ROOT);

    using namespace engine::ui;
    Node* root = root_.get();
    using engine::weakRef;
    // Every later use locks its reference and skips its work when the widget is gone, so a missing
    // part costs its own label or effect and not the whole bar.
    energyBar_ = weakRef(seekWidget<LoadingBar>(root, "bar_top/ProgressBar_vits"));
    energyText_ = weakRef(seekWidget<Text>(root, "bar_top/label_vits"));
    diamonds_ = weakRef(seekWidget<Text>(root, "bar_top/label_diamonds"));
    coins_ = weakRef(seekWidget<Text>(root, "bar_top/label_coins"));
    sparkleImage_ = weakRef(seekWidgetByPath(root, "bar_top/Image_38"));
    soundIcon_ = weakRef(seekWidget<ImageView>(root, "bar_top/btn_setting/show_img"));
    taskButton_ = weakRef(seekWidget<Button>(root, "bar_btn/btn_task"));
    shopButton_ = weakRef(seekWidget<Button>(root, "bar_btn/btn_shop"));
    badge_ = weakRef(seekWidgetByPath(root, "bar_btn/btn_task/Image_11"));
    badgeCount_ = weakRef(seekWidget<Text>(root, "bar_btn/btn_task/Image_11/num_tips"));

    if (auto icon = soundIcon_.lock()) icon->loadTexture(music_ ? SOUND_ON_FRAME : SOUND_OFF_FRAME);
    // The energy text sits on the bar's fill: a dark rim keeps it readable over green.
    if (auto text = energyText_.lock()) text->getLabel().enableOutline({16, 60, 24, 255}, 1);

    if (auto task = taskButton_.lock()) {
        // The button owns the particle as its child and the bar keeps only a weak reference. It
        // starts hidden, and refreshBadge() shows it together with the badge.
        if (auto particle = engine::ParticleSystem::create(PARTICLE_FILE)) {
            particle->setPosition(0, 0);
            particle->setVisible(false);
            particle_ = particle;
            task->addChild(particle);
        }
    }
    if (auto badge = badge_.lock()) badge->setVisible(false);
    scheduleUpdate([this](float) { stepBadge(); }, "badge");

    // Has to follow the lookups above: the task and shop handlers are attached through taskButton_
    // and shopButton_.
    wireButtons();

    // Comes before relabel(), so the first labels already show the energy gained and anything the
    // reset changed.
    paidUpTo_ = resetDayAndRegenerate(created_);
    relabel();
}

void TopBar::wireButtons() {
    using namespace engine::ui;
    Node* root = root_.get();
    // Three outcomes, tested in this order: energy at 100 gives a plain notice, too few diamonds a
    // notice naming the price, and otherwise the refill is offered. With a price of 20, 19
    // diamonds lead to the notice and 20 to the offer. The handler itself only opens dialogs and
    // takes no diamonds.
    if (auto* b = seekWidget<Button>(root, "bar_top/btn_addvits")) {
        b->addClickEventListener([this](Widget*) {
            playTouch();
            if (dataUser::getEnergy() == 100) {
                addChild(PubDialog::newConditionDialog({GAME_MSG_TEXT.TEXT_19, std::nullopt}));
            } else if (dataUser::getDiamond() < REFILL_PRICE) {
                MassageDialogOptions notice;
                notice.str = GAME_MSG_TEXT.TEXT_20;
                notice.diamond = REFILL_PRICE;
                notice.bool_ = false;
                notice.handler = [] {};
                if (getParent()) getParent()->addChild(PubDialog::newMassageDialog(notice));
            } else {
                NormalDialogOptions offer;
                offer.str1 = GAME_MSG_TEXT.TEXT_1;
                offer.str2 = GAME_MSG_TEXT.TEXT_2;
                offer.money = REFILL_PRICE;
                offer.handler = [] {};
                addChild(PubDialog::newNormalDialog(offer));
            }
        });
    }
    if (auto* b = seekWidget<Button>(root, "bar_top/btn_addcoins")) {
        b->addClickEventListener([this](Widget*) {
            playTouch();
            addChild(makeScreen(ScreenId::BuyDiamond, ExchangeArg{"coins"}));
        });
    }
    if (auto task = taskButton_.lock()) {
        task->addClickEventListener([this](Widget*) {
            playTouch();
            if (!getParent()) return;
            // The task screen calls this after each claim, so the badge drops at once.
            std::weak_ptr<Node> self = shared_from_this();
            // Holds the bar weakly because the task screen hangs on the bar's parent and may call
            // back after the bar is gone; the call then does nothing. The static_cast is sound
            // since the pointer was taken from this TopBar.
            TaskArg args{[self] {
                if (auto bar = self.lock()) static_cast<TopBar&>(*bar).refreshBadge();
            }};
            getParent()->addChild(makeScreen(ScreenId::Task, args));
        });
    }
    if (auto shop = shopButton_.lock()) {
        shop->addClickEventListener([this](Widget*) {
            playTouch();
            if (!getParent()) return;
            // Clearing the mark makes the removal happen once per guide. The pointer is found by
            // the tag showGuide() gave it, on the same parent.
            if (guiding_) {
                guiding_ = false;
                getParent()->removeChildByTag(GuidLayer::TAG_SCREEN_POINTER);
            }
            getParent()->addChild(makeScreen(ScreenId::Shop));
        });
    }
    if (auto* b = seekWidget<Button>(root, "bar_top/btn_setting")) {
        b->addClickEventListener([this](Widget*) {
            playTouch();
            // One flag switches music and effects together. On the way back on, both are opened
            // before the menu track is started again.
            if (music_) {
                music_ = false;
                if (auto icon = soundIcon_.lock()) icon->loadTexture(SOUND_OFF_FRAME);
                AudioUtil::muteBGMusic();
                AudioUtil::muteEffect();
            } else {
                music_ = true;
                if (auto icon = soundIcon_.lock()) icon->loadTexture(SOUND_ON_FRAME);
                AudioUtil::openBGMusic();
                AudioUtil::openEffect();
                AudioUtil::playBGMusic(GAME_SOUND.MENU_BG, true);
            }
        });
    }
}

void TopBar::refreshBadge() {
    const int n = TaskLayer::getIconNum();
    const bool show = n != 0;
    if (auto badge = badge_.lock()) badge->setVisible(show);
    if (auto particle = particle_.lock()) particle->setVisible(show);
    // lastBadge_ starts at 0, so the first nonzero count is always written. It keeps its value
    // while the badge is hidden: going 3, 0, 3 needs no new text because the label still reads 3.
    if (show && n != lastBadge_) {
        if (auto count = badgeCount_.lock()) count->setString(std::to_string(n));
        lastBadge_ = n;
    }
}

// Runs once per frame and counts frames, not seconds, so the particle's speed follows the frame
// rate. The count is refreshed each time too, so the badge follows changes made anywhere.
void TopBar::stepBadge() {
    refreshBadge();
    // Wraps before use, so the frame number below stays within 0 to 119 and the four quarters
    // cover it exactly.
    if (frame_ == BADGE_CYCLE) frame_ = 0;
    auto particle = particle_.lock();
    auto task = taskButton_.lock();
    if (particle && task) {
        // Once round the button's outline from its lower left corner, a quarter per 30 frames; placed from
        // the frame count so that no rounding builds up over the rounds.
        const engine::Size s = task->getContentSize();
        const int k = frame_;
        // Runs from 1/30 to 1 within each quarter, so a quarter ends exactly on a corner. Frame 74
        // gives 74 % 30 = 14 and side 0.5, the middle of the top edge, moving left.
        const float side = float(k % 30 + 1) / 30;
        engine::Vec2 p;
        if (k < 30)
            p = {s.width * side, 0};
        else if (k < 60)
            p = {s.width, s.height * side};
        else if (k < 90)
            p = {s.width * (1 - side), s.height};
        else
            p = {0, s.height * (1 - side)};
        particle->setPosition(p);
    }
    // Twice a round, 60 frames apart, whether or not the badge is showing.
    if (frame_ == 20 || frame_ == 80) addSparkle();
    ++frame_;
}

// Adds one star at a random spot at least 20 inside the picture's edges, which needs a picture at
// least 40 wide for the bounds to stay in order.
void TopBar::addSparkle() {
    auto sparkleImage = sparkleImage_.lock();
    if (!sparkleImage) return;
    const int w = int(sparkleImage->getContentSize().width);
    // Both coordinates come from the width, as the picture is square.
    const int x = sparkleRandom_.range(20, w - 20);
    const int y = sparkleRandom_.range(20, w - 20);
    auto star = display::newSprite(std::string("#") + SPARKLE_FRAME, float(x), float(y));
    // Starts at nothing, grows to four times its size and shrinks away again, 0.3 s each with a
    // half turn. RemoveSelf ends the sequence, since otherwise finished stars would pile up under
    // the picture.
    star->setScale(0);
    star->runAction(engine::Sequence({
        engine::Spawn({engine::ScaleTo(0.3f, 4), engine::RotateBy(0.3f, 180)}),
        engine::Spawn({engine::ScaleTo(0.3f, 0), engine::RotateBy(0.3f, 180)}),
        engine::RemoveSelf(),
    }));
    sparkleImage->addChild(star);
}

void TopBar::relabel() {
    const int energy = dataUser::getEnergy();
    // Full energy is 100, so the value serves directly as the percentage.
    if (auto bar = energyBar_.lock()) bar->setPercent(float(energy));
    if (auto text = energyText_.lock()) text->setString(std::to_string(energy) + "/100");
    relabelDiamonds();
    relabelCoins();
}

void TopBar::relabelDiamonds() {
    if (auto label = diamonds_.lock()) label->setString(largeNumber(dataUser::getDiamond()));
}

void TopBar::relabelCoins() {
    if (auto label = coins_.lock()) label->setString(largeNumber(dataUser::getCoins()));
}

void TopBar::showGuide() {
    auto shopButton = shopButton_.lock();
    if (!getParent() || !shopButton || !shopButton->getParent()) return;
    guiding_ = true;
    auto guide = GuidLayer::create();
    getParent()->addChild(guide, GuidLayer::Z_ORDER, GuidLayer::TAG_SCREEN_POINTER);
    // The button's position is given in its parent's space, so the parent does the conversion to
    // world space. The size is multiplied by the button's own scale so the highlight matches what
    // is drawn.
    const engine::Vec2 pos = shopButton->getParent()->convertToWorldSpace(shopButton->getPosition());
    const engine::Size size = shopButton->getContentSize();
    guide->showGuideLayer(pos, {size.width * shopButton->getScaleX(), size.height * shopButton->getScaleY()});
}

void TopBar::onEnter() {
    engine::Layer::onEnter();
    // The three listeners are registered once, however often this bar enters a scene.
    if (listening_) return;
    listening_ = true;
    auto& events = engine::eventDispatcher();
    events.addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("RefreshDiamond",
                                            [this](engine::EventCustom&) { relabelDiamonds(); }),
        this);
    events.addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("RefreshCoins", [this](engine::EventCustom&) { relabelCoins(); }),
        this);
    events.addEventListenerWithSceneGraphPriority(
        engine::EventListenerCustom::create("ShowGuideLayer", [this](engine::EventCustom&) { showGuide(); }),
        this);
}

void TopBar::onExit() {
    // The stamp energy has been paid up to (paidUpTo_) is already the stored one, saved with the energy
    // when the bar was built: leaving has nothing to write. Writing it again would only cost a save in the
    // frame the scene changes, and once the next home scene's bar has stored a newer stamp it would roll
    // that back and pay the same span twice.
    engine::Layer::onExit();
}

EnergyStamp resetDayAndRegenerate(const engine::DateTime& now) {
    const bool newDay = DailyReset::isDue(now);
    // Worked out from the stored stamp before the trade changes anything. When there is neither a
    // new day nor a gain, the next line returns without a trade, so most such calls need no save.
    const EnergyRegen::Step step = EnergyRegen::compute(dataUser::getEnergyUpdate(), now);
    if (!newDay && step.gain == 0) return dataUser::getEnergyUpdate();
    const bool saved = dataUser::trade([&](UserData& u) {
        if (newDay) DailyReset::apply(u, now);
        if (step.gain != 0) EnergyRegen::apply(u, step);
    });
    if (!saved && step.gain != 0)
        echoError("energy: the new stamp could not be saved, so no energy is added this time");
    // Read again after the trade, so the caller gets what is really stored and not what was meant
    // to be.
    return dataUser::getEnergyUpdate();
}

engine::LayerPtr create() {
    // Building is kept out of the constructor because the bar must already belong to a shared_ptr:
    // the task button's handler relies on shared_from_this().
    auto bar = std::make_shared<TopBar>();
    bar->build();
    return bar;
}

void fresh() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene) return;
    // Only a direct child of the running scene is found. The cast and the layout check leave alone
    // another kind of node under that tag, or a bar whose layout has been removed.
    auto* bar = dynamic_cast<TopBar*>(scene->getChildByTag(IndexScene::TAG_TOP_BAR));
    if (!bar || !bar->getChildByTag(TAG_ROOT)) return;
    bar->relabel();
}

} // namespace newTopLayer
