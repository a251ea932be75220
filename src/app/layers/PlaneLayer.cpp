/*
 * Builds the screen that shows the player's equipped items around a looping firing demo. One
 * shared State ties it together: create hands it to a ClosureScreen, whose callbacks and the
 * button, slot and timer closures all work on that same object. Building attaches the layout,
 * shifts it for the screen height, fills the slots and then sets up the demo, whose frame updates
 * start after a delay. An equip event tears the layout and demo down and builds them again, while
 * the demo's timeline and the tutorial flag carry over.
 */
#include "app/layers/PlaneLayer.h"

#include "AudioUtil.h"
#include "app/GameInfo.h"
#include "app/MyApp.h"
#include "app/TextUtil.h"
#include "app/layers/ClosureScreen.h"
#include "app/layers/EquipmentLayer.h"
#include "app/layers/HangarList.h"
#include "app/layers/PubDialogParts.h"
#include "app/layers/WingClearance.h"
#include "app/layers/guide/GuidLayer.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/layers/newIndex.h"
#include "app/sprites/Bullet.h"
#include "app/sprites/Player.h"
#include "app/tables/HangarTrades.h"
#include "app/tables/dataProp.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Events.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Lookup.h"

#include <array>

namespace PlaneLayer {

namespace {

using engine::ui::Widget;
namespace parts = PubDialog::parts;

// The layer is held weakly because this state is reached from closures that may outlive it, so
// users lock it and give up when it is gone. The flag is true while the tutorial pointer is up; it
// is a shared pointer because the slot dialog is handed the same flag.
struct State {
    std::weak_ptr<engine::Layer> layer;
    engine::ui::WidgetPtr root;
    engine::NodePtr demo;
    std::shared_ptr<Player> plane;
    std::shared_ptr<BulletLayer> bullets;
    newIndex::DemoTimeline timeline;
    std::shared_ptr<bool> guide = std::make_shared<bool>(false);
};

// Gives null before the layout is attached or after a rebuild has dropped it, so callers test the
// result.
template <class T = Widget> T* w(const State& s, const std::string& name) {
    return s.root ? engine::ui::seekWidget<T>(s.root, name) : nullptr;
}

struct SlotView {
    int slot;
    const char* frame;
    const char* box;
};
// The order must match the array of items in fillSlots, which pairs the two by index.
constexpr std::array<SlotView, 4> SLOTS = {{{hangar::SLOT_BODY, "Image_8_1", "Image_30_0"},
                                            {hangar::SLOT_ARMOR, "Image_8_0_1", "Image_30"},
                                            {hangar::SLOT_WINGMAN, "Image_8", "Image_30_0_1"},
                                            {hangar::SLOT_WEAPON, "Image_8_0", "Image_30_0"}}};

// Reads the loadout afresh on each call, so it shows what is equipped now. A slot whose frame,
// item row or box is not found is skipped and keeps what the layout gave it; the others are still
// filled.
void fillSlots(State& s) {
    const PlayerLoadout items = equippedLoadout();
    const std::array<const EquipmentInfo*, 4> views = {&items.body, &items.armor, &items.wingman,
                                                       &items.weapons};
    for (std::size_t i = 0; i < SLOTS.size(); ++i) {
        const EquipmentInfo& item = *views[i];
        auto* frame = w(s, SLOTS[i].frame);
        if (!frame) continue;
        const auto row = dataProp::getPlayerEquip(item.id);
        if (!row) continue;
        if (auto* quality =
                dynamic_cast<engine::ui::ImageView*>(engine::ui::seekWidgetByName(frame, "Image_17"))) {
            quality->loadTexture(N_EQUIMENT_QUARITY_IMG.at(item.quality));
            quality->setScale(1.3f * 0.75f);
            // The icon is added under tag 1, so an earlier one is taken off first and icons never
            // pile up.
            quality->removeChildByTag(1);
            const engine::Size qs = quality->getContentSize();
            quality->addChild(display::newSprite("#" + hangarList::slotIcon(SLOTS[i].slot, row->icontype),
                                                 qs.width / 2, qs.height / 2),
                              1, 1);
        }
        auto* box = engine::ui::seekWidgetByName(frame, SLOTS[i].box);
        if (!box) continue;
        const bool armor = SLOTS[i].slot == hangar::SLOT_ARMOR;
        const long long value = static_cast<long long>(item.attack);
        parts::setString(engine::ui::seekWidgetByName(box, "Label_31_0"),
                         std::string(hangar::slotKindText(SLOTS[i].slot)) + " \n" +
                             formatText("Lv%d/%d", {item.level, item.maxLevel}));
        // Armor shows a plain number and the other slots a rate: a value of 120 reads "120" for
        // armor and "120/s" for the rest.
        parts::setString(engine::ui::seekWidgetByName(box, "Label_31"),
                         std::string(armor ? GAME_TEXT.SM : GAME_TEXT.GONGJI) +
                             formatText(armor ? " %d" : " %d/s", {value}));
    }
    if (auto* power = w(s, "BitmapLabel_21_0"))
        parts::setString(power, std::to_string(static_cast<long long>(getPlayerPower(items))));
}

// Advances the demo by one frame: the timeline acts on the plane first, then the plane, its beams
// and its fire, and last the bullets, so shots fired in this frame are moved and swept in it too.
void stepDemo(State& s, float dt) {
    if (!s.plane || !s.bullets) return;
    // The demo's shots must not use up the game's random numbers.
    const engine::Random saved = engine::services().random;
    s.timeline.step(dt, *s.plane);
    s.plane->run();
    for (const LaserPtr& beam : {s.plane->laser.body, s.plane->laser.wingmanLeft, s.plane->laser.wingmanRight,
                                 s.plane->laser.weapons})
        if (beam) beam->update();
    s.plane->fire(std::nullopt, *s.bullets);
    s.bullets->runAll({display::width, display::height});
    s.bullets->stepLooks();
    s.bullets->sweep();
    // Puts back the copy taken before the step, so whatever was drawn in between leaves the game's
    // sequence where it was.
    engine::services().random = saved;
}

void removePointer() {
    if (auto* scene = engine::Director::instance().getRunningScene())
        scene->removeChildByTag(GuidLayer::TAG_SCREEN_POINTER);
}

void back(const std::shared_ptr<State>& s) {
    removePointer();
    *s->guide = false;
    MyApp::enterIndexLayer();
}

void build(const std::shared_ptr<State>& s) {
    auto layer = s->layer.lock();
    if (!layer) return;
    s->root = hangarList::attachLayout(*layer, GAME_UI.N_PLANE_UI);
    if (!s->root) return;
    // The layout is measured against a height of 960. At 1136 this is 176: the upper widgets rise
    // by 176 and the lower slots drop by 44. At 800 it is -160: the upper ones drop by 160 and the
    // lower ones by 80.
    const float grow = display::height - 960;
    auto* panel = w(*s, "Panel_4");
    hangarList::growToScreen(panel);
    for (const char* up :
         {"Image_8_1", "Image_8_0_1", "Button_1", "Image_power", "Label_power", "BitmapLabel_21_0"})
        if (auto* n = w(*s, up)) n->setPositionY(n->getPositionY() + grow);
    // On a tall screen the lower slots move down as the upper ones move up, so the screen is filled from
    // top to bottom; on a short one they move down half as far as the upper ones, to keep clear of them.
    for (const char* low : {"Image_8", "Image_8_0"})
        if (auto* n = w(*s, low)) n->setPositionY(n->getPositionY() + (grow < 0 ? grow / 2 : -grow / 4));
    // The pedestal stands under the demo plane, which flies at the middle of the screen.
    if (auto* pedestal = w(*s, "Image_pedestal")) pedestal->setPositionY(display::height / 2 - 60);
    fillSlots(*s);
    for (const SlotView& v : SLOTS) {
        auto* frame = w(*s, v.frame);
        if (!frame) continue;
        frame->setTouchEnabled(true);
        const int slot = v.slot;
        frame->addClickEventListener([s, slot](Widget*) {
            AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
            if (*s->guide) {
                removePointer();
                *s->guide = false;
            }
            newIndex::newSlotDialog(slot, s->guide);
        });
    }
    if (auto* b = w(*s, "Button_1"))
        b->addClickEventListener([s](Widget*) {
            AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
            back(s);
        });

    // The demo: a container the panel's size scaled about its bottom-left corner, the plane at a third.
    if (!panel) return;
    // Without the panel the build has ended by now: slots and button work, but there is no demo
    // and no update is scheduled.
    s->demo = display::newNode();
    s->demo->setContentSize(panel->getContentSize());
    s->demo->setAnchorPoint({0, 0});
    s->demo->setScale(DEMO_SCALE);
    panel->addChild(s->demo, 0, TAG_DEMO);
    s->bullets = BulletLayer::create();
    s->demo->addChild(s->bullets, 0, TAG_BULLETS);
    s->plane = createPlayer();
    // The timeline is not reset by a rebuild, so the new plane starts at the level the demo had
    // reached.
    s->plane->setLevel(s->timeline.level);
    const engine::Size cs = s->demo->getContentSize();
    // A third of the container at a scale of 1.5 is half the panel: with a width of 640, x is
    // 213.3 and lands at 320.
    s->plane->setPosition(cs.width / 3, cs.height / 3);
    s->demo->addChild(s->plane, 1);
    // On a short screen the demo flies low enough to meet the lower slots: they sink clear of its wingmen.
    std::vector<engine::Node*> lower;
    for (const char* low : {"Image_8", "Image_8_0"})
        if (auto* n = w(*s, low)) lower.push_back(n);
    // Measured only after the slots have had their height shift and the plane its place, since
    // both go into the result. Both slots get the same shift and keep their spacing.
    const float sink =
        wingClearance::sinkBelow(wingClearance::wingmen(*s->plane), wingClearance::band(lower));
    for (engine::Node* n : lower)
        n->setPositionY(n->getPositionY() + sink);
    s->root->scheduleOnce(
        [s](float) {
            if (s->root) s->root->scheduleUpdate([s](float dt) { stepDemo(*s, dt); }, "updatePlanePreview");
        },
        newIndex::DEMO_START_DELAY, "startPlanePreview");
}

// The old layout must leave the layer before build attaches another. Clearing the demo's pointers
// as well means that, if build stops early, stepDemo finds no plane and does nothing.
void rebuild(const std::shared_ptr<State>& s) {
    if (s->root) s->root->removeFromParent();
    s->root.reset();
    s->plane.reset();
    s->bullets.reset();
    s->demo.reset();
    build(s);
}

// Points at the body slot during guide steps 2, 3 and 5. It runs on the first build only, so an
// equip does not bring the pointer back.
void showTutorial(const std::shared_ptr<State>& s) {
    if (!GuideProgress::isSet()) return;
    const int step = GuideProgress::read(GuideProgress::UNSET_AS_DONE);
    if (step != 2 && step != 3 && step != 5) return;
    auto layer = s->layer.lock();
    auto* frame = w(*s, "Image_8_1");
    if (!layer || !layer->getParent() || !frame) return;
    *s->guide = true;
    auto guide = GuidLayer::create();
    // The pointer becomes a sibling of the layer, so the layer must already have a parent.
    // removePointer looks in the running scene, so that parent has to be the running scene for the
    // pointer to be found again.
    layer->getParent()->addChild(guide, Z_POINTER, GuidLayer::TAG_SCREEN_POINTER);
    const engine::Size fs = frame->getContentSize();
    guide->showGuideLayer(frame->convertToWorldSpace({fs.width / 2, fs.height / 2}),
                          {fs.width * frame->getScaleX(), fs.height * frame->getScaleY()});
}

} // namespace

engine::LayerPtr create(int) {
    display::addSpriteFramesWithFile(GAME_IMAGE.PLAYER_BULLET_FILE, GAME_IMAGE.PLAYER_BULLET_IMAGE);
    AudioUtil::playBGMusic(GAME_SOUND.MENU_BG, true);
    auto layer = ClosureScreen::create<State>(
        std::make_shared<State>(),
        {.name = NODE_NAME,
         .build =
             [](const std::shared_ptr<State>& st, engine::Layer& l) {
                 // The listener holds the state weakly, so being registered does not keep it
                 // alive.
                 std::weak_ptr<State> weak = st;
                 engine::eventDispatcher().addEventListenerWithSceneGraphPriority(
                     engine::EventListenerCustom::create(EquipmentLayer::EQUIPPED_EVENT,
                                                         [weak](engine::EventCustom&) {
                                                             if (auto s = weak.lock()) rebuild(s);
                                                         }),
                     &l);
                 build(st);
                 // Comes after build because it reads the slot frame's final position and size.
                 showTutorial(st);
             },
         .back = [](const std::shared_ptr<State>& st) { back(st); },
         // The slot dialog and its pointer, and this screen's pointer, go with the screen.
         .exit =
             [](State&) {
                 // These nodes hang on the scene and not on this layer, so removing the layer
                 // alone would leave them on screen.
                 if (auto* scene = engine::Director::instance().getRunningScene()) {
                     scene->removeChildByTag(newIndex::TAG_SLOT_DIALOG);
                     scene->removeChildByTag(GuidLayer::TAG_SLOT_DIALOG_POINTER);
                     scene->removeChildByTag(GuidLayer::TAG_SCREEN_POINTER);
                 }
             }});
    if (engine::services().platform == engine::TargetPlatform::Android)
        layer->runAction(
            engine::Sequence({engine::DelayTime(ADVERT_DELAY), engine::CallFunc([] { showAndroidAd(); })}));
    return layer;
}

} // namespace PlaneLayer
