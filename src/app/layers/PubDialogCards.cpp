// The item info cards, the values they show for catalogue and owned items, and the sell and
// expand-depot confirmations.
#include "app/TextUtil.h"
#include "app/layers/PubDialog.h"
#include "app/layers/PubDialogParts.h"
#include "app/tables/ItemIcon.h"
#include "app/tables/dataPlayer.h"
#include "app/tables/dataProp.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Actions.h"
#include "engine/SpriteFrameCache.h"
#include "engine/WeakRef.h"
#include "engine/ui/ImageView.h"
#include <array>

namespace PubDialog {

namespace {

using engine::ui::Widget;

constexpr std::array<const char*, 5> STARS = {"Image_5_0_0", "Image_5_1_0", "Image_5_2_0", "Image_5_3_0",
                                              "Image_5_4"};

// Name, stars, type, quality frame and icon: what both cards show.
Widget* fillCommon(const parts::Loaded& d, const ItemInfo& info) {
    Widget* panel = parts::find<Widget>(d, "Image_12");
    if (panel) parts::centre(*panel);
    parts::setString(parts::find<Widget>(d, "Label_27_0_1_2"), info.name);
    // Quality 3 lights the first three stars and hides the rest.
    for (int i = 1; i <= int(STARS.size()); ++i)
        if (auto* star = parts::find<Widget>(d, STARS[std::size_t(i - 1)]))
            star->setVisible(i <= info.quality);
    parts::setString(parts::find<Widget>(d, "Label_27_2_3_4"), info.type);
    if (auto* frame = parts::find<engine::ui::ImageView>(d, "Image_2")) {
        // A missing quality picture is only logged, and the card is still shown.
        if (!frame->loadTexture(info.imgBase))
            echoError("item card: no quality frame \"" + info.imgBase + "\"");
        // Read after loadTexture, because the new picture can change the frame's size and the icon
        // is centred by it.
        auto size = frame->getContentSize();
        // Only a loaded frame makes an icon; an unknown one leaves the quality frame empty.
        if (engine::SpriteFrameCache::instance().getSpriteFrameByName(info.imgShow)) {
            // The leading # makes newSprite take a sprite frame name instead of a picture file;
            // the cache lookup above uses the bare name.
            auto icon = display::newSprite("#" + info.imgShow);
            icon->setPosition(size.width / 2, size.height / 2);
            frame->addChild(icon);
        }
    }
    return panel;
}

// Pop-in from 0 in 0.1 s; the button shrinks the panel to 0 in 0.1 s and 0.05 s later removes the card.
void wireCard(const parts::Loaded& d, Widget* panel) {
    if (panel) parts::popIn(*panel, 0, 0.1f);
    // The button belongs to the layer and holds the closure below, so the closure refers to layer
    // and panel weakly; strong pointers would form a cycle and keep the card alive.
    std::weak_ptr<engine::Layer> layer = d.layer;
    std::weak_ptr<Widget> panelRef = engine::weakRef(panel);
    parts::Once once;
    parts::onRelease(parts::find<Widget>(d, "Button_1"), once, [panelRef, layer] {
        // The pointer from lock() lives until this call ends; if the panel is already gone, null
        // is passed.
        parts::closeAnimated(panelRef.lock().get(), layer,
                             {engine::ScaleTo(0.1f, 0), engine::DelayTime(0.05f)});
    });
    parts::makeModal(d, "Button_1");
}

// The whole part of the value; the fraction is dropped.
std::string wholeNumber(double v, const char* format) {
    // A value of 123.9 with the format %d/s reads 123/s.
    return formatText(format, {static_cast<long long>(v)});
}

// Serves both catalogue and owned equipment. With owned false, level is ignored and the card shows
// minLevel and the initial attack. With owned true it shows the item's own level and
// attackAt(level): level 20 with a maximum of 40 reads Lv20/40.
ItemInfo equipmentValues(const EquipmentRow& row, int level, bool owned) {
    ItemIcon icon = equipmentIcon(row);
    ItemInfo info;
    info.name = row.name;
    info.quality = row.quality;
    info.type = icon.kindText;
    info.imgBase = icon.qualityFrame;
    info.imgShow = icon.frame;
    info.level = owned ? formatText("Lv%d/%d", {level, row.maxLevel})
                       : formatText("Lv%d/%d", {row.minLevel, row.maxLevel});
    const double value = owned ? row.attackAt(level) : row.initAttack;
    // Armor counts as life instead of attack, so its value is also shown without the per-second
    // suffix.
    info.isAttack = row.kind == KIND_ARMOR ? 0 : 1;
    info.attack = wholeNumber(value, row.kind == KIND_ARMOR ? "%d" : "%d/s");
    info.skillId = row.skillId;
    if (row.skillId != 0) {
        if (auto skill = dataPlayer::getSkill(row.skillId)) {
            info.describe = skill->description;
        } else {
            echoError("item card: equipment " + std::to_string(row.id) + " names an unknown skill " +
                      std::to_string(row.skillId));
            // Clearing the id makes newShowInfoDialog hide the skill box instead of showing it
            // without a description.
            info.skillId = 0;
        }
    }
    return info;
}

} // namespace

engine::LayerPtr newShowInfoDialog(const ItemInfo& info) {
    parts::Loaded d = parts::loadDialog(GAME_UI.N_INFO_DIALOG_UI);
    Widget* panel = fillCommon(d, info);
    parts::setString(parts::find<Widget>(d, "Label_27_2_3_4_0"), info.level);
    parts::setString(parts::find<Widget>(d, "Label_18_2_4"),
                     info.isAttack == 0 ? GAME_TEXT.SM : GAME_TEXT.GONGJI);
    parts::setString(parts::find<Widget>(d, "Label_27_2_3_5"), info.attack);
    const bool skill = info.skillId != 0;
    // The skill's box goes with its caption.
    for (const char* name : {"Label_18_2", "Image_skill"})
        if (auto* w = parts::find<Widget>(d, name)) w->setVisible(skill);
    parts::setString(parts::find<Widget>(d, "Label_27_2_3"), skill ? info.describe : std::string(" "));
    wireCard(d, panel);
    return d.layer;
}

engine::LayerPtr newShowRMInfoDialog(const ItemInfo& info) {
    parts::Loaded d = parts::loadDialog(GAME_UI.N_RM_DIALOG_UI);
    Widget* panel = fillCommon(d, info);
    parts::setString(parts::find<Widget>(d, "Label_27_2_3"), info.describe);
    wireCard(d, panel);
    return d.layer;
}

bool isEquipmentCard(int itemId) {
    return itemClassOf(itemId) == ItemClass::Equipment;
}

std::optional<ItemInfo> catalogueItemInfo(int itemId) {
    if (auto equipmentId = equipmentIdOfItem(itemId)) {
        auto row = dataProp::getPlayerEquip(*equipmentId);
        if (!row) return std::nullopt;
        return equipmentValues(*row, row->minLevel, false);
    }
    // Other items need both a catalogue row and an icon; either one missing gives nothing. Level,
    // attack and skill keep their defaults, as newShowRMInfoDialog does not read them.
    auto row = dataProp::getProp(itemId);
    auto icon = itemIcon(itemId);
    if (!row || !icon) return std::nullopt;
    ItemInfo info;
    info.name = row->name;
    info.quality = row->quality;
    info.type = icon->kindText;
    info.imgBase = icon->qualityFrame;
    info.imgShow = icon->frame;
    info.describe = row->describe;
    return info;
}

std::optional<ItemInfo> equipmentItemInfo(const EquipmentItem& item) {
    // The id is used directly as the equipment id, unlike in catalogueItemInfo, where an ItemId
    // must first pass through equipmentIdOfItem.
    auto row = dataProp::getPlayerEquip(item.id);
    if (!row) return std::nullopt;
    return equipmentValues(*row, item.level, true);
}

engine::LayerPtr newCatalogueInfoDialog(int itemId) {
    auto info = catalogueItemInfo(itemId);
    if (!info) {
        echoError("item card: no catalogue row for item " + std::to_string(itemId));
        // Callers have to test for null before adding the card.
        return nullptr;
    }
    // The card is chosen by itemClassOf, while the values were chosen by equipmentIdOfItem. The
    // two must agree, or equipment values would land on the card without level, attack and skill.
    return isEquipmentCard(itemId) ? newShowInfoDialog(*info) : newShowRMInfoDialog(*info);
}

engine::LayerPtr newSellDialog(int count, std::function<void()> onConfirm) {
    parts::Loaded d = parts::loadDialog(GAME_UI.N_SELL_DIALOG_UI);
    Widget* panel = parts::find<Widget>(d, "Image_11_0");
    if (panel) {
        parts::centre(*panel);
        parts::popIn(*panel, 0, 0.1f);
    }
    parts::setString(parts::find<Widget>(d, "Label_27_2_3_1_0"), formatText(GAME_MSG_TEXT.TEXT_39, {count}));
    std::weak_ptr<engine::Layer> layer = d.layer;
    std::weak_ptr<Widget> panelRef = engine::weakRef(panel);
    // The three buttons share this one guard, so the first press, whichever button it is, disables
    // the others and onConfirm cannot run twice.
    parts::Once once;
    auto close = [panelRef, layer] {
        parts::closeAnimated(panelRef.lock().get(), layer, {engine::ScaleTo(0.1f, 0)});
    };
    parts::onRelease(parts::find<Widget>(d, "Button_1"), once, close);
    parts::onRelease(parts::find<Widget>(d, "Button_2_0"), once, close);
    parts::onRelease(parts::find<Widget>(d, "Button_3_0"), once, [close, onConfirm = std::move(onConfirm)] {
        // The callback runs while the dialog is still up, and the closing animation starts after
        // it. An empty function is tested for, because calling one would throw.
        if (onConfirm) onConfirm();
        close();
    });
    parts::makeModal(d, "Button_1");
    return d.layer;
}

engine::LayerPtr newKuoChongZDialog(std::function<void()> onConfirm) {
    parts::Loaded d = parts::loadDialog(KUOCHONG_DIALOG_UI);
    Widget* panel = parts::find<Widget>(d, "Image_11");
    if (panel) {
        parts::centre(*panel);
        // Grows from a scale of 0.2 in 0.2 seconds, and close shrinks back to 0.2; the sell dialog
        // uses 0 and 0.1 seconds instead.
        parts::popIn(*panel, 0.2f, 0.2f);
    }
    std::weak_ptr<engine::Layer> layer = d.layer;
    std::weak_ptr<Widget> panelRef = engine::weakRef(panel);
    parts::Once once;
    auto close = [panelRef, layer] {
        // ScaleTo takes the duration first and the scale second; the two happen to be equal here.
        parts::closeAnimated(panelRef.lock().get(), layer, {engine::ScaleTo(0.2f, 0.2f)});
    };
    parts::onRelease(parts::find<Widget>(d, "Button_3_0"), once, close);
    parts::onRelease(parts::find<Widget>(d, "Button_14"), once, close);
    // Only this button confirms; Button_3_0 and Button_14 just close. The callback is moved into
    // the closure, which then owns it.
    parts::onRelease(parts::find<Widget>(d, "Button_3"), once, [close, onConfirm = std::move(onConfirm)] {
        if (onConfirm) onConfirm();
        close();
    });
    parts::makeModal(d, "Button_14");
    return d.layer;
}

} // namespace PubDialog
