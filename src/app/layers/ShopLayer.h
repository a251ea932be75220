// The shop: an overlay that lists the goods of the shop table with their prices and sells them one at
// a time, the item first and the price second, in one save.
#pragma once
#include "app/tables/datas/ShopConf.h"
#include "engine/Scene.h"
#include "engine/ui/Widget.h"

namespace ShopLayer {

inline constexpr const char* LAYOUT = "res/cui/newui/shangcheng";
inline constexpr const char* NODE_NAME = "ShopLayer";
inline constexpr const char* BUTTON_FONT = "res/cui/newui/font2.fnt";
// Names of a row's parts, for the tests and the console.
inline constexpr const char* ROW_NAME = "shop_row";
inline constexpr const char* BUY_BUTTON = "buy_button";
inline constexpr const char* ITEM_FRAME = "item_frame";
// The bomb's picture in a goods row, and its scale.
inline constexpr const char* BOMB_PICTURE = "dazhao.png";
inline constexpr float BOMB_PICTURE_SCALE = 1.5f;
// Where an info card and a notice go on the shop's layer.
inline constexpr int Z_CARD = 1000;

enum class Purchase {
    Bought,         // the item is in the depot and the price is paid
    TooFewDiamonds, // nothing changed
    TooFewCoins,    // nothing changed
    NoItem,         // the row names nothing the catalogue knows; nothing changed
    NotSaved,       // the save failed; nothing changed
};

// One purchase of `row`, tested against the balance at this moment. The grant and the charge are one
// trade (see Trade.h).
Purchase buy(const ShopRow& row);

// One goods row as the shop lists it, selling on `shop`; null for goods the catalogue does not know.
engine::ui::WidgetPtr goodsRow(const ShopRow& goods, const std::weak_ptr<engine::Layer>& shop);

// The shop's layer; the caller adds it.
engine::LayerPtr createShopLayer();

} // namespace ShopLayer
