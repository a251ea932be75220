/*
 * Builds the screen that advances one hangar item to the next row of its line, by materials or by
 * the one-key diamond price. One shared State carries the chosen item, the widget tree and weak
 * links to the overlays, and the button handlers capture it. Entering picks the slot's first item,
 * builds the layout, then refreshes; choosing another item or advancing successfully runs the same
 * refresh, which rereads the tables and redraws both sides and the costs. A press goes to the
 * hangar trade, whose code selects a message or the success effects. At guide step 3 a text box
 * and a pointer take over the normal advance button.
 */
#include "app/layers/UpgradeLayer.h"

#include "AudioUtil.h"
#include "app/MyApp.h"
#include "app/TextUtil.h"
#include "app/layers/ClosureScreen.h"
#include "app/layers/HangarList.h"
#include "app/layers/PubDialog.h"
#include "app/layers/PubDialogParts.h"
#include "app/layers/SaveNotices.h"
#include "app/layers/SelectEquimentLayer.h"
#include "app/layers/Toast.h"
#include "app/layers/guide/GuidLayer.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/layers/guide/TextGuideLayer.h"
#include "app/layers/newTopLayer.h"
#include "app/tables/HangarTrades.h"
#include "app/tables/ItemIcon.h"
#include "app/tables/dataPlayer.h"
#include "app/tables/dataProp.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Lookup.h"

#include "engine/Log.h"
#include <cstdio>
#include <optional>

