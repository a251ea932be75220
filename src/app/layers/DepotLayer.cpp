/*
 * Builds the depot screen and runs its sale and its expansion. One shared State is created with
 * the layer and captured by the listeners, while it holds the layer only weakly, so code that
 * needs the layer locks it first and gives up when it is gone. build loads and stretches the
 * dialog and wires its buttons, then fill makes the cards. Ticks keep a running total, but the
 * boxes themselves decide what is sold. After a completed sale the rows, lists, total and count
 * are updated in place, without a rebuild.
 */
#include "app/layers/DepotLayer.h"

#include "AudioUtil.h"
#include "app/MyApp.h"
#include "app/TextUtil.h"
#include "app/layers/ClosureScreen.h"
#include "app/layers/EquipmentCard.h"
#include "app/layers/HangarList.h"
#include "app/layers/PubDialog.h"
#include "app/layers/PubDialogParts.h"
#include "app/layers/SaveNotices.h"
#include "app/layers/Toast.h"
#include "app/tables/HangarTrades.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "display.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ListView.h"

#include <algorithm>
#include <map>

namespace DepotLayer {

namespace {

using engine::ui::Widget;
namespace parts = PubDialog::parts;

// One card that can be sold. The uuid is what the sale is given, and the panel is kept so that
// removeSold can find the card in its list. Materials get no Row, so they can never be part of a
// sale.
struct Row {
    engine::ui::WidgetPtr panel;
    engine::NodeRef<engine::ui::CheckBox> box;
    std::string uuid;
    int price = 0;
};

// Index 0 is equipment, 1 resources and 2 materials, in `lists` and `tabs` alike. Either may hold
// null when the dialog lacks the widget, so each use tests for it. `total` is the price sum of the
// ticked boxes.
struct State {
    std::weak_ptr<engine::Layer> layer;
    parts::Loaded d;
    int total = 0;
    std::vector<Row> equipment, resources;
    engine::ui::ListView* lists[3] = {};
    Widget* tabs[3] = {};
};

// Reads both numbers afresh, so it has to be called after whatever changes the item count or the
// capacity: here a sale and an expansion.
void writeCount(const State& s) {
    parts::setString(parts::find<Widget>(s.d, "Label_50"),
                     formatText("%d/%d", {dataUser::getPropCount(), dataUser::getDepotMaxCapacity()}));
}

// `tab` counts from 1 while the arrays count from 0: tab 2 shows lists[1]. The other lists are
// only hidden, so their ticks stay and still count in a sale.
void showTab(State& s, int tab) {
    for (int i = 0; i < 3; ++i) {
        if (s.lists[i]) s.lists[i]->setVisible(i == tab - 1);
        if (auto* b = dynamic_cast<engine::ui::Button*>(s.tabs[i])) {
            b->setBright(i == tab - 1);
            b->loadTextureNormal(i == tab - 1 ? "tab_on.png" : "tab_off.png");
        }
    }
}

// The price is copied into the listener because `row` is an element of a vector that grows in fill
// and shrinks in removeSold; a captured reference would dangle. Ticking 300 and 200 gives a total
// of 500, and unticking the 300 leaves 200.
void tickable(const std::shared_ptr<State>& s, Row& row) {
    if (!row.box) return;
    const int price = row.price;
    row.box->addEventListener([s, price](engine::ui::CheckBox*, engine::ui::CheckBoxEventType e) {
        AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
        s->total += e == engine::ui::CheckBoxEventType::Selected ? price : -price;
    });
}

// The host is captured weakly, so a card inside the layer does not keep that layer alive through
// its own listener.
void openPropInfo(const EquipmentCard& card, int itemId, const std::weak_ptr<engine::Layer>& host) {
    if (!card.frame) return;
    card.frame->addClickEventListener([itemId, host](Widget*) {
        AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
        if (auto h = host.lock())
            if (auto info = PubDialog::newCatalogueInfoDialog(itemId)) h->addChild(info, Z_CARD);
    });
}

// Each Row is stored before tickable is called on it, and its price comes from the card, so the
// running total agrees with the price the player sees.
void fill(const std::shared_ptr<State>& s) {
    for (EquipmentItem* item : dataUser::getDepotEquiment()) {
        EquipmentCard card = newEquipmentCard(*item, CardUse::Depot, false);
        hangarList::openInfoOnTap(card, *item, s->layer);
        s->equipment.push_back({card.panel, card.checkBox, item->uuid, card.price});
        tickable(s, s->equipment.back());
        if (s->lists[0]) s->lists[0]->pushBackCustomItem(card.panel);
    }
    // The count of 0 asks newPropCard for a card with a box and a price; each resource keeps its
    // own card and uuid.
    for (DepotItem* item : dataUser::getDepotResource()) {
        EquipmentCard card = newPropCard(item->id, item->uuid, 0);
        openPropInfo(card, item->id, s->layer);
        s->resources.push_back({card.panel, card.checkBox, item->uuid, card.price});
        tickable(s, s->resources.back());
        if (s->lists[1]) s->lists[1]->pushBackCustomItem(card.panel);
    }
    // Materials grouped by id, in the order each id first occurs.
    std::vector<std::pair<int, int>> groups;
    for (DepotItem* item : dataUser::getDepotMaterial()) {
        // Ids 3, 5, 3 become the groups {3, 2} and {5, 1}. A vector searched in order keeps that
        // first-seen order, which a map sorted by id would lose.
        auto it =
            std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == item->id; });
        if (it == groups.end())
            groups.push_back({item->id, 1});
        else
            ++it->second;
    }
    // The count is at least 1 here, so newPropCard draws the number held and adds no box.
    for (const auto& [id, count] : groups) {
        EquipmentCard card = newPropCard(id, {}, count);
        openPropInfo(card, id, s->layer);
        if (s->lists[2]) s->lists[2]->pushBackCustomItem(card.panel);
    }
    for (auto* list : s->lists)
        if (list) list->jumpToTop();
}

