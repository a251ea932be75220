/*
 * Builds the item cards shown in lists, pickers and the depot. Both makers start from a named
 * panel, hang the frame, texts and stars on it through the small helpers, and then add the
 * controls that the use or the count calls for. The helpers take margins from the card's top-left
 * corner and turn them into upward y values with CARD_HEIGHT. No listener is attached here: the
 * returned card hands its frame, button or box to the caller, who adds the behaviour.
 */
#include "app/layers/EquipmentCard.h"

#include "app/TextUtil.h"
#include "app/tables/ItemIcon.h"
#include "app/tables/dataPlayer.h"
#include "app/tables/dataProp.h"
#include "configofgame.h"
#include "display.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"

namespace {

using engine::ui::Widget;

// The part of the background picture that stretches when it is drawn at card size; the borders
// around it keep their shape.
constexpr engine::Rect CARD_INSETS{30, 55, 50, 32};
constexpr float LINE = 0.6f;

// A text at a left and top margin of the card, in the card's bitmap font.
engine::ui::TextBMFont* text(Widget& card, const std::string& s, float left, float top, float scale = LINE) {
    // The card owns the label once it is added, and the returned pointer is only for further
    // adjustment. It is null when the label could not be made, so callers check it before use.
    auto label = engine::ui::TextBMFont::create(s, GAME_FNT.SHISHANG_FNT);
    if (!label) return nullptr;
    label->setAnchorPoint({0, 1});
    label->setPosition(left, CARD_HEIGHT - top);
    label->setScale(scale);
    card.addChild(label);
    return label.get();
}

// The item's name at the top, shrunk when long so that it ends before the first star.
constexpr float NAME_LEFT = 28 + 120, NAME_SCALE = 0.7f, STARS_LEFT = 325, NAME_GAP = 8;
void title(Widget& card, const std::string& name) {
    auto* label = text(card, name, NAME_LEFT, 8, NAME_SCALE);
    // The room is 325 - 8 - 148 = 169. A name 300 wide measures 210 at scale 0.7, so its scale
    // drops to 0.7 * 169 / 210, about 0.56. A null label counts as width 0, which also keeps
    // setScale from being called on it.
    const float width = label ? label->getContentSize().width * NAME_SCALE : 0;
    if (width > STARS_LEFT - NAME_GAP - NAME_LEFT)
        label->setScale(NAME_SCALE * (STARS_LEFT - NAME_GAP - NAME_LEFT) / width);
}

// The left edge of the check box, the button and the price in a card's right column.
constexpr float RIGHT_COLUMN = 460;
constexpr int WRAP = 40;

// A description wrapped at WRAP characters, or at fewer when its lines would run into the right column.
engine::ui::TextBMFont* description(Widget& card, const std::string& s, float left, float top) {
    constexpr float scale = 0.45f;
    // Tries 40, 38, 36 and so on, and accepts the result at 10 even if it is still too wide, so
    // the loop ends. From left 223 a line may take 452 - 223 = 229 on the card, about 508 before
    // scaling.
    for (int chars = WRAP;; chars -= 2) {
        auto* label = text(card, addLineFeedToStrBySize(s, chars), left, top, scale);
        if (!label || chars <= 10 || left + label->getContentSize().width * scale <= RIGHT_COLUMN - 8)
            return label;
        // The rejected attempt is already on the card and would show through under the next one.
        label->removeFromParent();
    }
}

// The name identifies the card: the item's uuid, or an id-based name for grouped materials.
engine::ui::WidgetPtr cardPanel(const std::string& name) {
    auto panel = engine::ui::Panel::create();
    panel->setName(name);
    panel->setContentSize({CARD_WIDTH, CARD_HEIGHT});
    panel->setBackgroundImage("wupinxinxitongyong.png");
    panel->setBackgroundCapInsets(CARD_INSETS);
    panel->setTouchEnabled(true);
    return panel;
}

// Quality 3 puts stars at x 325, 361 and 397; a quality of 0 draws none.
void stars(Widget& card, int quality) {
    for (int i = 1; i <= quality; ++i) {
        auto star = display::newSprite("#xiaoxingxing.png");
        star->setAnchorPoint({0, 1});
        star->setScale(0.8f);
        star->setPosition(STARS_LEFT + 36 * (i - 1), CARD_HEIGHT - 9);
        card.addChild(star);
    }
}

// The quality frame at scale 0.8 with the icon centred in it, its top-left corner at (-2, 39).
Widget* picture(Widget& card, const ItemIcon& icon) {
    auto frame = engine::ui::ImageView::create();
    frame->loadTexture(icon.qualityFrame);
    frame->setName(CARD_FRAME);
    frame->setScale(0.8f);
    // Read after the texture is loaded, because the icon is centred by it. The unscaled size is
    // right here, since the frame's scale applies to its children too.
    const engine::Size s = frame->getContentSize();
    frame->setAnchorPoint({0, 1});
    frame->setPosition(-2 + 12, CARD_HEIGHT - 39 + 10);
    frame->addChild(display::newSprite("#" + icon.frame, s.width / 2, s.height / 2));
    frame->setTouchEnabled(true);
    card.addChild(frame);
    return frame.get();
}

// `left` is the box's left edge, but `top` is the height of its middle: only the width is halved
// and added.
engine::ui::CheckBox* checkBox(Widget& card, float left, float top) {
    auto box = engine::ui::CheckBox::create("xuanzhondi.png", "xuanzhon.png");
    if (!box) return nullptr;
    box->setName(CARD_CHECK);
    box->setPosition(left + box->getContentSize().width / 2, CARD_HEIGHT - top);
    card.addChild(box);
    return box.get();
}

// Only the number carries the name "price"; the caption beside it has none.
void price(Widget& card, int sell) {
    text(card, GAME_TEXT.SHOUJIA, 460, 120);
    if (auto* p = text(card, std::to_string(sell), 560, 120)) p->setName("price");
}

} // namespace

