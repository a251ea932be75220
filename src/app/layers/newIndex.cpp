/*
 * Runs the home screen, with its equipped items and flying demo plane, and the dialog that shows
 * one equipment slot. The home layer starts empty and is built on its first entry, when its parent
 * scene is known: layout, buttons, demo plane, slot icons, then the tutorial pointer. The Home
 * state lives in the layer's enter hook, and the button and dialog callbacks reach it through weak
 * pointers. Home and slot dialog share one flag that tells whether a tutorial overlay is up; a
 * guided button clears it and removes the pointer before acting.
 */
#include "app/layers/newIndex.h"
#include "app/layers/BackKey.h"

#include "AudioUtil.h"
#include "app/GameInfo.h"
#include "app/MyApp.h"
#include "app/ScreenRegistry.h"
#include "app/layers/HangarList.h"
#include "app/layers/PubDialog.h"
#include "app/layers/PubDialogParts.h"
#include "app/layers/WingClearance.h"
#include "app/layers/guide/GuidLayer.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/layers/guide/TextGuideLayer.h"
#include "app/sprites/Bullet.h"
#include "app/tables/ItemIcon.h"
#include "app/tables/dataProp.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Events.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SpriteFrameCache.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Lookup.h"
#include <array>
#include <cstdio>

namespace newIndex {

namespace {

using engine::ui::Widget;

constexpr int TAG_SCREEN_POINTER = GuidLayer::TAG_SCREEN_POINTER;
constexpr int TAG_SLOT_POINTER = GuidLayer::TAG_SLOT_DIALOG_POINTER;
constexpr int TAG_TEXT_BOX = TextGuideLayer::TAG_HOME_TEXT;
constexpr float DEMO_SCALE = 1.5f;
constexpr float ICON_MARGIN = 10;
constexpr float SLOT_POINTER_DELAY = 0.3f;

engine::Scene* runningScene() {
    return engine::Director::instance().getRunningScene();
}

void playTouch() {
    AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT, false);
}

// A position is given in the parent's space, so the parent converts it. The result is the widget's
// centre only when its anchor is in the middle.
engine::Vec2 worldCentre(const Widget& w) {
    return w.getParent() ? w.getParent()->convertToWorldSpace(w.getPosition()) : w.getPosition();
}

// Puts the quality frame into `frame` and the icon over it, centred and fitted to the frame less 10 px.
void showItem(engine::ui::ImageView& frame, const std::string& qualityFrame, const std::string& icon) {
    frame.loadTexture(qualityFrame);
    frame.removeAllChildren();
    auto sprite = engine::Sprite::createWithSpriteFrameName(icon);
    if (!sprite) {
        engine::logWarning("home: no icon frame %s", icon.c_str());
        return;
    }
    const engine::Size box = frame.getContentSize();
    const engine::Size s = sprite->getContentSize();
    // Each axis is scaled on its own, so the icon fills the square whatever its shape: a 50 x 100
    // icon in a 110 x 110 frame gets scales 2 and 1. An empty size would divide by zero.
    if (s.width > 0 && s.height > 0)
        sprite->setScale((box.width - ICON_MARGIN) / s.width, (box.height - ICON_MARGIN) / s.height);
    sprite->setPosition(box.width / 2, box.height / 2);
    frame.addChild(sprite);
}

// Slot numbers are 1 body, 2 armor, 3 wingman and 4 weapons, and any other number also reads the
// weapons. The home buttons and the dialog's tabs use the same numbering.
EquipmentInfo slotData(int slot) {
    switch (slot) {
    case 1:
        return dataUser::getBodyData();
    case 2:
        return dataUser::getArmorData();
    case 3:
        return dataUser::getWingmanData();
    default:
        return dataUser::getWeaponsData();
    }
}

// Takes the kind of a catalogue row, not a slot number; anything outside 1 to 3 gets the HUJIA
// text.
const char* kindText(int kind) {
    switch (kind) {
    case 1:
        return GAME_TEXT.JITI;
    case 2:
        return GAME_TEXT.FASHEQI;
    case 3:
        return GAME_TEXT.FUJI;
    default:
        return GAME_TEXT.HUJIA;
    }
}

// A pointer overlay over `w` on `parent`.
void pointAt(engine::Node& parent, const Widget& w, int tag, bool byScale) {
    auto guide = GuidLayer::create();
    // Added before it is shown, because showGuideLayer converts the point into its own space only
    // once it has a parent.
    parent.addChild(guide, GuidLayer::Z_ORDER, tag);
    engine::Size s = w.getContentSize();
    // The content size leaves out the widget's own scale: a button 100 wide at scale 1.5 needs a
    // hole 150 wide.
    if (byScale) s = {s.width * w.getScaleX(), s.height * w.getScaleY()};
    guide->showGuideLayer(worldCentre(w), s);
}

// --- home screen --------------------------------------------------------------------------------

struct Home {
    // Weak, because the layer's enter hook owns this state and a strong pointer back would keep
    // both alive for good.
    std::weak_ptr<engine::Layer> layer;
    std::weak_ptr<engine::Node> scene; // the home scene the screen entered
    // True while a tutorial overlay is up. It is a shared pointer so that the slot dialog can read
    // and change the same flag.
    std::shared_ptr<bool> guide = std::make_shared<bool>(false);
    DemoTimeline demo;
    std::shared_ptr<Player> plane;
    std::shared_ptr<BulletLayer> bullets;
    engine::NodePtr demoLayer;
    engine::ui::WidgetPtr root;
    // Set at the first entry, so that entering again does not build a second set of controls.
    bool entered = false;
    bool quitOpen = false;
};

// Null when the layout failed to load or has no such control, so callers check before use.
Widget* widget(const Home& h, const std::string& name) {
    return h.root ? engine::ui::seekWidget<Widget>(h.root, name) : nullptr;
}

// Shows the overlay for the stored step: step 1 opens a text box and then points at btn_start,
// steps 2, 3 and 5 point at btn_weapon, step 4 at btn_mode. Any other step, such as 0 for done,
// shows nothing and leaves the flag as it was.
void showTutorial(const std::shared_ptr<Home>& h) {
    auto scene = h->scene.lock();
    if (!scene) return;
    const int step = GuideProgress::read(GuideProgress::Reader::Home);
    Widget* target = nullptr;
    bool byScale = false;
    switch (step) {
    case 1: {
        auto box = TextGuideLayer::create();
        scene->addChild(box, TextGuideLayer::Z_ORDER, TAG_TEXT_BOX);
        std::weak_ptr<Home> weak = h;
        box->showTextGuideLayer(GAME_GUIDE_TEXT.TEXT_1, {display::cx, display::cy - 100},
                                {TextGuideLayer::BOX_WIDTH, 300}, [weak] {
                                    auto home = weak.lock();
                                    if (!home) return;
                                    auto s = home->scene.lock();
                                    if (!s) return;
                                    // The box takes every touch while it shows, so it has to go
                                    // before the player can reach the start button through the
                                    // pointer's hole.
                                    s->removeChildByTag(TAG_TEXT_BOX);
                                    if (auto* start = widget(*home, "btn_start"))
                                        pointAt(*s, *start, TAG_SCREEN_POINTER, false);
                                });
        *h->guide = true;
        return;
    }
    case 2:
    case 3:
    case 5:
        target = widget(*h, "btn_weapon");
        break;
    case 4:
        target = widget(*h, "btn_mode");
        byScale = true;
        break;
    default:
        return;
    }
    if (!target) return;
    pointAt(*scene, *target, TAG_SCREEN_POINTER, byScale);
    *h->guide = true;
}

// Removes every overlay of the tutorial step, and an open slot dialog, before the quit dialog opens.
void clearTutorial(Home& h) {
    if (!*h.guide) return;
    *h.guide = false;
    if (auto scene = h.scene.lock()) {
        scene->removeChildByTag(TAG_QUIT_DIALOG);
        scene->removeChildByTag(TAG_SCREEN_POINTER);
        scene->removeChildByTag(TAG_TEXT_BOX);
    }
    // The slot dialog and its pointer were added to the running scene, so they are looked up there
    // and not in the stored home scene.
    if (engine::Scene* running = runningScene()) {
        running->removeChildByTag(TAG_SLOT_DIALOG);
        running->removeChildByTag(TAG_SLOT_POINTER);
    }
}

// Reached only when nothing above the home screen claimed the key: an open quit dialog takes the next
// press itself and closes.
void onBackKey(const std::shared_ptr<Home>& h) {
    auto scene = h->scene.lock();
    if (!scene || h->quitOpen) return;
    // The overlays go before the dialog opens, since they would swallow the touches meant for it.
    clearTutorial(*h);
    h->quitOpen = true;
    std::weak_ptr<Home> weak = h;
    auto dialog = PubDialog::QuitDialog(PubDialog::saveAndQuit, [weak] {
        auto home = weak.lock();
        if (!home) return;
        home->quitOpen = false;
        // The step is read again from the settings, so a hint removed above comes back when the
        // dialog is dismissed.
        showTutorial(home);
    });
    // Over the top bar, whose buttons it must keep from the player while it asks.
    scene->addChild(dialog, Z_QUIT_DIALOG, TAG_QUIT_DIALOG);
}

void fillSlots(Home& h) {
    const PlayerLoadout items = equippedLoadout();
    // The cast drops any fraction of the power before it is shown.
    if (auto* power = widget(h, "AtlasLabel_22"))
        PubDialog::parts::setString(power, std::to_string(static_cast<long long>(getPlayerPower(items))));
    struct Slot {
        const char* frame;
        const EquipmentInfo* item;
    };
    // The frame names do not follow the item names: img_weapon shows the body and
    // img_second_weapon the weapons.
    const std::array<Slot, 4> slots = {{{"img_weapon", &items.body},
                                        {"img_sheield", &items.armor},
                                        {"img_wingman", &items.wingman},
                                        {"img_second_weapon", &items.weapons}}};
    for (const Slot& s : slots) {
        auto* frame = dynamic_cast<engine::ui::ImageView*>(widget(h, s.frame));
        if (!frame) continue;
        auto row = dataProp::getPlayerEquip(s.item->id);
        if (!row) {
            // The slot keeps the picture it had, and the remaining slots are still filled.
            engine::logWarning("home: slot %s holds item %d without a catalogue row", s.frame, s.item->id);
            continue;
        }
        // The slot button stays under the icon: only the icon is replaced.
        auto button = frame->getChildren();
        const ItemIcon icon = equipmentIcon(*row);
        frame->loadTexture(N_EQUIMENT_QUARITY_IMG.at(s.item->quality));
        // The loop walks a copy of the child list, so removing a child does not disturb it.
        // Children that are not widgets are icons from an earlier fill, and without their removal
        // each refill would stack another one.
        for (auto& c : button)
            if (!dynamic_cast<Widget*>(c.get())) frame->removeChild(c.get());
        auto sprite = engine::Sprite::createWithSpriteFrameName(icon.frame);
        if (!sprite) continue;
        const engine::Size box = frame->getContentSize();
        const engine::Size is = sprite->getContentSize();
        if (is.width > 0 && is.height > 0)
            sprite->setScale((box.width - ICON_MARGIN) / is.width, (box.height - ICON_MARGIN) / is.height);
        sprite->setPosition(box.width / 2, box.height / 2);
        frame->addChild(sprite, 1);
    }
}

void stepDemo(Home& h, float dt) {
    if (!h.plane || !h.bullets) return;
    // The demo's shots roll their crits like a battle's; they must not use up the game's numbers, which
    // the next battle and its drops draw from.
    const engine::Random gameNumbers = engine::services().random;
    // The destructor puts the numbers back however the function ends, even by an exception. It
    // refers to gameNumbers, which must therefore be declared first so that it is destroyed last.
    struct Restore {
        const engine::Random& saved;
        ~Restore() { engine::services().random = saved; }
    } restore{gameNumbers};
    h.demo.step(dt, *h.plane);
    h.plane->run();
    // A plane may lack some of these beams, so each pointer is tested.
    for (const LaserPtr& beam : {h.plane->laser.body, h.plane->laser.wingmanLeft, h.plane->laser.wingmanRight,
                                 h.plane->laser.weapons})
        if (beam) beam->update();
    h.plane->fire(std::nullopt, *h.bullets);
    h.bullets->runAll({display::width, display::height});
    h.bullets->stepLooks();
    h.bullets->sweep();
}

// A guided control clears the flag and the home pointer before it acts.
// The demo plane flies at the middle of the screen while the slot rows follow the stretched middle
// panel: on a tall screen the upper row, with the power label above it, rises clear of the wingmen, on a
// short one the lower row sinks clear of them. The showcase arrows fly level with the wingmen, between
// the rows.
void keepSlotsClearOfWingmen(Home& h) {
    auto* middle = widget(h, "panel_middle");
    // The moves below divide by the panel's vertical scale, so a scale of zero or less ends here.
    if (!h.plane || !middle || middle->getScaleY() <= 0) return;
    const wingClearance::Band wings = wingClearance::wingmen(*h.plane);
    // The band is empty without wingmen, and then the rows and the arrows keep their layout
    // places.
    if (wings.bottom > wings.top) return;
    auto nodes = [&h](std::initializer_list<const char*> names) {
        std::vector<engine::Node*> out;
        for (const char* n : names)
            if (auto* w = widget(h, n)) out.push_back(w);
        return out;
    };
    const auto upper = nodes({"img_socket_body", "img_weapon", "img_socket_weapon", "img_second_weapon"});
    const auto lower = nodes({"img_socket_armor", "img_sheield", "img_socket_wingman", "img_wingman"});
    // Both distances are measured before anything moves. Rise is zero or positive and sink zero or
    // negative, so the same move helper serves both rows.
    const float rise = wingClearance::riseAbove(wings, wingClearance::band(upper));
    const float sink = wingClearance::sinkBelow(wings, wingClearance::band(lower));
    // The distances are in screen units while the nodes sit in the scaled panel: to rise 20 on the
    // screen at scale 0.8, a node moves 20 / 0.8 = 25.
    auto move = [middle](const std::vector<engine::Node*>& row, float dy) {
        for (engine::Node* n : row)
            n->setPositionY(n->getPositionY() + dy / middle->getScaleY());
    };
    move(upper, rise);
    move(nodes({"img_power_bg", "Label_power", "AtlasLabel_22"}), rise);
    move(lower, sink);
    // A sunken row reaches the pedestal: the pedestal stands behind the slots.
    if (auto* pedestal = widget(h, "img_pedestal"); pedestal && sink < 0) pedestal->setLocalZOrder(-1);
    // The middle of the band is a screen height used as it stands, so the arrows' parent has to
    // share the screen's origin and scale.
    for (auto* arrow : nodes({"btn_left", "btn_right"}))
        arrow->setPositionY((wings.bottom + wings.top) / 2);
}

// Gives a named control its click action, with the touch sound first. A control the layout lacks
// is skipped. Only a guided control ends the tutorial hint; the others leave the flag and the
// pointer alone.
void wire(const std::shared_ptr<Home>& h, const char* name, bool guided, std::function<void()> action) {
    auto* w = widget(*h, name);
    if (!w) return;
    std::weak_ptr<Home> weak = h;
    w->addClickEventListener([weak, guided, action = std::move(action)](Widget*) {
        playTouch();
        auto home = weak.lock();
        if (!home) return;
        // Done before the action, which may leave this screen or open the slot dialog that raises
        // its own pointer with the same flag.
        if (guided && *home->guide) {
            *home->guide = false;
            if (auto scene = home->scene.lock()) scene->removeChildByTag(TAG_SCREEN_POINTER);
        }
        action();
    });
}

void build(const std::shared_ptr<Home>& h) {
    auto layer = h->layer.lock();
    if (!layer) return;
    h->scene = layer->getParent() ? layer->getParent()->shared_from_this() : nullptr;

    std::weak_ptr<Home> weak = h;
    // Registered before the layout loads, so the back key can open the quit dialog even when
    // loading fails.
    BackKey::onBack(*layer, [weak] {
        if (auto home = weak.lock()) onBackKey(home);
    });

    h->root = engine::ui::loadLayout(LAYOUT);
    if (!h->root) {
        echoError(std::string("home layout ") + LAYOUT + " could not be loaded");
        return;
    }
    h->root->setAnchorPoint({0, 0});
    h->root->setPosition(0, 0);
    h->root->setContentSize({display::width, display::height});
    layer->addChild(h->root);
    // The panel is stretched to the height left for it: at a screen height of 1136 the scale is
    // (976.96 - 174) / 767.94, about 1.05. It comes before the wingmen check, which measures the
    // rows at their stretched heights.
    if (auto* middle = widget(*h, "panel_middle"))
        middle->setScaleY((0.86f * display::height - 174) / (0.676f * display::height));

    wire(h, "btn_start", true, [] { MyApp::enterMapScene(); });
    // The number passed is the slot, not the button's place: btn_weapon opens 1, the body, and
    // btn_second_weapon opens 4, the weapons.
    wire(h, "btn_weapon", true, [weak] {
        if (auto home = weak.lock()) newSlotDialog(1, home->guide);
    });
    wire(h, "btn_sheield", true, [weak] {
        if (auto home = weak.lock()) newSlotDialog(2, home->guide);
    });
    wire(h, "btn_second_weapon", true, [weak] {
        if (auto home = weak.lock()) newSlotDialog(4, home->guide);
    });
    wire(h, "btn_wingman", true, [weak] {
        if (auto home = weak.lock()) newSlotDialog(3, home->guide);
    });
    wire(h, "btn_mode", true, [] { MyApp::enterLotteryScene(); });
    wire(h, "btn_mission", true, [] { MyApp::enterPlaneScene(1); });
    wire(h, "btn_left", false, [] { MyApp::enterPlaneShowScene(1); });
    wire(h, "btn_right", false, [] { MyApp::enterPlaneShowScene(0); });

    // The demo: a layer scaled about the screen centre, holding the plane and its pooled bullets.
    h->demoLayer = display::newNode();
    h->demoLayer->setName("demoLayer");
    h->demoLayer->setContentSize({display::width, display::height});
    // With anchor and position both at the screen centre, scaling leaves that point fixed: the
    // plane stays in the middle, and something 100 above it appears 150 above.
    h->demoLayer->setAnchorPoint({0.5f, 0.5f});
    h->demoLayer->setPosition(display::cx, display::cy);
    h->demoLayer->setScale(DEMO_SCALE);
    h->root->addChild(h->demoLayer, 0, TAG_DEMO_LAYER);
    h->bullets = BulletLayer::create();
    h->demoLayer->addChild(h->bullets, 0, TAG_DEMO_BULLETS);
    h->plane = createPlayer();
    h->plane->setPosition(display::cx, display::cy);
    h->plane->setLevel(1);
    h->demoLayer->addChild(h->plane, 1);
    // Compares screen heights, so the plane must already be at its place inside the scaled demo
    // layer.
    keepSlotsClearOfWingmen(*h);

    fillSlots(*h);

    // A raw pointer is enough: the callbacks are scheduled on the layer, and the layer's enter
    // hook keeps Home alive as long.
    Home* raw = h.get();
    layer->scheduleOnce(
        [layer = layer.get(), raw](float) {
            layer->scheduleUpdate([raw](float dt) { stepDemo(*raw, dt); }, "updatePlanePreview");
        },
        DEMO_START_DELAY, "startPlanePreview");
    // Comes last because the pointer measures its button once, and the slot buttons may have moved
    // with their rows.
    showTutorial(h);
}

// --- slot dialog --------------------------------------------------------------------------------

struct SlotDialog {
    // The buttons' closures own this state and the layer owns the buttons, so the references back
    // to the layer and its widgets must not own them.
    std::weak_ptr<engine::Layer> layer;
    engine::NodeRef<Widget> root; // the layer's layout
    engine::NodeRef<Widget> panel;
    int slot = 1;
    std::shared_ptr<bool> guide;
    // Set by the first close; from then on the buttons ignore presses while the closing animation
    // runs.
    bool closing = false;
};

template <class T = Widget> T* find(const SlotDialog& s, const std::string& path) {
    return s.root ? engine::ui::seekWidget<T>(s.root, path) : nullptr;
}
// Looks up a control of the item card by its name inside the card's panel; null when it is absent.
template <class T = Widget> T* card(const SlotDialog& s, const std::string& name) {
    return find<T>(s, "Image_11/Image_14/" + name);
}

// Rewrites the whole card from the data of s.slot, so the slot must be set before the call. It
// runs at opening and again for each tab.
void fillCard(SlotDialog& s) {
    namespace parts = PubDialog::parts;
    const EquipmentInfo item = slotData(s.slot);
    auto row = dataProp::getPlayerEquip(item.id);
    parts::setString(card(s, "Label_16_0"), item.name);
    char level[32];
    std::snprintf(level, sizeof level, "Lv%d/%d", item.level, item.maxLevel);
    parts::setString(card(s, "Label_16"), level);
    const std::array<const char*, 5> stars = {"Image_19_0", "Image_19_1", "Image_19_2", "Image_19_3",
                                              "Image_19"};
    // Quality 3 shows the first three names of the list and hides the other two; Image_19 is the
    // fifth star although its name looks like the first.
    for (int i = 0; i < 5; ++i)
        if (auto* star = card(s, stars[std::size_t(i)])) star->setVisible(i < item.quality);
    if (auto* frame = card<engine::ui::ImageView>(s, "Image_15"); frame && row)
        showItem(*frame, N_EQUIMENT_QUARITY_IMG.at(item.quality), equipmentIcon(*row).frame);
    if (row) parts::setString(card(s, "Label_27_0_1_2_0_1"), kindText(row->kind));
    // The armor's attack is the plane's life, a bare number; the others fire per second.
    const bool armor = s.slot == 2;
    parts::setString(card(s, "Label_18_0_1_2_0_2"), armor ? GAME_TEXT.SM : GAME_TEXT.GONGJI);
    char value[32];
    // An attack of 120.7 reads 120 for the armor and 120/s for the other slots, as the cast drops
    // the fraction.
    std::snprintf(value, sizeof value, armor ? "%d" : "%d/s", static_cast<int>(item.attack));
    parts::setString(card(s, "Label_27_0_1_2_0"), value);
    const bool hasSkill = row && row->skillId != 0;
    std::string skill = GAME_TEXT.WU;
    std::string description;
    if (hasSkill) {
        // When the skill has no record, the name stays at the WU text and the description stays
        // empty.
        if (auto info = dataPlayer::getSkill(row->skillId)) {
            skill = info->skillName + " Lv" + std::to_string(info->skillLevel);
            description = info->description;
        }
    }
    parts::setString(card(s, "Label_27_2_3_0_0"), skill);
    if (auto* caption = card(s, "Label_18_0_1_2_0")) caption->setVisible(hasSkill);
    if (auto* text = card(s, "Label_27_2_3_0")) {
        text->setVisible(hasSkill);
        parts::setString(text, description);
    }
}

void selectTab(SlotDialog& s, int slot) {
    const std::array<std::pair<const char*, int>, 4> tabs = {
        {{"Button_5_0", 1}, {"Button_5_1", 2}, {"Button_5_2", 3}, {"Button_5", 4}}};
    for (const auto& [name, id] : tabs)
        if (auto* b = find<engine::ui::Button>(s, "Image_11/" + std::string(name)))
            b->loadTextureNormal(id == slot ? "tab_on.png" : "tab_off.png");
    // Stored before filling, because fillCard reads it. The strengthen, advance and change buttons
    // read it when pressed, so they act on the tab then open.
    s.slot = slot;
    fillCard(s);
}

void closeSlotDialog(const std::shared_ptr<SlotDialog>& s) {
    // A second close while the panel is still shrinking does nothing.
    if (s->closing) return;
    s->closing = true;
    PubDialog::parts::closeAnimated(s->panel, s->layer, {engine::ScaleTo(0.2f, 0.1f)});
}

} // namespace

