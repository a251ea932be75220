/*
 * Shows the items of one slot as cards and passes the tapped one to the opener. The layer's
 * listeners share one State: build fills the list from it, onPick calls the handler, and closeSoon
 * raises `closing` and removes the layer after a delay. From then on both card picks and the close
 * button do nothing, so the handler cannot run twice for one picker.
 */
#include "app/layers/SelectEquimentLayer.h"

#include "AudioUtil.h"
#include "app/layers/ClosureScreen.h"
#include "app/layers/EquipmentCard.h"
#include "app/layers/HangarList.h"
#include "app/tables/HangarTrades.h"
#include "configofgame.h"
#include "display.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"

#include "engine/Log.h"
#include <cstdio>

namespace SelectEquimentLayer {

namespace {

using engine::ui::Widget;

struct State {
    int slot = 1;
    Handler handler;
    bool closing = false;
    // Weak, because the listeners inside the layer hold this State; a strong pointer would keep
    // both alive for good.
    std::weak_ptr<engine::Layer> layer;
};

// Taps during the close are ignored.
void closeSoon(const std::shared_ptr<State>& s) {
    s->closing = true;
    if (auto l = s->layer.lock())
        l->scheduleOnce(
            [s](float) {
                if (auto l2 = s->layer.lock()) l2->removeFromParent();
            },
            CLOSE_DELAY, "close");
}

void onPick(const std::shared_ptr<State>& s, const EquipmentCard& card, EquipmentItem* item) {
    if (s->closing) return;
    AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
    if (card.checkBox) card.checkBox->setSelected(true);
    // Returns before closeSoon, so the picker stays open with the card ticked.
    if (!s->handler) {
        engine::logWarning("SelectEquimnetLayer.new(handler) handler is nil");
        return;
    }
    // The handler runs at once, before the delay, and gets the record itself by reference.
    s->handler(*item);
    closeSoon(s);
}

void build(const std::shared_ptr<State>& s, engine::Layer& layer) {
    auto d = hangarList::load(GAME_UI.N_EQUIPMENT_SEL_UI, s->slot);
    layer.addChild(d.root);
    if (d.close)
        d.close->addClickEventListener([s](Widget*) {
            if (s->closing) return;
            AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
            closeSoon(s);
        });
    // The close button is wired first, so a layout without a list can still be closed.
    if (!d.list) return;
    bool first = true;
    for (EquipmentItem* item : hangar::slotItems(s->slot)) {
        EquipmentCard card = newEquipmentCard(*item, CardUse::Picker, first);
        first = false;
        hangarList::openInfoOnTap(card, *item, s->layer);
        // The card's own panel holds this listener, so the copy it keeps leaves the panel out.
        EquipmentCard parts = card;
        parts.panel = nullptr;
        card.panel->addClickEventListener([s, parts, item](Widget*) { onPick(s, parts, item); });
        d.list->pushBackCustomItem(card.panel);
    }
    d.list->jumpToTop();
}

} // namespace

engine::LayerPtr create(int slot, Handler handler) {
    auto s = std::make_shared<State>();
    s->slot = slot;
    s->handler = std::move(handler);
    // No back: the picker takes the key and does nothing with it; the screen beneath stays as it is.
    return ClosureScreen::create<State>(
        s, {.name = NODE_NAME,
            .build = [](const std::shared_ptr<State>& st, engine::Layer& l) { build(st, l); }});
}

} // namespace SelectEquimentLayer