// An id without a table row falls back to an empty row, so a card is still returned.
// `equippedItem` matters for the List and Picker uses and is ignored for the depot.
EquipmentCard newEquipmentCard(const EquipmentItem& item, CardUse use, bool equippedItem) {
    EquipmentCard card;
    auto row = dataProp::getPlayerEquip(item.id).value_or(EquipmentRow{});
    card.panel = cardPanel(item.uuid);
    Widget& w = *card.panel;
    const ItemIcon icon = equipmentIcon(row);
    card.frame = picture(w, icon);
    title(w, row.name);
    stars(w, row.quality);
    text(w, formatText("Lv%d/%d", {item.level, row.maxLevel}), 530, 8);
    text(w, GAME_TEXT.LX, 137, 56);
    text(w, icon.kindText, 223, 56);
    // Any fraction is dropped. Armor takes its value from the same attackAt, but gets its own
    // caption and no "/s"; for other kinds a value of 120 reads "120" in a List and "120/s"
    // elsewhere.
    const int value = static_cast<int>(row.attackAt(item.level));
    const bool armor = row.kind == KIND_ARMOR;
    const std::string valueText =
        armor ? formatText("%d", {value}) : formatText(use == CardUse::List ? "%d" : "%d/s", {value});
    text(w, std::string(armor ? GAME_TEXT.SM : GAME_TEXT.GONGJI) + " " + valueText, 315, 56);

    // A skill id of 0 and an id the table does not know end the same way: the substitute text in
    // red, with no level or description.
    const auto skill = row.skillId ? dataPlayer::getSkill(row.skillId) : std::nullopt;
    text(w, GAME_TEXT.ZHANJI, 137, 84);
    auto* skillName = text(w, skill ? skill->skillName : GAME_TEXT.WU, 223, 84);
    if (!skill && skillName) skillName->setColor({255, 0, 0});
    if (skill) {
        text(w, formatText("Lv%d", {skill->skillLevel}), 365, 84);
        const char* caption = use == CardUse::Depot ? GAME_TEXT.XIAOGUO : GAME_TEXT.MIAOSHU;
        text(w, caption, 137, 112);
        description(w, skill->description, 223, 112);
    }

    switch (use) {
    case CardUse::List: {
        auto button = engine::ui::Button::create();
        button->setName(CARD_BUTTON);
        button->loadTextureNormal("zhonganniulan.png");
        button->loadTexturePressed("zhonganniucheng.png");
        button->setScale(0.8f);
        button->setPosition(460 + 60, CARD_HEIGHT - 60 - 25);
        const engine::Size s = button->getContentSize();
        if (auto label = engine::ui::TextBMFont::create(
                equippedItem ? GAME_TEXT.YIZHUANGBEI : GAME_TEXT.ZHUANGBEI, "res/cui/newui/font2.fnt")) {
            label->setPosition(s.width / 2, s.height / 2);
            button->addChild(label);
        }
        // The tag records whether the item is equipped, so a click handler can tell the two states
        // apart without comparing the label.
        button->setTag(equippedItem ? 1 : 0);
        card.button = button.get();
        w.addChild(button);
        break;
    }
    case CardUse::Picker:
        card.checkBox = checkBox(w, 455, 100);
        // A tap on the box does not flip it here; the tick has to be set by code.
        if (card.checkBox) card.checkBox->setTouchEnabled(false);
        // The mark stands beside the box, a gap to its right and level with it, so the tick stays clear.
        if (auto* mark = equippedItem && card.checkBox ? text(w, GAME_TEXT.YIZHUANGBEI, 0, 0) : nullptr) {
            // The box is positioned by its centre, so half its width leads to its right edge. With
            // a box 50 wide the centre is at 480, the edge at 505 and the mark starts at 515.
            const engine::ui::CheckBox& box = *card.checkBox;
            mark->setAnchorPoint({0, 0.5f});
            mark->setPosition(box.getPositionX() + box.getContentSize().width / 2 + 10, box.getPositionY());
        }
        break;
    case CardUse::Depot:
        card.checkBox = checkBox(w, 470, 80);
        // Handed back as a number so that the caller can add it up without reading the label.
        card.price = row.sell;
        price(w, row.sell);
        break;
    }
    return card;
}

