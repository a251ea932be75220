/*
 * Builds the list screen for one slot and carries an equip tap through to the saved record.
 * `create` makes the shared state and hands `build` to the closure screen; `build` makes one card
 * per item, and a card's button leads to `onEquip`. A successful equip sends its event first and
 * then goes through `close`, the same way out as the close button and the back key.
 */
#include "app/layers/EquipmentLayer.h"

#include "AudioUtil.h"
#include "app/MyApp.h"
#include "app/layers/ClosureScreen.h"
#include "app/layers/EquipmentCard.h"
#include "app/layers/HangarList.h"
#include "app/layers/PubDialog.h"
#include "app/layers/PubDialogParts.h"
#include "app/layers/SaveNotices.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/layers/guide/TextGuideLayer.h"
#include "app/tables/HangarTrades.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Director.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

namespace EquipmentLayer {

namespace {

using engine::ui::Widget;

struct State {
    int slot = 1;
    // Set by the first `close`; later taps and back keys then do nothing.
    bool closed = false;
    // Weak, because listeners inside the layer hold this state and a strong pointer would form a
    // cycle.
    std::weak_ptr<engine::Layer> layer;
};

// Home in place of the current screen, and the list goes; the same after an equip, a close or the back key.
void close(const std::shared_ptr<State>& s) {
    if (s->closed) return;
    s->closed = true;
    MyApp::enterIndexLayer();
    if (auto l = s->layer.lock()) l->removeFromParent();
}

void onEquip(const std::shared_ptr<State>& s, EquipmentItem* chosen) {
    AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
    if (s->closed) return;
    EquipmentItem& slotItem = hangar::equipped(s->slot);
    // Compared by address: tapping the record already in the slot changes nothing and leaves the
    // list open.
    if (chosen == &slotItem) return;
    const hangar::Outcome done = hangar::equip(slotItem, *chosen);
    if (done == hangar::Outcome::NotSaved) SaveNotices::showNotSaved();
    // After any outcome but Done the list stays open, so the player can choose again.
    if (done != hangar::Outcome::Done) return;
    hangarList::send(EQUIPPED_EVENT);
    close(s);
}

void build(const std::shared_ptr<State>& s, engine::Layer& layer) {
    auto d = hangarList::load(GAME_UI.N_EQUIPMENT_SEL_UI, s->slot);
    layer.addChild(d.root);
    if (d.close)
        d.close->addClickEventListener([s](Widget*) {
            AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
            close(s);
        });
    if (!d.list) return;
    // The first item of `slotItems` is marked as the equipped one, so this relies on that order.
    bool first = true;
    for (EquipmentItem* item : hangar::slotItems(s->slot)) {
        EquipmentCard card = newEquipmentCard(*item, CardUse::List, first);
        first = false;
        hangarList::openInfoOnTap(card, *item, s->layer);
        // The listener keeps the record's address, so the records must not move while the list is
        // open.
        if (card.button) card.button->addClickEventListener([s, item](Widget*) { onEquip(s, item); });
        d.list->pushBackCustomItem(card.panel);
    }
    d.list->jumpToTop();
}

// The tutorial's last step: its text box over the list; closing the box ends the tutorial.
void showLastGuideBox() {
    auto box = TextGuideLayer::create();
    if (auto* scene = engine::Director::instance().getRunningScene())
        scene->addChild(box, TextGuideLayer::Z_ORDER);
    // The box keeps this callback, so a strong capture would make the box own itself.
    std::weak_ptr<TextGuideLayer> weak = box;
    box->showTextGuideLayer(GAME_GUIDE_TEXT.TEXT_9, {display::cx, display::cy - 100},
                            {0.7f * display::width, 190}, [weak] {
                                GuideProgress::store(GuideProgress::DONE);
                                if (auto b = weak.lock()) b->removeFromParent();
                            });
}

} // namespace

engine::LayerPtr create(int slot) {
    auto s = std::make_shared<State>();
    s->slot = slot;
    return ClosureScreen::create<State>(
        s, {.name = NODE_NAME,
            .build =
                [](const std::shared_ptr<State>& st, engine::Layer& l) {
                    build(st, l);
                    // Checked once the list is built, so the box goes over a finished screen.
                    if (GuideProgress::isSet() && GuideProgress::read(GuideProgress::Reader::Other) == 5)
                        showLastGuideBox();
                },
            .back = [](const std::shared_ptr<State>& st) { close(st); }});
}

} // namespace EquipmentLayer