// Cycles the demo plane through levels 1 to 4, then a powerful phase counted as level 5, then
// level 1 again. It makes at most one change per call, however long the frame was.
void DemoTimeline::step(float dt, Player& plane) {
    // Frame times summed in floats fall a hair short of 2.5 s on the 150th frame; that frame counts.
    constexpr float DUE = 1e-4f;
    timer -= dt;
    if (level <= 4 && timer <= DUE) {
        // The timer is set afresh and not topped up, so time left over from a long frame is
        // dropped instead of causing a quick second change.
        timer = DEMO_LEVEL_SECONDS;
        ++level;
        if (level == 5) {
            timer = DEMO_POWERFUL_SECONDS;
            plane.powerful();
        } else {
            plane.setLevel(level);
        }
    } else if (level == 5 && timer <= DUE) {
        timer = DEMO_LEVEL_SECONDS;
        level = 1;
        plane.setLevel(1);
    }
}

engine::LayerPtr create() {
    auto layer = display::newLayer();
    layer->setName("newIndex");
    // The enter hook below holds this pointer, so the state lives as long as the layer keeps the
    // hook.
    auto home = std::make_shared<Home>();
    home->layer = layer;
    // The advert waits 3 s after the screen enters; leaving earlier takes the call with the layer.
    layer->onEnterHook = [layer = layer.get(), home] {
        if (home->entered) return;
        home->entered = true;
        if (engine::services().platform == engine::TargetPlatform::Android)
            layer->runAction(engine::Sequence(
                {engine::DelayTime(ADVERT_DELAY), engine::CallFunc([] { showAndroidAd(); })}));
        // By now the layer has been added to its scene, which build takes from the layer's parent.
        build(home);
    };
    return layer;
}

