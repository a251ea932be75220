/*
 * Builds the shop's list from the numbered rows of the shop table and carries out the purchases.
 * goodsRow puts together a picture, details and a buy button for each known item; a tap on the
 * button goes through onBuy to buy, which tests the balance and makes the trade, and onBuy turns
 * the outcome into a toast or a notice. The listeners hold the shop's layer weakly, since they
 * live inside it. The price shown and the price charged follow one rule: diamonds if the row has a
 * diamond price, otherwise coins.
 */
#include "app/layers/ShopLayer.h"

#include "AudioUtil.h"
#include "app/MyApp.h"
#include "app/TextUtil.h"
#include "app/layers/BackKey.h"
#include "app/layers/PubDialog.h"
#include "app/layers/PubDialogParts.h"
#include "app/layers/SaveNotices.h"
#include "app/layers/Toast.h"
#include "app/layers/newTopLayer.h"
#include "app/tables/ItemIcon.h"
#include "app/tables/Saturating.h"
#include "app/tables/Trade.h"
#include "app/tables/dataPlayer.h"
#include "app/tables/dataProp.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "display.h"
#include "engine/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"

namespace ShopLayer {

namespace {

using engine::ui::Widget;
namespace parts = PubDialog::parts;

constexpr engine::Size ROW_SIZE{619, 179};
constexpr engine::Rect ROW_INSETS{30, 55, 50, 32};
constexpr float TEXT_X = 178;
// A skill's or an item's description wraps at this many bytes.
constexpr int DESCRIBE_WRAP = 22;
constexpr float DESCRIBE_SCALE = 0.5f;
constexpr float LINE_SCALE = 0.6f;
constexpr float NAME_SCALE = 0.8f;
constexpr float SECOND_X = 325;
// Shared by the buy button and the price below it, so the two stay in one column.
constexpr float BUY_X = 540;

// A caption in the row's bitmap font, anchored at its left end.
Widget* caption(Widget& row, const std::string& text, float x, float y, float scale = LINE_SCALE) {
    auto label = engine::ui::TextBMFont::create();
    label->setFntFile(GAME_FNT.SHISHANG_FNT);
    label->setString(text);
    label->setAnchorPoint({0, 0.5f});
    label->setPosition(x, y);
    label->setScale(scale);
    row.addChild(label);
    return label.get();
}

// The row's captions and values, as the goods row shows them.
void addDetails(Widget& row, const ShopRow& goods, const ItemIcon& icon) {
    // An equipment item is shown from the equipment table, anything else from the prop table. The
    // lookups are dereferenced unchecked: the caller must pass goods whose class and icon were
    // found, as goodsRow does.
    if (auto equipmentId = equipmentIdOfItem(goods.goodsID)) {
        const EquipmentRow item = *dataProp::getPlayerEquip(*equipmentId);
        caption(row, item.name, TEXT_X, 154, NAME_SCALE);
        caption(row, std::string(GAME_TEXT.LX) + " " + icon.kindText, TEXT_X, 128);
        caption(row, "Lv" + std::to_string(item.minLevel) + "/" + std::to_string(item.maxLevel),
                SECOND_X + 45, 128);
        // The fraction is dropped, not rounded: 120.7 shows as 120.
        const long long value = static_cast<long long>(item.initAttack);
        caption(row,
                std::string(item.kind == KIND_ARMOR ? GAME_TEXT.SM : GAME_TEXT.GONGJI) + " " +
                    std::to_string(value),
                TEXT_X, 104);
        // These defaults stand when the item has no skill or its skill has no row: name and effect
        // read GAME_TEXT.WU, and the level and the effect's caption stay empty.
        std::string skillName = GAME_TEXT.WU, skillLevel, effectCaption, effect = GAME_TEXT.WU;
        if (item.skillId != 0) {
            if (auto skill = dataPlayer::getSkill(item.skillId)) {
                skillName = skill->skillName;
                skillLevel = formatText("Lv%d", {skill->skillLevel});
                effectCaption = GAME_TEXT.XIAOGUO;
                effect = skill->description;
            }
        }
        caption(row, std::string(GAME_TEXT.ZHANJI) + " " + skillName, TEXT_X, 80);
        caption(row, std::string(GAME_TEXT.DENGJI) + " " + skillLevel, SECOND_X, 104);
        caption(row, effectCaption + " " + addLineFeedToStrBySize(effect, DESCRIBE_WRAP), TEXT_X, 42,
                DESCRIBE_SCALE);
    } else {
        const PropRow item = *dataProp::getProp(goods.goodsID);
        caption(row, item.name, TEXT_X, 154, NAME_SCALE);
        caption(row, std::string(GAME_TEXT.LX) + " " + icon.kindText, TEXT_X, 128);
        caption(row,
                std::string(GAME_TEXT.MIAOSHU) + " " + addLineFeedToStrBySize(item.describe, DESCRIBE_WRAP),
                TEXT_X, 80, DESCRIBE_SCALE);
    }
}

void addPicture(Widget& row, const ShopRow& goods, const ItemIcon& icon,
                const std::weak_ptr<engine::Layer>& shop) {
    auto frame = engine::ui::ImageView::create();
    frame->loadTexture(icon.qualityFrame);
    frame->setName(ITEM_FRAME);
    frame->setScale(0.8f);
    frame->setPosition(88, 100);
    // Read after the texture is loaded, since the picture is centred by it. The picture is a child
    // of the frame, so the frame's 0.8 scale applies to it too.
    const engine::Size size = frame->getContentSize();
    // The shop shows the bomb by its own smaller picture, enlarged to fill the frame.
    const bool bomb = goods.goodsID == ITEM_BOMB;
    auto picture = display::newSprite("#" + std::string(bomb ? BOMB_PICTURE : icon.frame), size.width / 2,
                                      size.height / 2);
    if (bomb) picture->setScale(BOMB_PICTURE_SCALE);
    frame->addChild(picture);
    frame->setTouchEnabled(true);
    // Only the id is captured; the goods reference need not outlive the building of the row.
    const int goodsID = goods.goodsID;
    frame->addClickEventListener([goodsID, shop](Widget*) {
        AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
        if (auto layer = shop.lock())
            if (auto card = PubDialog::newCatalogueInfoDialog(goodsID)) layer->addChild(card, Z_CARD);
    });
    row.addChild(frame);

    // One small star per quality point, centred under the frame.
    const int stars = qualityOfItem(goods.goodsID);
    for (int i = 0; i < stars; ++i) {
        // The offset is counted from the middle of the line of stars, 24 apart: three stars sit at
        // x 64, 88 and 112, two at 76 and 100.
        auto star = display::newSprite("#xiaoxingxing.png", 88 + (i - (stars - 1) / 2.0f) * 24, 24);
        star->setScale(0.8f);
        row.addChild(star);
    }
}

void onBuy(const ShopRow& goods, const std::weak_ptr<engine::Layer>& shop) {
    AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
    // The purchase does not depend on the layer; only the notice about a short balance needs it,
    // and is left out if the layer is gone.
    const Purchase result = buy(goods);
    auto layer = shop.lock();
    switch (result) {
    case Purchase::Bought:
        // Only this outcome changes the balance, so only here is the top layer refreshed.
        newTopLayer::fresh();
        Toast::show(GAME_MSG_TEXT.TEXT_21, 1);
        break;
    case Purchase::TooFewDiamonds:
    case Purchase::TooFewCoins: {
        MassageDialogOptions notice;
        notice.str = GAME_TEXT.LJGM;
        // Both shortages use the same text; this flag alone tells the dialog that coins are short.
        if (result == Purchase::TooFewCoins) notice.isCoins = true;
        if (layer) layer->addChild(PubDialog::newMassageDialog(notice), Z_CARD);
        break;
    }
    case Purchase::NotSaved:
        SaveNotices::showNotSaved();
        break;
    case Purchase::NoItem:
        break;
    }
}

void addBuyButton(Widget& row, const ShopRow& goods, const std::weak_ptr<engine::Layer>& shop) {
    auto button = engine::ui::Button::create();
    button->setName(BUY_BUTTON);
    button->loadTextureNormal("zhonganniulan.png");
    button->loadTexturePressed("zhonganniucheng.png");
    button->setScale(0.8f);
    button->setPosition(BUY_X, 112);
    const engine::Size size = button->getContentSize();
    if (auto label = engine::ui::TextBMFont::create(GAME_TEXT.GOUMAI, BUTTON_FONT)) {
        label->setPosition(size.width / 2, size.height / 2);
        button->addChild(label);
    }
    // The goods are captured by value: in createShopLayer the row read from the table lasts for
    // one turn of the loop, the listener as long as the button.
    button->addClickEventListener([goods, shop](Widget*) { onBuy(goods, shop); });
    row.addChild(button);

    // A diamond price above 0 wins: a row with 20 diamonds and 500 coins shows 20 diamonds. buy
    // makes the same test, and the two must change together.
    const std::string price = goods.diamond > 0
                                  ? std::string(GAME_TEXT.DIAMOND) + ":" + std::to_string(goods.diamond)
                                  : std::string(GAME_TEXT.COINS) + ":" + std::to_string(goods.coins);
    if (auto label = engine::ui::TextBMFont::create(price, GAME_FNT.SS_FNT)) {
        label->setPosition(BUY_X, 60);
        label->setScale(0.7f);
        row.addChild(label);
    }
}

} // namespace

engine::ui::WidgetPtr goodsRow(const ShopRow& goods, const std::weak_ptr<engine::Layer>& shop) {
    const ItemClass kind = itemClassOf(goods.goodsID);
    // Unknown goods give no row at all, which keeps the unchecked lookups in addDetails from
    // meeting them.
    if (kind == ItemClass::None) return nullptr;
    auto icon = itemIcon(goods.goodsID);
    if (!icon) return nullptr;
    auto row = engine::ui::Panel::create();
    row->setName(ROW_NAME);
    row->setContentSize(ROW_SIZE);
    row->setBackgroundImage("wupinxinxitongyong.png");
    row->setBackgroundCapInsets(ROW_INSETS);
    addPicture(*row, goods, *icon, shop);
    addDetails(*row, goods, *icon);
    addBuyButton(*row, goods, shop);
    return row;
}

Purchase buy(const ShopRow& row) {
    const ItemClass kind = itemClassOf(row.goodsID);
    // Tested again here because buy can be called without a row having been built by goodsRow.
    if (kind == ItemClass::None || !itemIcon(row.goodsID)) return Purchase::NoItem;
    const bool inDiamonds = row.diamond > 0;
    // A balance equal to the price is enough: 50 diamonds buy a row priced at 50 and leave 0. Both
    // balance tests come before the trade, so a refusal has nothing to undo.
    if (inDiamonds && dataUser::getDiamond() < row.diamond) return Purchase::TooFewDiamonds;
    if (!inDiamonds && dataUser::getCoins() < row.coins) return Purchase::TooFewCoins;

    // The grant and the charge sit in one callback so that they are saved together; splitting them
    // could leave an item unpaid or a payment without its item.
    const bool saved = dataUser::trade([&](UserData& u) {
        switch (kind) {
        case ItemClass::Material:
            dataUser::gift_addMaterial(row.goodsID);
            break;
        case ItemClass::Resource:
            dataUser::gift_addResource(row.goodsID);
            break;
        case ItemClass::Equipment:
            // Shop rows carry equipment under an offset item id; the grant takes the equipment's
            // own id.
            dataUser::gift_addEquipment(row.goodsID - ITEM_EQUIPMENT_OFFSET);
            break;
        case ItemClass::Bomb:
            saturating::raise(u.boomNum, 1);
            break;
        case ItemClass::Shield:
            saturating::raise(u.protectNum, 1);
            break;
        case ItemClass::None:
            break;
        }
        // The price is widened to long long before it is negated, so the negation cannot overflow
        // an int.
        if (inDiamonds)
            saturating::raise(u.diamond, -static_cast<long long>(row.diamond));
        else
            saturating::raise(u.coins, -static_cast<long long>(row.coins));
    });
    if (!saved) return Purchase::NotSaved;
    // Reported after the save, so a failed purchase is not counted. Qualities other than 2 and 3
    // send no event.
    const int quality = qualityOfItem(row.goodsID);
    if (quality == 2) MyApp::statEvent(STAT_EVENT_ID.EVENT_EQUIPMENT2);
    if (quality == 3) MyApp::statEvent(STAT_EVENT_ID.EVENT_EQUIPMENT3);
    return Purchase::Bought;
}

engine::LayerPtr createShopLayer() {
    parts::Loaded d = parts::loadClosable(LAYOUT, NODE_NAME);
    std::weak_ptr<engine::Layer> layer = d.layer;
    // Without the list widget the shop still opens, only with no goods in it.
    if (auto* list = parts::find<engine::ui::ListView>(d, "ListView_8")) {
        // The list ends at the first missing row number.
        for (int i = 1;; ++i) {
            auto goods = dataProp::getShop(i);
            // With rows 1, 2 and 4 in the table the loop stops at 3, so row 4 is not listed.
            // Numbers must therefore run on without gaps; a row whose goods are unknown is merely
            // skipped.
            if (!goods) break;
            if (auto row = goodsRow(*goods, layer)) list->pushBackCustomItem(row);
        }
        list->jumpToTop();
    }
    BackKey::toHome(*d.layer);
    return d.layer;
}

} // namespace ShopLayer