namespace UpgradeLayer {

namespace {

using engine::ui::Widget;
using hangar::AdvanceCode;
using hangarList::setText;
namespace parts = PubDialog::parts;

// Shared by the handlers of the screen. The overlays and the scene are held weakly, because the
// scene owns them and they may go first; lock each one before use.
struct State {
    int slot = 1;
    // Not owned. It is null until enter picks an item, and refresh, answer and tryAdvance
    // dereference it unchecked, so it must be set before any of them runs.
    EquipmentItem* target = nullptr;
    // Alone it does not divert a press: Button_2 takes the guided path only while this is true and
    // the pointer is still alive.
    bool guiding = false;
    std::weak_ptr<engine::Layer> layer;
    std::weak_ptr<engine::Node> scene, picker, pointer, textBox;
    engine::ui::WidgetPtr root;
};

// Gives null while there is no layout or when the name is not found, so callers test the result
// and a layout lacking a widget just skips that part.
template <class T = Widget> T* w(const State& s, const std::string& name) {
    return s.root ? engine::ui::seekWidget<T>(s.root, name) : nullptr;
}

// An id without a table row yields a default row instead of an error, so the callers need no
// check.
EquipmentRow rowOf(int id) {
    return dataProp::getPlayerEquip(id).value_or(EquipmentRow{});
}

// Greys the buttons as well as disabling them; white restores the untinted picture.
void setButtons(State& s, bool enabled) {
    for (const char* name : {"Button_1", "Button_2"})
        if (auto* b = w(s, name)) {
            b->setEnabled(enabled);
            b->setColor(enabled ? engine::Color3B{255, 255, 255} : engine::Color3B{100, 100, 100});
        }
}

// One icon sprite per frame, made once and given the new picture at each refresh.
void setIcon(Widget* frame, Widget* icon, int quality, const std::string& picture) {
    // A dynamic_cast of null is null, so a missing widget is skipped here just like one of another
    // class.
    if (auto* f = dynamic_cast<engine::ui::ImageView*>(frame)) {
        f->loadTexture(N_EQUIMENT_QUARITY_IMG.at(quality));
        f->setScale(1.3f);
    }
    if (auto* i = dynamic_cast<engine::ui::ImageView*>(icon)) {
        i->loadTexture(picture);
        if (frame) {
            const engine::Size fs = frame->getContentSize();
            i->setPosition(fs.width / 2, fs.height / 2);
        }
    }
}

// Fills one half of the comparison: the item as it is when `current`, otherwise the result. The
// two halves use different widget names in the layout, hence the pairs below.
void showSide(State& s, const EquipmentRow& row, int level, bool current) {
    const bool armor = s.slot == hangar::SLOT_ARMOR;
    // The fraction is cut off, not rounded: 12.9 shows as 12.
    const int value = static_cast<int>(row.attackAt(level));
    if (auto* name = w(s, current ? "Label_14_0" : "Label_14")) {
        setText(name, row.name, {255, 230, 120});
        // Centred again in its parent on each refresh, since names differ in length.
        if (auto* ribbon = name->getParent()) {
            const engine::Size rs = ribbon->getContentSize();
            name->setPosition(rs.width / 2, rs.height / 2);
        }
    }
    setIcon(w(s, current ? "Image_8" : "Image_8_0"), w(s, current ? "Image_17" : "Image_18"), row.quality,
            hangarList::slotIcon(s.slot, row.icontype));
    setText(w(s, current ? "Label_21" : "Label_21_0"), formatText(armor ? "%d" : "%d/s", {value}));
    setText(w(s, current ? "Label_20" : "Label_20_0"), armor ? GAME_TEXT.SM : GAME_TEXT.GONGJI,
            {200, 220, 255});
    setText(w(s, current ? "Label_23" : "Label_23_0"), formatText("%d/%d", {level, row.maxLevel}));
    // A skill id of 0 means no skill. That and an id the table lacks end alike: the placeholder
    // text, no caption and a blank description.
    const auto skill = row.skillId ? dataPlayer::getSkill(row.skillId) : std::nullopt;
    setText(w(s, current ? "Label_25_1" : "Label_25_0"),
            skill ? formatText("Lv%d", {skill->skillLevel}) : std::string(GAME_TEXT.WU));
    if (auto* caption = w(s, current ? "Label_24_2" : "Label_24")) caption->setVisible(skill.has_value());
    setText(w(s, current ? "Label_25_2" : "Label_25"),
            skill ? addLineFeedToStrBySize(skill->description, 25) : " ", {220, 220, 220});
}

// The icon (tag 1) and the blinking missing mark (tag 2) of a cost cell, replaced at each refresh.
void setCell(Widget* cell, int quality, const std::string& picture, bool have, bool tint) {
    if (!cell) return;
    if (auto* f = dynamic_cast<engine::ui::ImageView*>(cell))
        f->loadTexture(N_EQUIMENT_QUARITY_IMG.at(quality));
    // Both children are added anew below, so without these removals each refresh would stack
    // another icon and another blinking mark.
    cell->removeChildByTag(TAG_ICON);
    cell->removeChildByTag(TAG_MISSING);
    const engine::Size cs = cell->getContentSize();
    auto icon = display::newSprite("#" + picture, cs.width / 2, cs.height / 2);
    // Only cells that ask for tint darken a lacking item; the others rely on the mark alone.
    if (tint && !have) icon->setColor({50, 50, 50});
    cell->addChild(icon, 1, TAG_ICON);
    auto mark = display::newSprite("#clbz.png", cs.width / 2, 20);
    mark->setVisible(!have);
    // One blink takes 2 s, out and back in. It runs on a hidden mark too, which costs nothing
    // visible.
    mark->runAction(engine::RepeatForever(engine::Sequence({engine::FadeTo(1, 0), engine::FadeTo(1, 255)})));
    cell->addChild(mark, 2, TAG_MISSING);
}

// Tells only whether the depot lists the id; no amount is looked at.
bool holdsMaterial(int id) {
    for (DepotItem* m : dataUser::getDepotMaterial())
        if (m->id == id) return true;
    return false;
}

// Redraws everything from the target and the tables and keeps nothing from the previous item, so
// it can follow any change of target or level.
void refresh(State& s) {
    const EquipmentRow row = rowOf(s.target->id);
    const AdvanceCode code = hangar::advanceCheck(s.slot, *s.target, false);
    // Only these two codes lock the buttons and hide the prices. Missing materials, coins or
    // diamonds leave them pressable, so that the press can explain what is lacking.
    const bool blocked = code == AdvanceCode::EndOfLine || code == AdvanceCode::TooLow;
    setButtons(s, !blocked);
    for (const char* price : {"Label_35_0", "Label_35", "Image_38_0", "Image_38"})
        if (auto* p = w(s, price)) p->setVisible(!blocked);
    if (code == AdvanceCode::EndOfLine)
        setText(w(s, "Label_39"), GAME_MSG_TEXT.TEXT_27, {255, 0, 0});
    else if (code == AdvanceCode::TooLow)
        setText(w(s, "Label_39"), GAME_MSG_TEXT.TEXT_28, {255, 0, 0});
    else
        setText(w(s, "Label_39"), " ");

    showSide(s, row, s.target->level, true);
    // A row whose afterID is the item's own id marks the end of a line.
    const auto up = dataProp::getEquimentUp(s.target->id);
    // Without a row, or at the end of a line, the result side shows the item as it stands.
    const EquipmentRow next = up && up->afterID != s.target->id ? rowOf(up->afterID) : row;
    // An advanced item is shown at the lowest level of its new row, not at the level it has now.
    showSide(s, next, up && up->afterID != s.target->id ? next.minLevel : s.target->level, false);

    const ItemIcon icon = equipmentIcon(row);
    // The first cost is a second item rather than a material, so its presence comes from the
    // duplicate search and its picture is not tinted.
    setCell(w(s, "Image_27_0"), row.quality, icon.frame,
            hangar::advanceDuplicate(s.slot, *s.target) != nullptr, false);
    const char* cells[] = {"Image_27_1", "Image_27_2", "Image_27"};
    // Without an upgrade row the ids are 0. A cell whose id has no prop row is hidden, and shown
    // again once a later target needs it.
    const int materials[] = {up ? up->material2 : 0, up ? up->material3 : 0, up ? up->material4 : 0};
    for (int i = 0; i < 3; ++i) {
        const auto prop = dataProp::getProp(materials[i]);
        if (!prop) {
            if (auto* c = w(s, cells[i])) c->setVisible(false);
            continue;
        }
        if (auto* c = w(s, cells[i])) c->setVisible(true);
        engine::logDebug("material quality = %d var = %d", prop->quality, i + 2);
        // Material ids repeat three pictures: id 3 gives (2 % 3) + 1 = 3, id 4 gives (3 % 3) + 1 =
        // 1, and id 5 gives 2.
        setCell(w(s, cells[i]), prop->quality, PROPS_RESOUCE_IMG.at(((materials[i] - 1) % 3) + 1),
                holdsMaterial(materials[i]), true);
    }
    setText(w(s, "Label_35_0"), std::to_string(up ? up->coins : 0), {255, 230, 120});
    setText(w(s, "Label_35"), std::to_string(row.onekeyUpdradeDiamond), {160, 220, 255});
}

// Turns a refused advance into its message. It reads the prices again from the target, which a
// refusal leaves selected.
void answer(const std::shared_ptr<State>& s, AdvanceCode code, bool oneKey) {
    const EquipmentRow row = rowOf(s->target->id);
    const auto up = dataProp::getEquimentUp(s->target->id);
    switch (code) {
    case AdvanceCode::Missing:
        Toast::show(GAME_MSG_TEXT.TEXT_29, 1.5f);
        break;
    case AdvanceCode::TooFewDiamonds:
        // The two ways have separate diamond prices: one-key is priced by the item's own row, the
        // normal way by the upgrade row, or 0 without one.
        hangarList::shortageNotice(s->layer, GAME_MSG_TEXT.TEXT_37,
                                   oneKey ? row.onekeyUpdradeDiamond : (up ? up->diamond : 0), false,
                                   Z_NOTICE);
        break;
    case AdvanceCode::TooFewCoins:
        hangarList::shortageNotice(s->layer, GAME_MSG_TEXT.TEXT_38, up ? up->coins : 0, true, Z_NOTICE);
        break;
    case AdvanceCode::EndOfLine:
        Toast::show(GAME_MSG_TEXT.TEXT_30, 1.5f);
        break;
    case AdvanceCode::TooLow:
        Toast::show(GAME_MSG_TEXT.TEXT_31, 1.5f);
        break;
    case AdvanceCode::Ready:
        break;
    }
}

// The one path for both buttons. Effects, statistics and redraws come only after the trade is both
// accepted and saved.
void tryAdvance(const std::shared_ptr<State>& s, bool oneKey) {
    bool saved = false;
    const AdvanceCode code = hangar::advance(s->slot, *s->target, oneKey, &saved);
    if (code != AdvanceCode::Ready) {
        answer(s, code, oneKey);
        return;
    }
    // Ready alone is not success: it says the conditions held, while `saved` says whether the
    // result was stored.
    if (!saved) {
        SaveNotices::showNotSaved();
        return;
    }
    if (auto* frame = w(*s, "Image_8")) hangarEffect::playOn(*frame);
    AudioUtil::playEffect(GAME_SOUND.UPGRADE_EFFECT);
    MyApp::statEvent(oneKey ? STAT_EVENT_ID.EVENT_ONCE_ADVANCED : STAT_EVENT_ID.EVENT_ADVANCED);
    newTopLayer::fresh();
    // Reads the id and level through the same target pointer, so the trade has to leave that item
    // in place.
    refresh(*s);
    hangarList::send("RefreshDiamond");
}

// The text box and the pointer are children of the scene, not of this layer, so they would stay on
// screen if the layer went without this.
void removeOverlays(State& s) {
    for (auto* weak : {&s.pointer, &s.textBox, &s.picker})
        if (auto n = weak->lock()) n->removeFromParent();
    s.guiding = false;
}

// Returns null, with nothing shown, once the scene is gone. A tap does not remove the box by
// itself here: each caller's onTap does that through State::textBox.
std::shared_ptr<TextGuideLayer> textBox(const std::shared_ptr<State>& s, const char* text,
                                        std::function<void()> onTap) {
    auto scene = s->scene.lock();
    if (!scene) return nullptr;
    auto box = TextGuideLayer::create();
    scene->addChild(box, TextGuideLayer::Z_ORDER);
    box->showTextGuideLayer(text, {display::cx, display::cy - 100}, {0.7f * display::width, 300},
                            std::move(onTap));
    s->textBox = box;
    return box;
}

// The guided press advances nothing and costs nothing. It stores step 4, swaps the pointer for a
// closing text, and a tap on that leaves for the index screen.
void guidedPress(const std::shared_ptr<State>& s) {
    s->guiding = false;
    if (auto* b = w(*s, "Button_2")) {
        // Keeps a second press from reaching the normal trade, since with the pointer gone the
        // handler would no longer come here.
        b->setEnabled(false);
        b->setColor({100, 100, 100});
    }
    GuideProgress::store(4);
    if (auto p = s->pointer.lock()) p->removeFromParent();
    s->guiding = true;
    textBox(s, GAME_GUIDE_TEXT.TEXT_7, [s] {
        s->guiding = false;
        if (auto b = s->textBox.lock()) b->removeFromParent();
        MyApp::enterIndexLayer();
    });
}

// Two stages: first the text, then, after its tap, the pointer over Button_2. The pointer is what
// makes the next press a guided one.
void startGuide(const std::shared_ptr<State>& s) {
    s->guiding = true;
    textBox(s, GAME_GUIDE_TEXT.TEXT_6, [s] {
        s->guiding = false;
        if (auto b = s->textBox.lock()) b->removeFromParent();
        s->guiding = true;
        auto scene = s->scene.lock();
        auto* button = w(*s, "Button_2");
        if (!scene || !button) return;
        // Overrides what refresh decided: the guide needs this button even when the first item
        // cannot be advanced.
        button->setEnabled(true);
        button->setColor({255, 255, 255});
        auto guide = GuidLayer::create();
        scene->addChild(guide, GuidLayer::Z_ORDER);
        const engine::Size bs = button->getContentSize();
        // The pointer hangs on the scene, so the centre is converted to world space. The content
        // size ignores scale and is multiplied by it: 200 wide at 0.9 becomes 180.
        guide->showGuideLayer(button->convertToWorldSpace({bs.width / 2, bs.height / 2}),
                              {bs.width * button->getScaleX(), bs.height * button->getScaleY()});
        s->pointer = guide;
    });
}

// Overlays go before the screen change is asked for, while this State still reaches them.
void back(const std::shared_ptr<State>& s) {
    removeOverlays(*s);
    MyApp::enterIndexLayer();
}

// The callback keeps the address of the picked item, so the item must outlive its time as target.
void openPicker(const std::shared_ptr<State>& s) {
    hangarList::openPicker(s->scene, s->picker, s->slot, [s](EquipmentItem& item) {
        s->target = &item;
        refresh(*s);
    });
}

// Cells count from 1 in the order of the list in build: the duplicate, then material2, material3
// and material4.
void openCellCard(const std::shared_ptr<State>& s, int cell) {
    auto layer = s->layer.lock();
    if (!layer) return;
    if (cell == 1) {
        // Shows the held item itself with its current state, whereas the material cells open a
        // catalogue card by id.
        if (auto info = PubDialog::equipmentItemInfo(*s->target))
            layer->addChild(PubDialog::newShowInfoDialog(*info), Z_NOTICE);
        return;
    }
    const auto up = dataProp::getEquimentUp(s->target->id);
    if (!up) return;
    const int id = cell == 2 ? up->material2 : cell == 3 ? up->material3 : up->material4;
    if (auto card = PubDialog::newCatalogueInfoDialog(id)) layer->addChild(card, Z_NOTICE);
}

// If the layer or the layout is missing it stops early and root stays null; the refresh that
// follows then finds no widgets and draws nothing.
void build(const std::shared_ptr<State>& s) {
    auto layer = s->layer.lock();
    if (!layer) return;
    // Must come before any lookup by name, as they all search below root.
    s->root = hangarList::attachLayout(*layer, GAME_UI.N_UPGRADE_UI);
    if (!s->root) return;
    // The layout is drawn for a height of 960. At 1136 the extra is 176, so the upper group rises
    // 140.8 and the cost group 52.8, widening the gap between them by 88.
    const float grow = display::height - 960;
    // The extra height goes between the sides and the costs.
    for (const char* up : {"Panel_6", "Button_3"})
        if (auto* n = w(*s, up)) n->setPositionY(n->getPositionY() + grow * 0.8f);
    for (const char* up : {"Panel_26", "Panel_39"})
        if (auto* n = w(*s, up)) n->setPositionY(n->getPositionY() + grow * 0.3f);
    auto onRelease = [](Widget* b, std::function<void()> f) {
        if (b) b->addClickEventListener([f = std::move(f)](Widget*) { f(); });
    };
    onRelease(w(*s, "Button_1"), [s] {
        AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
        tryAdvance(s, true);
    });
    onRelease(w(*s, "Button_2"), [s] {
        AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
        // Checked at press time, not when the handler is made, because the guide starts after
        // build and ends before the screen does.
        if (s->guiding && s->pointer.lock()) {
            guidedPress(s);
            return;
        }
        tryAdvance(s, false);
    });
    onRelease(w(*s, "Button_3"), [s] {
        AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
        back(s);
    });
    if (auto* frame = w(*s, "Image_8")) {
        // Turned on here so that the picture can act as a button; the cost cells below get the
        // same.
        frame->setTouchEnabled(true);
        frame->addClickEventListener([s](Widget*) { openPicker(s); });
    }
    const char* cells[] = {"Image_27_0", "Image_27_1", "Image_27_2", "Image_27"};
    for (int i = 0; i < 4; ++i)
        if (auto* c = w(*s, cells[i])) {
            c->setTouchEnabled(true);
            c->addClickEventListener([s, i](Widget*) { openCellCard(s, i + 1); });
        }
}

// What the screen opened goes with it, whichever way it leaves.
void leave(State& s) {
    removeOverlays(s);
    // Pairs with the load in create.
    hangarEffect::unload();
}

void enter(const std::shared_ptr<State>& s, engine::Layer&) {
    // Needs at least one item in the slot, as front() on an empty list is undefined.
    s->target = hangar::slotItems(s->slot).front();
    build(s);
    refresh(*s);
    // Comes last because the guide re-enables a button that refresh may have locked. Leaving
    // before the guided press keeps step 3, so the guide starts again on the next visit.
    if (GuideProgress::isSet() && GuideProgress::read(GuideProgress::Reader::Other) == 3) startGuide(s);
}

} // namespace

// The scene running at this moment is the one that receives the overlays, so call it with the
// scene that will hold the layer already running.
engine::LayerPtr create(int slot) {
    auto s = std::make_shared<State>();
    s->slot = slot;
    if (auto* scene = engine::Director::instance().getRunningScene())
        s->scene = std::static_pointer_cast<engine::Node>(scene->shared_from_this());
    hangarEffect::load();
    return ClosureScreen::create<State>(s, {.name = NODE_NAME, .build = enter, .back = back, .exit = leave});
}

} // namespace UpgradeLayer
