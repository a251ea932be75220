/*
 * Runs a swipeable plane showcase: the preview on the current page flies and fires through its
 * levels while one card shows its values, skill and price. create makes a shared State, build
 * fills it with widgets and pages, and the page, button and frame callbacks then work on it.
 * showPage refills the card and restarts the demo that stepDemo advances. onBuy and showCard both
 * turn the page into a catalogue row through pageRow, so the card and the purchase agree. The
 * first and last pages are empty, and reaching one leaves for the home screen.
 */
#include "app/layers/PlaneShowLayer.h"

#include "AudioUtil.h"
#include "app/GameInfo.h"
#include "app/MyApp.h"
#include "app/TextUtil.h"
#include "app/layers/ClosureScreen.h"
#include "app/layers/HangarList.h"
#include "app/layers/PubDialog.h"
#include "app/layers/PubDialogParts.h"
#include "app/layers/SaveNotices.h"
#include "app/layers/Toast.h"
#include "app/sprites/Bullet.h"
#include "app/sprites/Player.h"
#include "app/tables/HangarTrades.h"
#include "app/tables/dataPlayer.h"
#include "app/tables/dataProp.h"
#include "configofgame.h"
#include "display.h"
#include "engine/EventListener.h"
#include "engine/Events.h"
#include "engine/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Lookup.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Panel.h"

#include "engine/Log.h"
#include "engine/WeakRef.h"
#include <algorithm>
#include <cstdio>