// `count` picks the kind of card: above 0 it shows the number held and has no box or price, and at
// 0 it is a single item with both.
EquipmentCard newPropCard(int itemId, const std::string& uuid, int count) {
    EquipmentCard card;
    const PropRow row = dataProp::getProp(itemId).value_or(PropRow{});
    const ItemIcon icon = itemIcon(itemId).value_or(ItemIcon{});
    card.panel = cardPanel(uuid.empty() ? "material_" + std::to_string(itemId) : uuid);
    Widget& w = *card.panel;
    card.frame = picture(w, icon);
    title(w, row.name);
    stars(w, row.quality);
    text(w, GAME_TEXT.LX, 137, 56);
    // Ids up to 15 get the first caption, and 16 and above the second.
    text(w, itemId <= 15 ? GAME_TEXT.CAILIAO : GAME_TEXT.ZIYUAN, 223, 56);
    text(w, GAME_TEXT.WU, 137, 84);
    description(w, row.describe, 223, 84);
    if (count > 0) {
        // The number held, at the frame's lower right corner.
        if (auto n = engine::ui::TextBMFont::create(std::to_string(count), GAME_FNT.SHISHANG_FNT)) {
            // Anchored at its lower right corner, so longer numbers grow to the left and stay
            // inside the frame. Its scale of 0.9 is multiplied by the frame's 0.8, which gives
            // 0.72 on the card.
            const engine::Size s = card.frame->getContentSize();
            n->setAnchorPoint({1, 0});
            n->setPosition(s.width - 6, 4);
            n->setScale(1.5f * LINE);
            n->setName("count");
            card.frame->addChild(n);
        }
    } else {
        card.checkBox = checkBox(w, 470, 80);
        // An item without a selling price shows 0.
        card.price = row.sell.value_or(0);
        price(w, card.price);
    }
    return card;
}