// Reads the boxes at the moment of the call. onSell calls it once for the number in the dialog and
// again when the sale is confirmed.
std::vector<std::string> ticked(const std::vector<Row>& rows) {
    std::vector<std::string> out;
    for (const Row& r : rows)
        if (r.box && r.box->isSelected()) out.push_back(r.uuid);
    return out;
}

// Finds the sold rows by their ticks, so the ticks must still be as they were when the sale was
// made. The list item goes before its Row, whose panel is needed for the lookup, and the index is
// looked up each time because every removal shifts the later ones.
void removeSold(State& s, std::vector<Row>& rows, engine::ui::ListView* list) {
    for (auto it = rows.begin(); it != rows.end();) {
        if (it->box && it->box->isSelected()) {
            if (list) list->removeItem(list->getIndex(it->panel.get()));
            it = rows.erase(it);
        } else {
            ++it;
        }
    }
    (void)s;
}

// A total of 0 means there is nothing to sell, and no dialog opens. The count covers equipment and
// resources together, whichever tab is showing.
void onSell(const std::shared_ptr<State>& s) {
    if (s->total <= 0) return;
    const int count = static_cast<int>(ticked(s->equipment).size() + ticked(s->resources).size());
    auto layer = s->layer.lock();
    if (!layer) return;
    layer->addChild(PubDialog::newSellDialog(count,
                                             [s] {
                                                 // The price is read from the catalogue at the moment of the
                                                 // sale, not from the running total.
                                                 const hangar::Outcome sold =
                                                     hangar::sell(ticked(s->equipment), ticked(s->resources));
                                                 if (sold == hangar::Outcome::NotSaved)
                                                     SaveNotices::showNotSaved();
                                                 // After any failed outcome the rows, ticks and total
                                                 // stay as they are, so the same choice can be sold
                                                 // again.
                                                 if (sold != hangar::Outcome::Done) return;
                                                 hangarList::send("RefreshDiamond");
                                                 // Set directly, since removing a card does not
                                                 // untick its box and so subtracts nothing. All
                                                 // ticked rows leave with this sale, which makes 0
                                                 // the right sum.
                                                 s->total = 0;
                                                 removeSold(*s, s->equipment, s->lists[0]);
                                                 removeSold(*s, s->resources, s->lists[1]);
                                                 writeCount(*s);
                                             }),
                    Z_DIALOG);
}

