// The coin exchange: an overlay listing the diamond-to-coin packs, exchanging one pack per press.
#pragma once
#include "app/tables/datas/CoinsConf.h"
#include "engine/Scene.h"
#include <string>

namespace BuyDiamondLayer {

inline constexpr const char* LAYOUT = "res/cui/newui/chongzhi";
inline constexpr const char* ROW_LAYOUT = "res/cui/newui/chongzhi1";
inline constexpr const char* NODE_NAME = "BuyDiamondLayer";
inline constexpr const char* GOODS_IMAGE = "res/jinbi.png";
// The price notice's z on the overlay.
inline constexpr int Z_NOTICE = 1000;

enum class Exchange {
    Done,           // the coins are added and the diamonds spent
    TooFewDiamonds, // nothing changed
    NotSaved,       // the save failed; nothing changed
};

// One exchange of `pack`, tested against the diamonds at this moment; coins and diamonds change in one
// trade (see Trade.h).
Exchange exchange(const CoinsPack& pack);

// The overlay for the kind "coins"; null for any other kind.
engine::LayerPtr createBuyDiamondLayer(const std::string& kind);

} // namespace BuyDiamondLayer
