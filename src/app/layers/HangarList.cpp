/*
 * Gives the hangar's screens their shared layout loading, info cards, notices and picker, and
 * plays the strengthen effect. The loaders take a layout's root out of its temporary holder so
 * that the caller's layer can own it. Callbacks that may run after a screen has gone hold it
 * weakly and do nothing then. The effect has an order: `load` must come before `playOn`, and
 * `unload` ends its use.
 */
#include "app/layers/HangarList.h"

#include "AudioUtil.h"
#include "app/MyApp.h"
#include "app/layers/PubDialog.h"
#include "app/layers/PubDialogParts.h"
#include "app/layers/SelectEquimentLayer.h"
#include "app/tables/HangarTrades.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Actions.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/EventListener.h"
#include "engine/Events.h"
#include "engine/Services.h"
#include "engine/TextureCache.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Lookup.h"
#include "engine/ui/Text.h"

namespace hangarList {

void growToScreen(engine::Node* widget) {
    if (!widget) return;
    engine::Size s = widget->getContentSize();
    // The layouts are drawn for a height of 960: a visible height of 1136 adds 176, and exactly
    // 960 adds nothing.
    s.height += display::height - 960;
    widget->setContentSize(s);
}

// Without a root every field stays null, and a part missing from the layout leaves just its own
// field null, so callers test each one before use.
Loaded load(const std::string& layout, int slot) {
    Loaded out;
    PubDialog::parts::Loaded d = PubDialog::parts::loadDialog(layout);
    // The layer of loadDialog is only a holder: the caller's layer takes the root.
    out.root = d.root;
    if (!d.root) return out;
    // A node can have one parent, so the root leaves the holder before the caller adds it;
    // `out.root` keeps it alive in between.
    d.root->removeFromParent();
    out.panel = PubDialog::parts::find<engine::ui::Widget>(d, "Panel_1");
    out.list = PubDialog::parts::find<engine::ui::ListView>(d, "ListView_8");
    growToScreen(out.panel);
    growToScreen(out.list);
    if (out.panel) {
        // The title and the close button keep to the top of the grown panel.
        for (const auto& c : out.panel->getChildren())
            if (c->getName() == "Image_16" || c->getName() == "Button_1")
                c->setPositionY(c->getPositionY() + display::height - 960);
        // Just the panel's direct children are searched, so a button of the same name deeper in
        // the layout is not taken for the close button.
        for (const auto& c : out.panel->getChildren())
            if (c->getName() == "Button_1") out.close = dynamic_cast<engine::ui::Widget*>(c.get());
    }
    if (auto* title = PubDialog::parts::find<engine::ui::Widget>(d, "BitmapLabel_37")) {
        PubDialog::parts::setString(title, hangar::slotKindText(slot));
        // The position is in the parent's coordinates, so half the parent's size puts the title in
        // its middle.
        if (auto* image = title->getParent()) {
            const engine::Size s = image->getContentSize();
            title->setPosition(s.width / 2, s.height / 2);
        }
    }
    return out;
}

void openInfoOnTap(const EquipmentCard& card, const EquipmentItem& item,
                   const std::weak_ptr<engine::Layer>& host) {
    if (!card.frame) return;
    // The listener owns a copy, so the info card shows the item as it was when the row was built,
    // even if the record's contents are swapped later.
    const EquipmentItem copy = item;
    card.frame->addClickEventListener([copy, host](engine::ui::Widget*) {
        AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
        auto h = host.lock();
        if (!h) return;
        if (auto info = PubDialog::equipmentItemInfo(copy))
            h->addChild(PubDialog::newShowInfoDialog(*info), 1000);
    });
}

std::string slotIcon(int slot, int icontype) {
    switch (slot) {
    case hangar::SLOT_ARMOR:
        return EQUIMENT_ARMOR_IMG.at(icontype);
    case hangar::SLOT_WINGMAN:
        return EQUIMENT_WINGMAN_IMG.at(icontype);
    case hangar::SLOT_WEAPON:
        return EQUIMENT_WEAPON_IMG.at(icontype);
    // The body slot has no case of its own: it and any unknown slot number use the plane's
    // pictures.
    default:
        return EQUIMENT_PLANE_IMG.at(icontype);
    }
}

void setText(engine::ui::Widget* label, const std::string& text, engine::Color3B color) {
    PubDialog::parts::setString(label, text);
    // The colour applies to a Text label alone; another kind of label gets the new text and keeps
    // its colour.
    if (auto* t = dynamic_cast<engine::ui::Text*>(label)) t->setTextColor({color.r, color.g, color.b, 255});
}

void send(const std::string& name) {
    engine::EventCustom event(name);
    engine::eventDispatcher().dispatchCustomEvent(event);
}

void shortageNotice(const std::weak_ptr<engine::Layer>& host, const char* title, double amount, bool coins,
                    int z) {
    auto layer = host.lock();
    if (!layer) return;
    // For diamonds the confirm button has no action of its own; for coins it is replaced below.
    std::function<void()> confirm = [] {};
    if (coins) confirm = [] { MyApp::pay("payCoins"); };
    layer->addChild(
        PubDialog::newXZBZDialog(GAME_TEXT.LJGM, title, amount, confirm, coins ? "coins" : "diamond"), z);
}

engine::ui::WidgetPtr attachLayout(engine::Layer& layer, const std::string& file) {
    PubDialog::parts::Loaded d = PubDialog::parts::loadDialog(file);
    if (!d.root) return nullptr;
    d.root->removeFromParent();
    layer.addChild(d.root); // already as high as the screen
    return d.root;
}

void openPicker(const std::weak_ptr<engine::Node>& scene, std::weak_ptr<engine::Node>& picker, int slot,
                std::function<void(EquipmentItem&)> onPick) {
    AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
    auto host = scene.lock();
    // A second tap while a picker is open plays the sound but adds no second picker.
    if (!host || picker.lock()) return;
    auto layer = SelectEquimentLayer::create(slot, std::move(onPick));
    host->addChild(layer, SelectEquimentLayer::Z_ORDER);
    // The scene owns the picker and this pointer just watches it, so once the layer is destroyed
    // the next tap can open a new one.
    picker = layer;
}

} // namespace hangarList