namespace PlaneShowLayer {

namespace {

using engine::ui::Widget;
using hangarList::setText;

constexpr float ARROW_GAP = 12; // between the next-page arrow and the close button above it
namespace parts = PubDialog::parts;

// Both members stay null on the two empty end pages, and stepDemo skips a page where either is
// null.
struct Page {
    PreviewPlayerPtr plane;
    std::shared_ptr<BulletLayer> bullets;
};

struct State {
    int param = 0;
    int lastPage = 0; // 1..6, 0 before the first
    // 0 right after a page change, 1 to 4 for the fire levels, 5 while the plane is in its
    // powerful state.
    int level = 0;
    // Seconds left before the next level; 0 makes the next step advance at once.
    float timer = 0;
    std::weak_ptr<engine::Layer> layer;
    engine::ui::WidgetPtr root;
    engine::NodeRef<engine::ui::PageView> pages;
    std::vector<Page> planes; // by page index 0..5
};

template <class T = Widget> T* w(const State& s, const std::string& name) {
    return s.root ? engine::ui::seekWidget<T>(s.root, name) : nullptr;
}

// The plane type of showPlayer for pages 2 to 5.
int planeType(int page) {
    return page - 1;
}

void showCard(State& s, int page) {
    const EquipmentRow row = dataProp::getPlayerEquip(pageRow(page)).value_or(EquipmentRow{});
    if (auto* frame = w<engine::ui::ImageView>(s, "Image_17")) {
        frame->loadTexture(N_EQUIMENT_QUARITY_IMG.at(row.quality));
        frame->setScale(1.3f);
        // The frame is reused for each card, so the icon added below under tag 1 for the previous
        // page must go first, or the icons would pile up.
        frame->removeChildByTag(1);
        const engine::Size fs = frame->getContentSize();
        auto icon = display::newSprite("#" + std::string(EQUIMENT_PLANE_IMG.at(row.icontype)));
        const engine::Size is = icon->getContentSize();
        // Leaves 5 units free on each side: a frame 100 wide and an icon 60 wide give (100 - 10) /
        // 60 = 1.5. Width and height scale separately, so proportions can change; an icon without
        // a size is skipped to avoid dividing by zero.
        if (is.width > 0 && is.height > 0)
            icon->setScale((fs.width - 10) / is.width, (fs.height - 10) / is.height);
        icon->setPosition(fs.width / 2, fs.height / 2);
        frame->addChild(icon, 1, 1);
    }
    setText(w(s, "Label_106"), row.name, {255, 230, 120});
    setText(w(s, "Label_107"), formatText("Lv%d/%d", {row.minLevel, row.maxLevel}));
    setText(w(s, "Label_27_0_2_3_0"), formatText("%d/s", {static_cast<long long>(row.initAttack)}));
    const char* stars[] = {"Image_108", "Image_108_0", "Image_108_0_1", "Image_108_0_1_2",
                           "Image_108_0_1_2_3"};
    for (int i = 0; i < 5; ++i)
        if (auto* star = w(s, stars[i])) star->setVisible(i + 1 <= row.quality);
    auto* price = w(s, "BitmapLabel_118");
    auto* diamond = w(s, "Image_119");
    // Page 2's plane is not sold, which matches onBuy opening the map there. Both branches set
    // text, position and icon, because the same widgets serve the other pages too.
    if (page == 2) {
        parts::setString(price, "Levels drop");
        if (price) price->setPositionX(73);
        if (diamond) diamond->setVisible(false);
    } else {
        parts::setString(price, std::to_string(row.pay));
        if (price) price->setPositionX(122);
        if (diamond) diamond->setVisible(true);
    }
    // Skill id 0 and an id without a skill row end the same way: the name reads NONE, level and
    // description are blank, and the captions are hidden.
    const auto skill = row.skillId ? dataPlayer::getSkill(row.skillId) : std::nullopt;
    setText(w(s, "Label_27_1_0"), skill ? skill->skillName : "NONE");
    setText(w(s, "Label_27_0_0"), skill ? formatText("Lv%d", {skill->skillLevel}) : " ");
    setText(w(s, "Label_27_2_0"), skill ? addLineFeedToStrBySize(skill->description, 25) : " ",
            {220, 220, 220});
    for (const char* caption : {"Label_18_1_0", "Label_18_2"})
        if (auto* c = w(s, caption)) c->setVisible(skill.has_value());
}

void showPage(State& s) {
    if (!s.pages) return;
    const int page = s.pages->getCurrentPageIndex() + 1;
    // Repeated events for the same page stop here; otherwise they would restart the demo, or enter
    // the home screen again from an end page.
    if (page == s.lastPage) return;
    s.lastPage = page;
    if (page == 1 || page == 6) {
        MyApp::enterIndexLayer();
        return;
    }
    engine::logDebug("tag=%d", page);
    showCard(s, page);
    // With level and timer at 0 the next stepDemo raises the level to 1 and calls setLevel(1), so
    // a page left in the middle of its demo starts over.
    s.level = 0;
    s.timer = 0;
}

void stepDemo(State& s, float dt) {
    // Turns the page number into the index used by planes: page 2 is index 1. Before the first
    // page lastPage is 0, which gives -1 and returns, as the end pages do.
    const int index = s.lastPage - 1;
    if (index < 1 || index > 4 || std::size_t(index) >= s.planes.size()) return;
    Page& p = s.planes[std::size_t(index)];
    if (!p.plane || !p.bullets) return;
    // The demo must not use up the game's random numbers.
    const engine::Random saved = engine::services().random;
    s.timer -= dt;
    // Levels 1 to 4 last 2 seconds each and the powerful state 5, a cycle of about 13 seconds. The
    // small tolerance keeps float rounding from costing an extra frame; time beyond zero is
    // dropped, because the timer is set anew.
    if (s.level <= 4 && s.timer <= 1e-4f) {
        s.timer = LEVEL_SECONDS;
        ++s.level;
        if (s.level == 5) {
            s.timer = POWERFUL_SECONDS;
            p.plane->powerful();
        } else {
            p.plane->setLevel(s.level);
        }
    } else if (s.level == 5 && s.timer <= 1e-4f) {
        s.timer = LEVEL_SECONDS;
        s.level = 1;
        p.plane->setLevel(1);
    }
    // The plane runs and fires before the bullets are run, so new shots are already advanced in
    // the frame that creates them.
    p.plane->run();
    if (p.plane->laser.body) p.plane->laser.body->update();
    p.plane->fire(*p.bullets);
    p.bullets->runAll({display::width, display::height});
    p.bullets->stepLooks();
    p.bullets->sweep();
    // Nothing between the copy above and this line may return early, or the demo's draws would
    // stay in the game's generator.
    engine::services().random = saved;
}

void onBuy(const std::shared_ptr<State>& s) {
    AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
    const int page = s->lastPage;
    if (page == 2) {
        MyApp::enterMapScene();
        return;
    }
    const int row = pageRow(page);
    if (!row) return;
    switch (hangar::buyEquipment(row)) {
    case hangar::Outcome::Done:
        hangarList::send("RefreshDiamond");
        Toast::show("Buy Success", 1.5f);
        // The second and third lines' planes each have their event; page 4 now sells its line's row 9.
        if (page == 3) MyApp::statEvent(STAT_EVENT_ID.EVENT_PLANE2);
        if (page == 4) MyApp::statEvent(STAT_EVENT_ID.EVENT_PLANE3);
        break;
    case hangar::Outcome::TooFewDiamonds:
        if (auto l = s->layer.lock())
            l->addChild(
                PubDialog::newXZBZDialog(
                    "Buy Now", GAME_MSG_TEXT.TEXT_37, dataProp::getPlayerEquip(row)->pay, [] {}, "diamond"),
                Z_NOTICE);
        break;
    case hangar::Outcome::NotSaved:
        SaveNotices::showNotSaved();
        break;
    default:
        break;
    }
}

void build(const std::shared_ptr<State>& s) {
    auto layer = s->layer.lock();
    if (!layer) return;
    s->root = hangarList::attachLayout(*layer, GAME_UI.N_PLANE_SHOW_UI);
    if (!s->root) return;
    // Height beyond 960 units, negative on a shorter screen. The view moves by 60 percent of it:
    // at a height of 1136, grow is 176 and the view rises 105.6.
    const float grow = display::height - 960;
    hangarList::growToScreen(w(*s, "Panel_40"));
    if (auto* view = w(*s, "Image_35")) view->setPositionY(view->getPositionY() + grow * 0.6f);
    for (const char* hidden : {"Image_8", "Button_5"})
        if (auto* h = w(*s, hidden)) h->setVisible(false);
    s->pages = w<engine::ui::PageView>(*s, "PageView_25");
    if (!s->pages) return;
    const engine::Size ps = s->pages->getContentSize();
    for (int page = 1; page <= 6; ++page) {
        auto panel = engine::ui::Panel::create();
        panel->setContentSize(ps);
        panel->setTag(page);
        Page p;
        if (page >= 2 && page <= 5) {
            p.bullets = BulletLayer::create();
            panel->addChild(p.bullets, 0, TAG_BULLETS);
            p.plane = showPlayer(planeType(page));
            p.plane->setScale(1.5f);
            p.plane->setLevel(1);
            p.plane->setPosition(ps.width / 2, 0.2f * ps.height + 70);
            panel->addChild(p.plane, 1, TAG_PLANE);
        }
        // The empty end pages are stored too, so an index in planes equals the index in the page
        // view.
        s->planes.push_back(p);
        s->pages->addPage(panel);
    }
    s->pages->addEventListener([s](engine::ui::PageView*, engine::ui::PageViewEventType) { showPage(*s); });
    if (auto* buy = w(*s, "Button_1")) buy->addClickEventListener([s](Widget*) { onBuy(s); });
    auto arrow = [s](const char* name, int step) {
        if (auto* b = w(*s, name))
            b->addClickEventListener([s, step](Widget*) {
                AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
                // From page 2 a step of -1 reaches the first, empty page, which showPage treats as
                // leaving.
                if (s->pages) s->pages->scrollToPage(s->pages->getCurrentPageIndex() + step);
            });
    };
    arrow("Button_3", -1);
    arrow("Button_4", 1);
    // The close button returns home as soon as the touch begins.
    auto close = engine::ui::Button::create();
    close->setName(CLOSE_BUTTON);
    close->loadTextureNormal("libaoguanbibai.png");
    close->loadTexturePressed("libaoguanbibai.png");
    close->setScale(1.5f);
    const engine::Size cs = close->getContentSize();
    close->setPosition(display::width - 0.7f * cs.width, display::height - 176 - 0.7f * cs.height);
    s->root->addChild(close, 10);
    // The arrows stand at the middle of the page view, which moves with the screen's height, and below the
    // close button, which keeps its distance from the top: on a short screen the button would take their taps.
    if (auto* view = w(*s, "Image_35")) {
        // On a screen 960 high with a button 80 high, the centre is at 960 - 176 - 56 = 728 and
        // the bottom at 728 - 60 = 668; an arrow 60 high at scale 1 then has its centre at 668 -
        // 30 - 12 = 626 at most.
        const float closeBottom = close->getPositionY() - 0.5f * cs.height * close->getScaleY();
        for (const char* name : {"Button_3", "Button_4"})
            if (auto* b = w(*s, name)) {
                const float half = 0.5f * b->getContentSize().height * b->getScaleY();
                b->setPositionY(std::min(view->getPositionY() + view->getContentSize().height / 2,
                                         closeBottom - half - ARROW_GAP));
            }
    }
    auto touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    // A touch outside the button returns false and goes on to other widgets. The pointer is raw
    // because the listener is bound to this same button below; a strong one would let the button
    // keep itself alive.
    touch->onTouchBegan = [raw = close.get()](const engine::Touch& t) {
        if (!raw->hitTest(t.getLocation())) return false;
        MyApp::enterIndexLayer();
        return true;
    };
    engine::eventDispatcher().addEventListenerWithSceneGraphPriority(touch, close.get());

    // Indexes start at 0, so 1 and 4 are pages 2 and 5; the pages must have been added before.
    s->pages->setCurrentPageIndex(s->param == 0 ? 1 : 4);
    // Fills the first card whether or not setting the index raised an event; a second call for the
    // same page is stopped by lastPage.
    showPage(*s);
}

} // namespace

int pageRow(int page) {
    // The row whose card, price and item a page shows and sells. The preview flies the bodies 1, 4, 7 and
    // 37: page 4 sells the top of the line whose first plane it flies (row 9, quality 5, 3000 diamonds).
    switch (page) {
    case 2:
        return 1;
    case 3:
        return 4;
    case 4:
        return 9;
    case 5:
        return 37;
    default:
        return 0;
    }
}

engine::LayerPtr create(int param) {
    auto s = std::make_shared<State>();
    s->param = param;
    showAndroidAd();
    display::addSpriteFramesWithFile(GAME_IMAGE.ZHANSHI_FILE, GAME_IMAGE.ZHANSHI_IMG);
    return ClosureScreen::create<State>(
        s, {.name = NODE_NAME,
            .build =
                [](const std::shared_ptr<State>& st, engine::Layer& l) {
                    build(st);
                    // The layer's scheduler keeps these closures, so they hold the state weakly
                    // and look it up at each call; when the state or the layer is gone they do
                    // nothing.
                    std::weak_ptr<State> weak = st;
                    l.scheduleOnce(
                        [weak](float) {
                            auto st2 = weak.lock();
                            if (auto l2 = st2 ? st2->layer.lock() : nullptr)
                                l2->scheduleUpdate([weak](float dt) {
                                    if (auto st3 = weak.lock()) stepDemo(*st3, dt);
                                });
                        },
                        START_DELAY, "startDemo");
                },
            .back = [](const std::shared_ptr<State>&) { MyApp::enterIndexScene(); },
            .exit = [](State&) { display::removeSpriteFramesWithFile(GAME_IMAGE.ZHANSHI_FILE); }});
}

} // namespace PlaneShowLayer
