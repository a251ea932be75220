/*
 * Builds the lottery screen and runs its draws. create() loads the layout, fits it to the screen's
 * height and hands one shared Screen to both button listeners, which go through onPress. A press
 * on the draw button calls draw(), which picks a prize, checks it against the catalogue and books
 * it with its price in one dataUser::trade; only a draw that went through starts the opening
 * animation and the timed re-entry of the scene. While the tutorial stands at this screen's step,
 * the first press of either button also ends that step.
 */
#include "app/layers/LotteryLayer.h"

#include "AudioUtil.h"
#include "app/MyApp.h"
#include "app/layers/BackKey.h"
#include "app/layers/PubDialog.h"
#include "app/layers/PubDialogParts.h"
#include "app/layers/SaveNotices.h"
#include "app/layers/guide/GuidLayer.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/layers/guide/TextGuideLayer.h"
#include "app/layers/newTopLayer.h"
#include "app/tables/ItemIcon.h"
#include "app/tables/Saturating.h"
#include "app/tables/Trade.h"
#include "app/tables/dataProp.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Actions.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Lookup.h"

#include "engine/Log.h"
#include "engine/WeakRef.h"
#include <array>
#include <cmath>
#include <cstdio>

namespace LotteryLayer {

namespace {

using engine::ui::Widget;

constexpr int TAG_BACK = 1, TAG_DRAW = 2;
// The wormhole opens inside the vault (z 1), under the doors (z 2).
constexpr int Z_HINT = 100, Z_PRIZE = 100, Z_WORMHOLE = 1;
// Prize colours by tier 1..5.
constexpr std::array<engine::Color3B, 5> TIER_COLORS = {
    engine::Color3B{2, 188, 33}, {0, 88, 172}, {162, 0, 172}, {246, 129, 0}, {252, 203, 0}};
constexpr engine::Color3B TITLE_COLOR{252, 203, 0};
constexpr float STAR_STEP = 30;
constexpr int OUTLINE = 3;
// How far down from the top the top bar's task and shop buttons reach, and a gap under them.
constexpr float TOP_BAR_DEPTH = 172 + 10;

// What the press handler and the animation share; the widgets belong to the screen's layer.
struct Screen {
    // Weak because the layer owns the buttons, whose listeners own this struct: a strong pointer
    // would close a cycle and the layer would never be freed.
    std::weak_ptr<engine::Layer> layer;
    engine::NodeRef<Widget> panel;
    engine::NodeRef<Widget> drawButton;
    engine::NodeRef<Widget> leftDoor;
    engine::NodeRef<Widget> rightDoor;
    engine::NodeRef<engine::Node> hint;
    // True from create() until the first press; it makes endGuide run once at most.
    bool guiding = false;
    // Set once a draw has gone through and not cleared again: the lottery scene is entered anew
    // instead. A refused or unsaved draw leaves it false, so the player may press again.
    bool drawing = false;
};

// A node's position is in its parent's coordinates, so the parent does the conversion; without a
// parent the position is returned as it stands.
engine::Vec2 worldOf(engine::Node* node) {
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                             : node->getPosition();
}

// Lights one door: a panel picture on the door, and on that a ray that slides 20 units each way
// while it darkens. The left door mirrors the right one's pictures. The ray takes 0.5 s to move
// and 0.5 s to fade, so it is gone after the 1 s that runOpening lets the doors wait.
void showDoorLight(Widget& door, const char* panelFrame, engine::Vec2 at, bool left) {
    auto light = display::newSprite(std::string("#") + panelFrame, at.x, at.y);
    if (left) light->setFlippedX(true);
    door.addChild(light);
    auto ray = display::newSprite(std::string("#lottery_ui_light1.png"));
    ray->setAnchorPoint(left ? engine::Vec2{0, 0} : engine::Vec2{1, 1});
    ray->setPosition(left ? engine::Vec2{0, -30} : engine::Vec2{195, 220});
    if (left) ray->setFlippedY(true);
    const engine::Vec2 to = left ? engine::Vec2{20, -50} : engine::Vec2{215, 240};
    ray->runAction(engine::Sequence({
        engine::Spawn({engine::TintTo(0.5f, display::COLOR_BLACK), engine::MoveTo(0.5f, to)}),
        engine::FadeOut(0.5f),
    }));
    light->addChild(ray);
}

} // namespace

engine::Color4B outlineFor(engine::Color3B text) {
    // Black or white, whichever stands further from the text, so that the text reads on any backdrop.
    auto lin = [](double c) {
        c /= 255;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double l = 0.2126 * lin(text.r) + 0.7152 * lin(text.g) + 0.0722 * lin(text.b);
    const bool dark = (l + 0.05) / 0.05 >= 1.05 / (l + 0.05);
    return dark ? engine::Color4B{20, 12, 40, 255} : engine::Color4B{255, 255, 255, 255};
}

namespace {

// A text in the prize or caption colour with an outline that keeps it readable over clouds and the vault.
engine::LabelPtr outlinedText(const std::string& text, engine::Color3B colour) {
    auto label = engine::Label::create(text, "", 30);
    label->setTextColor({colour.r, colour.g, colour.b, 255});
    label->enableOutline(outlineFor(colour), OUTLINE);
    return label;
}

// The quality frame carries the icon, the stars and the name as its children, so the single scale
// that runOpening animates on the outer node moves them all together.
engine::NodePtr prizeNode(const Prize& prize, const EquipmentRow& row) {
    auto node = display::newNode();
    node->setName(PRIZE_NAME);
    const ItemIcon icon = equipmentIcon(row);
    auto frame = display::newSprite("#" + icon.qualityFrame);
    node->addChild(frame);
    const engine::Size size = frame->getContentSize();
    frame->addChild(display::newSprite("#" + icon.frame, size.width / 2, size.height / 2));
    // One star per tier, 30 apart and centred under the frame: three stars stand at -30, 0 and +30
    // from its middle, two at -15 and +15. A tier of 0 draws none.
    const int n = prize.tier;
    for (int i = 1; i <= n; ++i)
        frame->addChild(
            display::newSprite(std::string("#xiaoxingxing.png"),
                               size.width / 2 - float(n + 1) / 2 * STAR_STEP + float(i) * STAR_STEP, -30));
    // The tier is clamped to 1..5 before it becomes an index, so a tier outside the table takes
    // the nearest end's colour.
    auto name = outlinedText(row.name, TIER_COLORS[std::size_t(std::clamp(prize.tier, 1, 5) - 1)]);
    name->setName(PRIZE_TEXT_NAME);
    name->setPosition(size.width / 2, -70);
    frame->addChild(name);
    return node;
}

// Plays the opening on a time line counted from the press: the doors part from 1 s to 2 s, the
// wormhole grows from 1.5 s to 3.5 s, the prize from 2.5 s to 3.5 s, and both are gone at 7 s. The
// parts are separate actions, so a change to one delay needs the others checked.
void runOpening(Screen& s, const Prize& prize) {
    // Comes first: the door lights and the wormhole below take their frames from this atlas.
    display::addSpriteFramesWithFile(ATLAS, ATLAS_IMAGE);
    if (s.leftDoor) {
        showDoorLight(*s.leftDoor, "lottery_ui_tansuoleft.png", {0, 96}, true);
        s.leftDoor->runAction(engine::Sequence({engine::DelayTime(1), engine::MoveBy(1, {-500, 0})}));
    }
    if (s.rightDoor) {
        showDoorLight(*s.rightDoor, "lottery_ui_tansuoright.png", {-5, 94}, false);
        s.rightDoor->runAction(engine::Sequence({engine::DelayTime(1), engine::MoveBy(1, {500, 0})}));
    }
    if (s.hint)
        s.hint->runAction(engine::Sequence(
            {engine::DelayTime(1), engine::Spawn({engine::RotateBy(0.5f, 360), engine::ScaleTo(0.5f, 0.2f),
                                                  engine::FadeOut(0.5f)})}));
    // Without the button or the panel there is nowhere to show the prize; the draw is already
    // booked and onPress still re-enters the scene.
    if (!s.drawButton || !s.panel) return;
    s.drawButton->setVisible(false);
    // The wormhole opens and the prize comes out where the doors part; the draw button stands below them.
    const engine::Vec2 at = s.leftDoor ? s.leftDoor->getPosition() : s.drawButton->getPosition();

    auto hole = display::newSprite(std::string("#lottery_ui_wormhole1.png"), at.x, at.y);
    hole->setName(WORMHOLE_NAME);
    auto frames = engine::Animation::create({}, 0.05f);
    for (int i = 1; i <= 10; ++i)
        frames->addSpriteFrameWithName("lottery_ui_wormhole" + std::to_string(i) + ".png");
    // The frame loop runs beside the sequence below, which only scales, waits and fades.
    hole->runAction(engine::RepeatForever(engine::Animate(frames)));
    hole->setScale(0);
    hole->runAction(engine::Sequence(
        {engine::DelayTime(1.5f), engine::ScaleTo(2, 4), engine::DelayTime(3), engine::FadeOut(0.5f)}));
    s.panel->addChild(hole, Z_WORMHOLE);

    if (auto row = dataProp::getPlayerEquip(prize.equipmentId)) {
        auto node = prizeNode(prize, *row);
        node->setPosition(at);
        node->setScale(0);
        node->runAction(engine::Sequence({engine::DelayTime(2.5f), engine::ScaleTo(1, 1),
                                          engine::DelayTime(3), engine::ScaleTo(0.5f, 0)}));
        s.panel->addChild(node, Z_PRIZE);
    }
}

// The tutorial's step 4 ends at the first press of either button: the text comes 6 s later over
// whatever screen is showing, and closing it returns to the home screen.
void endGuide(Screen& s) {
    // Cleared before the scene is looked up, so that the step is stored once even when no scene is
    // running.
    s.guiding = false;
    GuideProgress::store(5);
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    if (!scene) return;
    auto text = TextGuideLayer::create();
    // The text's own action keeps this callback, so it holds the text weakly; a shared_ptr here
    // would make the text keep itself alive.
    std::weak_ptr<TextGuideLayer> weak = text;
    text->runAction(engine::Sequence({engine::DelayTime(6), engine::CallFunc([weak] {
                                          auto t = weak.lock();
                                          if (!t) return;
                                          t->showTextGuideLayer(GAME_GUIDE_TEXT.TEXT_8,
                                                                {display::cx, display::cy - 100},
                                                                {display::width * 0.7f, 190}, [weak] {
                                                                    if (auto t2 = weak.lock())
                                                                        t2->removeFromParent();
                                                                    MyApp::enterIndexLayer();
                                                                });
                                          // Looked up again, because after 6 s another scene may
                                          // be running than the one the text was added to.
                                          if (auto* sc = engine::Director::instance().getRunningScene())
                                              sc->removeChildByTag(TAG_GUIDE);
                                      })}));
    scene->addChild(text, TextGuideLayer::Z_ORDER);
}

void onPress(const std::shared_ptr<Screen>& s, int tag) {
    AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
    // Stands before the tag is tested, so leaving by the back button ends the tutorial step just
    // as a draw does, and so does a draw that is then refused.
    if (s->guiding) endGuide(*s);
    if (tag == TAG_BACK) {
        MyApp::enterIndexLayer();
        return;
    }
    // One draw per screen: a press while the doors open is ignored before anything is charged.
    if (s->drawing) return;
    // Filled in by draw() only when it returns Drawn; on the other results it must not be shown.
    Prize prize;
    const Draw result = draw(prize);
    if (result == Draw::TooFewDiamonds) {
        MassageDialogOptions notice;
        notice.str = GAME_TEXT.LJTS;
        if (auto layer = s->layer.lock()) layer->addChild(PubDialog::newMassageDialog(notice));
        return;
    }
    if (result == Draw::NotSaved) SaveNotices::showNotSaved();
    // NotSaved ends here after its notice, with `drawing` still false and no animation begun.
    if (result != Draw::Drawn) return;
    s->drawing = true;
    MyApp::statEvent(STAT_EVENT_ID.EVENT_LOTTERY);
    AudioUtil::playEffect(GAME_SOUND.OPEN_TRANSFORM_EFFECT);
    // Comes after the trade, which has changed the diamonds by then.
    newTopLayer::fresh();
    runOpening(*s, prize);
    if (auto layer = s->layer.lock())
        layer->runAction(engine::Sequence(
            {engine::DelayTime(RELOAD_SECONDS), engine::CallFunc([] { MyApp::enterLotteryScene(); })}));
}

} // namespace

// Walks the odds in table order, adding them up until the sum reaches k / 10. With rows of 0.5,
// 0.3 and 0.2, k = 7 passes the first (0.5 < 0.7) and takes the second (0.8). The odds are thus
// resolved in tenths, and the order of the rows matters. When the sum never reaches k / 10, tier 2
// is the fallback.
int tierFor(int k) {
    const double r = k / 10.0;
    double sum = 0;
    for (const QualityOdds& row : dataProp::getLottery2()) {
        sum += row.probability;
        if (sum >= r) return row.quality;
    }
    return 2;
}

// The same walk as tierFor in hundredths, over the pool of one tier. The fallback 2 is an
// equipment id here, returned for a tier without a pool or a pool whose sum stays below k / 100.
int itemFor(int tier, int k) {
    const double r = k / 100.0;
    double sum = 0;
    // Held in a local copy, so that the iterator found in it stays valid through the loop.
    const auto pools = dataProp::getLottery();
    auto pool = pools.find(tier);
    if (pool == pools.end()) return 2;
    for (const LotteryEntry& row : pool->second) {
        sum += row.probability;
        if (sum >= r) return row.id;
    }
    return 2;
}

// The tier comes first, since it chooses the pool for the second roll. The ranges match the
// divisors in tierFor and itemFor: 1..10 over 10, 1..100 over 100.
Prize roll(engine::Random& random) {
    Prize p;
    p.tier = tierFor(random.range(1, 10));
    p.equipmentId = itemFor(p.tier, random.range(1, 100));
    return p;
}

// The price is checked before anything is rolled, and `prize` is written only after the trade is
// saved, so a failed draw leaves the caller's value as it was.
Draw draw(Prize& prize) {
    // Defaults to true: a player whose settings lack the key still has the free first draw.
    const bool first = engine::services().settings->getBool(GAME_KEY.FIRST_LOTTERY, true);
    if (!first && dataUser::getDiamond() < PRICE) return Draw::TooFewDiamonds;
    Prize p;
    if (first) {
        // Only the id is set; the tier keeps the default that Prize gives it.
        p.equipmentId = FIRST_PRIZE;
    } else {
        p = roll(engine::services().random);
        engine::logDebug("quality = %d, playerEuipID = %d", p.tier, p.equipmentId);
    }
    // A prize the catalogue does not know would be paid for and never granted.
    if (!dataProp::getPlayerEquip(p.equipmentId)) {
        echoError("lottery: equipment " + std::to_string(p.equipmentId) +
                  " has no catalogue row; nothing drawn");
        // Shares the result of a failed trade, so onPress shows the same notice and nothing is
        // charged.
        return Draw::NotSaved;
    }
    std::vector<TradeSetting> flags;
    // Goes into the trade with the equipment instead of being set beforehand, so the free draw is
    // not used up by a draw that stops earlier.
    if (first) flags.push_back({GAME_KEY.FIRST_LOTTERY, false});
    const bool saved = dataUser::trade(
        [&](UserData& u) {
            dataUser::gift_addEquipment(p.equipmentId);
            // Free draws count for the task too; only the price depends on `first`.
            saturating::raise(u.task.task45, 1);
            if (!first) saturating::raise(u.diamond, -PRICE);
        },
        flags);
    if (!saved) return Draw::NotSaved;
    prize = p;
    return Draw::Drawn;
}

engine::LayerPtr create() {
    auto layer = display::newLayer();
    layer->setName(NODE_NAME);
    // The lottery answers no back key, and nothing beneath it hears one.
    BackKey::ignore(*layer);
    auto s = std::make_shared<Screen>();
    s->layer = layer;

    auto bg = display::newSprite(std::string(GAME_IMAGE.INDEX_BG_IMAGE));
    bg->setAnchorPoint({0, 0});
    layer->addChild(bg, -1);

    auto root = engine::ui::loadLayout(GAME_UI.N_LOTTERY_UI);
    if (!root) return layer; // the loader said why
    root->setAnchorPoint({0, 0});
    root->setPosition(0, 0);
    root->setContentSize({display::width, display::height});
    layer->addChild(root);
    using engine::ui::seekWidget;
    s->panel = seekWidget<Widget>(root, "Panel_4");
    s->drawButton = seekWidget<Widget>(root, "Button_1");
    s->leftDoor = seekWidget<Widget>(root, "Image_8");
    s->rightDoor = seekWidget<Widget>(root, "Image_8_0");
    auto* back = seekWidget<Widget>(root, "Button_11");
    auto* price = seekWidget<Widget>(root, "Label_16");

    // The layout is drawn for a 960-high screen: the panel grows to the visible height and its content
    // moves up by half the difference, so that it stays centred.
    const float extra = display::height - 960;
    if (s->panel) {
        s->panel->setContentSize(
            {s->panel->getContentSize().width, s->panel->getContentSize().height + extra});
        for (const auto& child : s->panel->getChildren())
            child->setPositionY(child->getPositionY() + extra / 2);
    }
    // On a short screen the vault would reach up into the top bar's buttons: it and its doors shrink
    // about their bottom edge, which stays above the caption under them.
    if (auto* vault = seekWidget<Widget>(root, "Image_vault")) {
        const float h = vault->getContentSize().height * vault->getScaleY();
        const float bottom = vault->getPositionY() - h / 2, limit = display::height - TOP_BAR_DEPTH;
        if (h > 0 && bottom + h > limit && limit > bottom) {
            const float k = (limit - bottom) / h;
            for (Widget* part : {vault, s->leftDoor.get(), s->rightDoor.get()})
                if (part) {
                    part->setScale(part->getScaleX() * k, part->getScaleY() * k);
                    part->setPositionY(bottom + k * h / 2);
                }
        }
    }

    if (price) {
        PubDialog::parts::setString(price, std::to_string(PRICE));
        auto title = outlinedText(GAME_MSG_TEXT.TEXT_13, TITLE_COLOR);
        title->setName(TITLE_NAME);
        // Centred over the price, whose x is taken as its left edge.
        title->setPosition(price->getPositionX() + price->getContentSize().width / 2,
                           price->getPositionY() + 100);
        if (price->getParent()) price->getParent()->addChild(title);
        auto diamond = display::newSprite(std::string("#zuanshi.png"), -20, 20);
        diamond->setScale(0.5f);
        price->addChild(diamond);
    }
    if (back) {
        back->setTag(TAG_BACK);
        back->addClickEventListener([s](Widget*) { onPress(s, TAG_BACK); });
    }
    if (s->drawButton) {
        s->drawButton->setTag(TAG_DRAW);
        for (const char* name : {"Image_17_0", "Image_17"})
            if (auto* w = seekWidget<Widget>(s->drawButton, name)) w->setVisible(false);
        s->drawButton->addClickEventListener([s](Widget*) { onPress(s, TAG_DRAW); });
        if (s->panel) {
            auto hint = display::newSprite(std::string("#zhuuiclick.png"), s->drawButton->getPositionX(),
                                           s->drawButton->getPositionY());
            s->hint = hint.get();
            s->panel->addChild(hint, Z_HINT);
        }
    }

    // Needs the button as well as the step, since the guide points at it. It goes on the scene,
    // not on this layer, which is why endGuide removes it by its tag.
    if (GuideProgress::read(GuideProgress::Reader::Other) == GUIDE_STEP && s->drawButton) {
        s->guiding = true;
        if (auto* scene = engine::Director::instance().getRunningScene()) {
            auto guide = GuidLayer::create();
            scene->addChild(guide, GuidLayer::Z_ORDER, TAG_GUIDE);
            // The content size ignores the button's scale, so the scale is multiplied in to match
            // the size on screen.
            const engine::Size size = s->drawButton->getContentSize();
            guide->showGuideLayer(worldOf(s->drawButton), {size.width * s->drawButton->getScaleX(),
                                                           size.height * s->drawButton->getScaleY()});
        }
    }
    // No key listener: the back key does nothing here.
    return layer;
}

} // namespace LotteryLayer