namespace hangarEffect {

void preload() {
    engine::TextureCache::instance().preload({GAME_IMAGE.CON_EFFECT_IMAGE});
}

void load() {
    display::addSpriteFramesWithFile(GAME_IMAGE.CON_EFFECT_FILE, GAME_IMAGE.CON_EFFECT_IMAGE);
    // Nine frames of 1/9 second each, CE_0001.png to CE_0009.png, so the effect lasts one second.
    // The atlas is added first because the frames are looked up by name.
    auto animation = engine::Animation::create({}, 1.0f / 9);
    for (int i = 1; i <= 9; ++i)
        animation->addSpriteFrameWithName("CE_000" + std::to_string(i) + ".png");
    animation->setRestoreOriginalFrame(true);
    engine::AnimationCache::instance().addAnimation(animation, ANIMATION);
}

void playOn(engine::Node& frame) {
    auto animation = engine::AnimationCache::instance().getAnimation(ANIMATION);
    // Before `load` or after `unload` there is no cached animation, and the call does nothing.
    if (!animation) return;
    const engine::Size s = frame.getContentSize();
    auto sprite = display::newSprite("#CE_0001.png", s.width / 2, s.height / 2);
    sprite->setName("strengthen_effect");
    frame.addChild(sprite, 10);
    // The removal comes last in the sequence, so the sprite goes when the animation has played
    // through.
    sprite->runAction(engine::Sequence({engine::Animate(animation), engine::RemoveSelf()}));
}

void unload() {
    display::removeSpriteFramesWithFile(GAME_IMAGE.CON_EFFECT_FILE);
    engine::AnimationCache::instance().removeAnimation(ANIMATION);
}

} // namespace hangarEffect