void newSlotDialog(int slot, std::shared_ptr<bool> guideFlag) {
    namespace parts = PubDialog::parts;
    engine::Scene* scene = runningScene();
    if (!scene) return;
    // A caller without a tutorial gets a private flag, so the closures can read it without a null
    // check.
    if (!guideFlag) guideFlag = std::make_shared<bool>(false);
    auto d = parts::loadDialog(GAME_UI.N_ZHUANGBEIXX_DIALOG_UI);
    auto s = std::make_shared<SlotDialog>();
    s->layer = d.layer;
    s->root = d.root.get();
    s->guide = guideFlag;
    parts::swallowTouches(d);
    scene->addChild(d.layer, Z_SLOT_DIALOG, TAG_SLOT_DIALOG);
    // The strengthen and advance screens, two of the ways on from here, load the effect atlas when built.
    hangarEffect::preload();
    s->panel = find(*s, "Image_11");
    // The shift is made once, here at opening; in fillCard it would add another 30 at each change
    // of tab.
    for (const char* name : {"Label_27_2_3_0_0", "Label_27_0_1_2_0_1", "Label_27_0_1_2_0"})
        if (auto* l = card(*s, name)) l->setPositionX(l->getPositionX() + 30);
    if (s->panel) parts::popIn(*s->panel, 0.1f, 0.2f);
    selectTab(*s, slot);

    // The buttons' closures share the state; it holds the layer weakly, so nothing keeps it alive.
    auto button = [s](const char* name, std::function<void()> action) {
        auto* b = find(*s, std::string("Image_11/") + name);
        // A missing button yields null. The cast gives both returns of the lambda the same type,
        // which its deduced return type requires.
        if (!b) return static_cast<Widget*>(nullptr);
        std::weak_ptr<SlotDialog> weak = s;
        b->addClickEventListener([weak, action = std::move(action)](Widget*) {
            auto st = weak.lock();
            if (!st || st->closing) return;
            playTouch();
            if (*st->guide) {
                *st->guide = false;
                if (engine::Scene* sc = runningScene()) sc->removeChildByTag(TAG_SLOT_POINTER);
            }
            action();
        });
        return b;
    };
    auto* strengthen = button("Button_2", [s] {
        // The next screen is entered with the tab's slot before the dialog begins to close.
        MyApp::enterConsolidateScene(s->slot);
        closeSlotDialog(s);
    });
    auto* advance = button("Button_3", [s] {
        MyApp::enterUpgradeScene(s->slot);
        closeSlotDialog(s);
    });
    auto* change = button("Button_4", [s] {
        if (engine::Scene* sc = runningScene())
            sc->addChild(makeScreen(ScreenId::Equipment, SlotArg{s->slot}), 1000);
        closeSlotDialog(s);
    });
    // The back key presses the close button, so it gets the same sound, pointer removal and
    // closing check as a tap.
    BackKey::pressOnBack(*d.layer, button("Button_1", [s] { closeSlotDialog(s); }));
    const std::array<std::pair<const char*, int>, 4> tabs = {
        {{"Button_5_0", 1}, {"Button_5_1", 2}, {"Button_5_2", 3}, {"Button_5", 4}}};
    for (const auto& [name, id] : tabs) {
        // A plain copy, because C++17 does not let a lambda capture a structured binding.
        const int tab = id;
        button(name, [s, tab] { selectTab(*s, tab); });
    }

    // Indexed by tutorial step: 2 points at strengthen, 3 at advance and 5 at change. Steps 0, 1
    // and 4 have nothing to show here.
    std::array<Widget*, 6> pointed = {nullptr, nullptr, strengthen, advance, nullptr, change};
    // The pointer measures its button once, so it waits while the panel pops in. The timer belongs
    // to the dialog's layer, which also holds the buttons, so the stored pointers last as long as
    // the timer can fire.
    d.layer->scheduleOnce(
        [s, pointed](float) {
            const int step = GuideProgress::read(GuideProgress::Reader::SlotDialog);
            if (step < 0 || step >= int(pointed.size()) || !pointed[std::size_t(step)]) return;
            engine::Scene* sc = runningScene();
            if (!sc) return;
            pointAt(*sc, *pointed[std::size_t(step)], TAG_SLOT_POINTER, false);
            *s->guide = true;
        },
        SLOT_POINTER_DELAY, "slotGuide");
}

} // namespace newIndex