// Tests the balance before asking, so a player who cannot pay gets the notice at once instead of a
// confirmation that would fail.
void onExpand(const std::shared_ptr<State>& s) {
    auto layer = s->layer.lock();
    if (!layer) return;
    if (dataUser::getDiamond() < hangar::DEPOT_EXPANSION_PRICE) {
        layer->addChild(
            PubDialog::newXZBZDialog(
                GAME_TEXT.LJKC, GAME_MSG_TEXT.TEXT_37, hangar::DEPOT_EXPANSION_PRICE, [] {}, "diamond"),
            Z_DIALOG);
        return;
    }
    layer->addChild(PubDialog::newKuoChongZDialog([s] {
                        // The balance is checked again: it may have changed while the dialog was open.
                        const hangar::Outcome done = hangar::expandDepot();
                        if (done == hangar::Outcome::TooFewDiamonds) {
                            if (auto l = s->layer.lock())
                                l->addChild(PubDialog::newXZBZDialog(
                                                GAME_TEXT.LJKC, GAME_MSG_TEXT.TEXT_37,
                                                hangar::DEPOT_EXPANSION_PRICE, [] {}, "diamond"),
                                            Z_DIALOG);
                            return;
                        }
                        // An unsaved expansion shows its notice and then leaves by the next line,
                        // so the count, the toast and the statistics event follow only a completed
                        // one.
                        if (done == hangar::Outcome::NotSaved) SaveNotices::showNotSaved();
                        if (done != hangar::Outcome::Done) return;
                        writeCount(*s);
                        Toast::show(GAME_MSG_TEXT.TEXT_11, 1.5f);
                        hangarList::send("RefreshDiamond");
                        MyApp::statEvent(STAT_EVENT_ID.EVENT_DEPOT);
                    }),
                    Z_DIALOG);
}

// Shared by the close button and the back action; it does nothing when the layer is already gone.
void close(const std::shared_ptr<State>& s) {
    if (auto l = s->layer.lock()) l->removeFromParent();
}

void build(const std::shared_ptr<State>& s) {
    auto layer = s->layer.lock();
    if (!layer) return;
    s->d = parts::loadDialog(GAME_UI.N_DEPOT_UI);
    if (!s->d.root) return;
    s->d.root->removeFromParent();
    layer->addChild(s->d.root);
    auto* panel = parts::find<Widget>(s->d, "Panel_1");
    hangarList::growToScreen(panel);
    // The layout is made for a height of 960. At a height of 1136 `grow` is 176: a child at y 800
    // moves to 976 and stays near the top edge, while one at 700 or lower keeps its place.
    const float grow = display::height - 960;
    if (panel)
        for (const auto& c : panel->getChildren())
            if (c->getPositionY() > 700) c->setPositionY(c->getPositionY() + grow);
    // The list names are out of numeric order on purpose of the indices: the second tab, Button_6,
    // belongs to ListView_3, which fill loads with resources.
    const char* listNames[3] = {"ListView_1", "ListView_3", "ListView_2"};
    const char* tabNames[3] = {"Button_5", "Button_6", "Button_7"};
    auto* first = parts::find<engine::ui::ListView>(s->d, "ListView_1");
    // All three lists take the first one's size plus `grow`, so switching tabs does not change the
    // visible area.
    engine::Size size = first ? first->getContentSize() : engine::Size{};
    size.height += grow;
    for (int i = 0; i < 3; ++i) {
        s->lists[i] = parts::find<engine::ui::ListView>(s->d, listNames[i]);
        if (s->lists[i]) s->lists[i]->setContentSize(size);
        s->tabs[i] = parts::find<Widget>(s->d, tabNames[i]);
        if (s->tabs[i])
            s->tabs[i]->addClickEventListener([s, i](Widget*) {
                AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
                showTab(*s, i + 1);
            });
    }
    for (const char* hidden : {"Button_3", "Button_4"})
        if (auto* b = parts::find<Widget>(s->d, hidden)) b->setVisible(false);
    // Wraps an action so that the touch sound plays before it; a widget missing from the dialog is
    // passed over.
    auto sound = [](Widget* w, std::function<void()> f) {
        if (w)
            w->addClickEventListener([f = std::move(f)](Widget*) {
                AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
                f();
            });
    };
    sound(parts::find<Widget>(s->d, "Button_8"), [s] { close(s); });
    sound(parts::find<Widget>(s->d, "Button_1"), [s] { onExpand(s); });
    sound(parts::find<Widget>(s->d, "Button_2"), [s] { onSell(s); });
    showTab(*s, 1);
    writeCount(*s);
    fill(s);
}

} // namespace

// The State is made here, empty, and gets its widgets only when ClosureScreen calls build.
engine::LayerPtr create() {
    return ClosureScreen::create<State>(
        std::make_shared<State>(),
        {.name = NODE_NAME,
         .build = [](const std::shared_ptr<State>& st, engine::Layer&) { build(st); },
         .back = [](const std::shared_ptr<State>& st) { close(st); }});
}

} // namespace DepotLayer
