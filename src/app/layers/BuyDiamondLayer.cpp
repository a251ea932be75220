/*
 * Lists the coin packs from dataLevel as rows of an overlay and runs an exchange when a row's
 * button is pressed. createBuyDiamondLayer loads the overlay and fills its list through packRow;
 * each button then calls exchange and answers its result with a price notice, a refresh of
 * newTopLayer or a not-saved notice. The rows hold the overlay weakly, since it is the overlay
 * that holds them.
 */
#include "app/layers/BuyDiamondLayer.h"

#include "AudioUtil.h"
#include "app/layers/BackKey.h"
#include "app/layers/PubDialog.h"
#include "app/layers/PubDialogParts.h"
#include "app/layers/SaveNotices.h"
#include "app/layers/newTopLayer.h"
#include "app/tables/Saturating.h"
#include "app/tables/Trade.h"
#include "app/tables/dataLevel.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "display.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"

namespace BuyDiamondLayer {

namespace {

using engine::ui::Widget;
namespace parts = PubDialog::parts;

// Replaces a layout picture by another at its place: the layout's own stays for its size, hidden.
void standIn(Widget* original, const std::string& source, float scale) {
    if (!original || !original->getParent()) return;
    original->setVisible(false);
    auto sprite = display::newSprite(source, original->getPositionX(), original->getPositionY());
    sprite->setScale(scale);
    original->getParent()->addChild(sprite, original->getLocalZOrder());
}

engine::ui::WidgetPtr packRow(const CoinsPack& pack, const std::weak_ptr<engine::Layer>& overlay) {
    auto row = engine::ui::loadLayout(ROW_LAYOUT);
    if (!row) return nullptr;
    using engine::ui::seekWidget;
    parts::setString(seekWidget<Widget>(row, "Label_6"), std::to_string(pack.coins));
    parts::setString(seekWidget<Widget>(row, "Label_9"), std::to_string(pack.diamond));
    standIn(seekWidget<Widget>(row, "Image_76"), "#zuanshi.png", 0.5f);
    standIn(seekWidget<Widget>(row, "Image_4"), GOODS_IMAGE, 0.75f);
    if (auto* button = seekWidget<Widget>(row, "Button_1")) {
        // The pack is copied into the closure, so a press does not depend on the table's storage.
        // Whether it can be paid is left to exchange, because the diamonds may change after the
        // row is built.
        button->addClickEventListener([pack, overlay](Widget*) {
            AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
            const Exchange result = exchange(pack);
            if (result == Exchange::TooFewDiamonds) {
                if (auto layer = overlay.lock())
                    layer->addChild(PubDialog::newXZBZDialog(GAME_TEXT.LJGM, GAME_MSG_TEXT.TEXT_37,
                                                             pack.diamond, {}, "diamond"),
                                    Z_NOTICE);
            } else if (result == Exchange::Done) {
                newTopLayer::fresh();
            } else {
                SaveNotices::showNotSaved();
            }
        });
    }
    return row;
}

} // namespace

Exchange exchange(const CoinsPack& pack) {
    // A price equal to the balance is accepted: 100 diamonds pay for a pack costing 100, while 99
    // give TooFewDiamonds before any trade begins.
    if (pack.diamond > dataUser::getDiamond()) return Exchange::TooFewDiamonds;
    const bool saved = dataUser::trade([&pack](UserData& u) {
        saturating::raise(u.coins, pack.coins);
        saturating::raise(u.diamond, -static_cast<long long>(pack.diamond));
    });
    return saved ? Exchange::Done : Exchange::NotSaved;
}

engine::LayerPtr createBuyDiamondLayer(const std::string& kind) {
    // The kind is checked before anything is loaded, so an unknown one costs only an error report
    // and a null that the caller must test.
    if (kind != "coins") {
        echoError("createBuyDiamondLayer: no exchange of the kind \"" + kind + "\"");
        return nullptr;
    }
    parts::Loaded d = parts::loadClosable(LAYOUT, NODE_NAME);
    std::weak_ptr<engine::Layer> layer = d.layer;
    if (auto* list = parts::find<engine::ui::ListView>(d, "ListView_8")) {
        // A pack whose row layout cannot be loaded is left out, and the others are still listed.
        for (const CoinsPack& pack : dataLevel::getCoinsConf())
            if (auto row = packRow(pack, layer)) list->pushBackCustomItem(row);
        list->jumpToTop();
    }
    // Modal over whatever opened it; a double tap on the notice that opened it buys nothing.
    parts::swallowTouches(d);
    BackKey::toHome(*d.layer);
    return d.layer;
}

} // namespace BuyDiamondLayer
