/*
 * Runs the screen on which one equipment item, the target, is strengthened by feeding it ticked
 * depot items or by the one-key purchase. ClosureScreen calls enter, which picks the target,
 * builds the layout and fills the grid; from then on closures on the widgets share one State.
 * Ticking a cell changes the fed total and redraws the panel as a preview, while the buttons run
 * the hangar trades and strengthenDone brings the panel, grid and bar up to date. The guided first
 * run adds overlays to the scene rather than to the layer, so leave has to remove them.
 */
#include "app/layers/ConsolidateLayer.h"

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
#include "engine/EventListener.h"
#include "engine/Events.h"
#include "engine/Label.h"
#include "engine/WeakRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace ConsolidateLayer {

namespace {

using engine::ui::Widget;
namespace parts = PubDialog::parts;

// One grid cell: what it would feed, and its checkbox. The checkbox listeners find their cell by
// its index in State::cells, so that list is only ever cleared and rebuilt as a whole.
struct Cell {
    hangar::FeedCell feed;
    engine::NodeRef<engine::ui::CheckBox> box;
};

// What the item panel and the bar show: the target, or the preview in the preview look.
struct Shown {
    int id = 0, level = 0, experience = 0;
    double coins = 0;
};

// Everything the screen's closures share. `fed` and `ticked` must agree with the boxes that are
// ticked, so whatever rebuilds or unticks the grid also calls clearFeed.
struct State {
    int slot = 1;
    // Not owned. It is null until enter sets it and is replaced by the picker; the drawing and
    // trading functions read it without a test.
    EquipmentItem* target = nullptr;
    std::optional<strengthen::Preview> preview;
    long long fed = 0;
    int ticked = 0;
    bool animating = false, guiding = false, pointerMoved = false;
    int guideProgress = 1;
    std::weak_ptr<engine::Layer> layer;
    std::weak_ptr<engine::Node> scene, picker, pointer, buttonPointer, textBox;
    engine::ui::WidgetPtr root;
    std::vector<Cell> cells;
    engine::NodePtr fullText;
};

// Finds a layout widget by name and type. It gives null when the layout was not loaded, so callers
// test the result before using it.
template <class T = Widget> T* w(const State& s, const std::string& name) {
    return s.root ? engine::ui::seekWidget<T>(s.root, name) : nullptr;
}

// An unknown id gives a default row, which spares callers a test for a missing one.
EquipmentRow rowOf(int id) {
    return dataProp::getPlayerEquip(id).value_or(EquipmentRow{});
}

using hangarList::setText;
using hangarList::slotIcon;

void setButtons(State& s, bool enabled) {
    for (const char* name : {"Button_1", "Button_2"})
        if (auto* b = w(s, name)) {
            b->setEnabled(enabled);
            b->setColor(enabled ? engine::Color3B{255, 255, 255} : engine::Color3B{100, 100, 100});
        }
}

void showBar(State& s, const EquipmentRow& row, int level, int experience, bool previewLook) {
    const engine::Color3B colour =
        previewLook ? engine::Color3B{255, 255, 0} : engine::Color3B{255, 255, 255};
    // At the highest level the bar is simply full and no need is looked up. Below it, 30
    // experience of a needed 120 gives 25 percent; the lower bound of 1 keeps a need of zero from
    // dividing by zero.
    const double percent =
        level >= row.maxLevel ? 100 : experience * 100.0 / std::max(1, strengthen::need(row, level));
    if (auto* bar = w<engine::ui::LoadingBar>(s, "ProgressBar_63")) {
        bar->setPercent(static_cast<float>(percent));
        bar->setColor(colour);
    }
    setText(w(s, "Label_55_0"), formatText("Lv%d/%d", {level, row.maxLevel}), colour);
}

// Draws the whole item panel from an id, level and experience, so the stored item and a preview go
// through the same code. The preview look colours the bar and level yellow and keeps the grid and
// buttons usable.
void show(State& s, const Shown& item, bool previewLook) {
    const EquipmentRow row = rowOf(item.id);
    if (auto* frame = w<engine::ui::ImageView>(s, "Image_8")) {
        frame->loadTexture(N_EQUIMENT_QUARITY_IMG.at(row.quality));
        frame->setScale(1.3f);
        if (auto* icon = w<engine::ui::ImageView>(s, "Image_17")) {
            icon->loadTexture(slotIcon(s.slot, row.icontype));
            const engine::Size fs = frame->getContentSize();
            icon->setPosition(fs.width / 2, fs.height / 2);
        }
    }
    setText(w(s, "Label_17"), hangar::slotKindText(s.slot));
    setText(w(s, "Label_21"), row.name, {255, 230, 120});
    const int value = static_cast<int>(row.attackAt(item.level));
    const bool armor = s.slot == hangar::SLOT_ARMOR;
    setText(w(s, "Label_23"), formatText(armor ? "%d" : "%d/s", {value}));
    if (armor) setText(w(s, "Label_22_0"), GAME_TEXT.SM, {200, 220, 255});
    // The fifth star's name carries no number, so the order is spelled out here. A quality of 3
    // shows the first three names and hides the other two.
    const char* stars[] = {"Image_34_0", "Image_34_1", "Image_34_2", "Image_34_3", "Image_34"};
    for (int i = 0; i < 5; ++i)
        if (auto* star = w(s, stars[i])) star->setVisible(i + 1 <= row.quality);
    const auto skill = row.skillId ? dataPlayer::getSkill(row.skillId) : std::nullopt;
    if (skill) {
        setText(w(s, "Label_25"), skill->skillName + formatText(" Lv%d", {skill->skillLevel}));
        setText(w(s, "Label_22"), addLineFeedToStrBySize(skill->description, 30), {220, 220, 220});
    } else {
        setText(w(s, "Label_25"), GAME_TEXT.WU, {255, 0, 0});
        setText(w(s, "Label_22"), "");
    }
    if (auto* caption = w(s, "Label_18")) caption->setVisible(skill.has_value());

    showBar(s, row, item.level, item.experience, previewLook);
    // A throwaway item holding the shown level and experience, because the strengthen functions
    // take an EquipmentItem. In a preview the figure below therefore already counts the ticked
    // feed: a span of 1000 with 350 accumulated leaves 650, and it never drops below 0.
    const EquipmentItem asItem{"", item.id, item.level, item.experience, 0, 0};
    const long long toMax = std::max(0LL, strengthen::span(row) - strengthen::accumulated(row, asItem));
    setText(w(s, "Label_55_1"), std::to_string(toMax));
    setText(w(s, "Label_55"), std::to_string(static_cast<long long>(std::floor(item.coins))),
            {255, 230, 120});

    // A preview never counts as full, even when the feed would reach the highest level: hiding the
    // grid then would leave the player no way to untick a cell.
    const bool full = !previewLook && strengthen::isFull(row, asItem);
    if (s.fullText) s.fullText->setVisible(full);
    if (auto* grid = w(s, "ScrollView_52")) grid->setVisible(!full);
    setButtons(s, previewLook || !full);
}

void showTarget(State& s) {
    show(s, {s.target->id, s.target->level, s.target->experience, 0}, false);
}

// Worked out afresh from the stored item and the whole fed total on each tick, not from the last
// preview, so unticking a cell leads back to exactly the earlier figures. The target itself is not
// changed.
void showPreview(State& s) {
    s.preview = strengthen::preview(rowOf(s.target->id), *s.target, s.fed);
    Shown shown{s.target->id, s.preview->level, s.preview->experience,
                static_cast<double>(s.preview->coins.whole())};
    show(s, shown, true);
}

std::string iconOfEquipment(const EquipmentRow& row) {
    return equipmentIcon(row).frame;
}

void onTick(const std::shared_ptr<State>& s, std::size_t index, bool on);

// Empties the grid and builds it again from the depot, resources first and then equipment. The fed
// total is left alone, so callers pair this with clearFeed unless nothing has been ticked yet.
void buildGrid(const std::shared_ptr<State>& s) {
    auto* view = w<engine::ui::ScrollView>(*s, "ScrollView_52");
    s->cells.clear();
    if (!view) return;
    auto* inner = view->getInnerContainer();
    inner->removeAllChildren();
    struct Entry {
        bool resource;
        std::string uuid;
        int id;
    };
    std::vector<Entry> entries;
    for (DepotItem* r : dataUser::getDepotResource())
        entries.push_back({true, r->uuid, r->id});
    // The target is left out so that it cannot be fed to itself.
    for (EquipmentItem* e : dataUser::getDepotEquiment())
        if (e != s->target) entries.push_back({false, e->uuid, e->id});
    // Rounds up to full rows of four: 8 entries make 2 rows and 9 make 3. The container is at
    // least as high as the view, so a short list still starts at the top.
    const int rows = static_cast<int>((entries.size() + 3) / 4);
    const float height =
        std::max(rows * CELL_H + std::max(0, rows - 1) * GAP_Y + 24, view->getContentSize().height);
    view->setInnerContainerSize({view->getContentSize().width, height});
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const Entry& e = entries[k];
        const int r = static_cast<int>(k / 4), c = static_cast<int>(k % 4);
        const float x = LEFT + CELL_W / 2 + (CELL_W + GAP_X) * c;
        // Rows are counted from the top while y grows upward, hence the subtraction from the
        // height. Entry 5 has r = 1 and c = 1, the second cell of the second row.
        const float y = height - (TOP + CELL_H / 2 + (CELL_H + GAP_Y) * r);
        std::string frame, icon, name;
        int experience = 0;
        if (e.resource) {
            const PropRow row = dataProp::getProp(e.id).value_or(PropRow{});
            frame = N_EQUIMENT_QUARITY_IMG.at(row.quality);
            icon = resourcePicture(row.type.value_or(1), row.quality);
            name = addLineFeedToStrBySize(row.name, 15);
            experience = hangar::resourceExperience(e.id);
        } else {
            const EquipmentRow row = rowOf(e.id);
            frame = N_EQUIMENT_QUARITY_IMG.at(row.quality);
            icon = iconOfEquipment(row);
            name = addLineFeedToStrBySize(row.name, 9);
            experience = hangar::equipmentExperience(e.id);
        }
        auto box = engine::ui::CheckBox::create(frame, "xuanzekuang1.png", frame);
        if (!box) continue;
        box->setName(CELL_NAME);
        box->setScale(0.8f);
        box->setPosition(x, y);
        const engine::Size bs = box->getContentSize();
        box->addChild(display::newSprite("#" + icon, bs.width / 2, bs.height / 2));
        inner->addChild(box);
        auto label = engine::Label::create(name, "", 20);
        // A name wider than its column is shrunk so that it keeps clear of the next cell's.
        const float room = CELL_W + GAP_X - 8;
        if (const float wide = label->getContentSize().width; wide > room) label->setScale(room / wide);
        label->setAnchorPoint({0, 1});
        label->setPosition(x - CELL_W / 2, y - CELL_H / 2);
        inner->addChild(label);
        // Taken from the list's size and not from `k`, because an entry whose checkbox could not
        // be created is skipped and takes no place in `cells`.
        const std::size_t index = s->cells.size();
        s->cells.push_back({{e.resource, e.uuid, experience}, box.get()});
        // The listener holds the state, which holds the layout that holds this box. The ring is
        // broken when ClosureScreen resets the state as the layer leaves.
        box->addEventListener([s, index](engine::ui::CheckBox*, engine::ui::CheckBoxEventType t) {
            onTick(s, index, t == engine::ui::CheckBoxEventType::Selected);
        });
    }
    view->jumpToTop();
}

// Resets the totals only; the boxes stay as they are, so the caller unticks them or rebuilds the
// grid.
void clearFeed(State& s) {
    s.fed = 0;
    s.ticked = 0;
    s.preview.reset();
}

// The pointer over the strengthen button, in place of the one over the grid.
void pointAtButton(const std::shared_ptr<State>& s) {
    if (auto p = s->pointer.lock()) p->removeFromParent();
    s->pointerMoved = true;
    auto scene = s->scene.lock();
    auto* button = w(*s, "Button_2");
    if (!scene || !button) return;
    auto guide = GuidLayer::create();
    scene->addChild(guide, GuidLayer::Z_ORDER, GuidLayer::TAG_SLOT_DIALOG_POINTER);
    const engine::Size bs = button->getContentSize();
    // The hole is centred on the button in world coordinates, and its size follows the button's
    // scale: a width of 200 at scale 0.5 gives 100.
    guide->showGuideLayer(button->convertToWorldSpace({bs.width / 2, bs.height / 2}),
                          {bs.width * button->getScaleX(), bs.height * button->getScaleY()});
    s->buttonPointer = guide;
}

void onTick(const std::shared_ptr<State>& s, std::size_t index, bool on) {
    AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
    if (index >= s->cells.size()) return;
    const Cell& c = s->cells[index];
    // A running total, so each tick needs its matching untick: ticking 5000 and 300 gives 5300,
    // and unticking the 300 gives 5000 again.
    s->fed += on ? c.feed.experience : -c.feed.experience;
    s->ticked += on ? 1 : -1;
    showPreview(*s);
    // Only the first tick of a 5000 cell moves the guide on; pointerMoved keeps later ticks from
    // adding a second pointer.
    if (s->guiding && !s->pointerMoved && on && c.feed.experience == 5000) pointAtButton(s);
}

// Ends the bar animation at whatever point it has reached, a start still waiting included, and
// draws the target's real level and experience. Both the animation's last step and a touch on the
// screen end it this way.
void stopBar(const std::shared_ptr<State>& s) {
    auto layer = s->layer.lock();
    if (!layer) return;
    s->animating = false;
    layer->unschedule("bar");
    layer->unschedule("barStart");
    showBar(*s, rowOf(s->target->id), s->target->level, s->target->experience, false);
}

// Replays the gain on the bar after half a second. Both items are taken by value, since the target
// may change again before the animation starts or ends.
void startBar(const std::shared_ptr<State>& s, EquipmentItem before, EquipmentItem after) {
    auto layer = s->layer.lock();
    if (!layer) return;
    layer->scheduleOnce(
        [s, before, after](float) {
            auto l = s->layer.lock();
            if (!l) return;
            const EquipmentRow row = rowOf(after.id);
            auto* bar = w<engine::ui::LoadingBar>(*s, "ProgressBar_63");
            if (!bar) return;
            s->animating = true;
            // Shared, because the level must carry over from one scheduled step to the next.
            auto shownLevel = std::make_shared<int>(before.level);
            showBar(*s, row, before.level, before.experience, false);
            l->schedule(
                [s, row, after, shownLevel, bar](float) {
                    // Each step adds 5 points, so an empty bar fills in 20 steps, about a third of
                    // a second. At the last level with an end of 42, the steps run to 40, and the
                    // next one, 45, passes the end and stops the bar at 42.
                    const float p = bar->getPercent() + 5;
                    const double end =
                        after.experience * 100.0 / std::max(1, strengthen::need(row, *shownLevel));
                    // Tested before the roll-over below: with an end of 98 the step from 95 gives
                    // 100, which must finish the animation and not count one level too many.
                    if (*shownLevel >= after.level && end <= p) {
                        stopBar(s);
                    } else if (p >= 100) {
                        ++*shownLevel;
                        bar->setPercent(0);
                        parts::setString(w(*s, "Label_55_0"),
                                         formatText("Lv%d/%d", {*shownLevel, row.maxLevel}));
                    } else {
                        bar->setPercent(p);
                    }
                },
                1.0f / 60, "bar");
        },
        0.5f, "barStart");
}

// Follows a trade that went through. `before` is a copy from ahead of the trade, as the target is
// changed in place. A plain feed uses up depot items, so its grid is rebuilt; the one-key way only
// unticks the boxes. The totals are cleared after either branch, before the panel is drawn.
void strengthenDone(const std::shared_ptr<State>& s, const EquipmentItem& before, bool oneKey) {
    AudioUtil::playEffect(GAME_SOUND.CONSOLIDATE_EFFECT);
    MyApp::statEvent(oneKey ? STAT_EVENT_ID.EVENT_ONCE_UPGRADE : STAT_EVENT_ID.EVENT_UPGRADE);
    newTopLayer::fresh();
    if (auto* frame = w(*s, "Image_8")) hangarEffect::playOn(*frame);
    startBar(s, before, *s->target);
    if (oneKey) {
        for (Cell& c : s->cells)
            if (c.box) c.box->setSelected(false);
    } else {
        buildGrid(s);
    }
    clearFeed(*s);
    showTarget(*s);
    hangarList::send("RefreshDiamond");
}

void guidedPress(const std::shared_ptr<State>& s) {
    // Stored first, so the step counts as done even if the scene is gone and no text box can be
    // shown. startGuide runs only at progress 2, so it will not come again.
    GuideProgress::store(3);
    auto scene = s->scene.lock();
    if (!scene) return;
    auto box = TextGuideLayer::create();
    scene->addChild(box, TextGuideLayer::Z_ORDER);
    s->textBox = box;
    box->showTextGuideLayer(GAME_GUIDE_TEXT.TEXT_4, {display::cx, display::cy - 100},
                            {0.7f * display::width, 300}, [s] {
                                s->guiding = false;
                                if (auto p = s->buttonPointer.lock()) p->removeFromParent();
                                if (auto b = s->textBox.lock()) b->removeFromParent();
                                MyApp::enterMapScene();
                            });
    box->setVisible(false);
    // The timer holds the box weakly, since leaving the screen may remove it before the 2 seconds
    // are over.
    box->scheduleOnce(
        [weak = std::weak_ptr<TextGuideLayer>(box)](float) {
            if (auto b = weak.lock()) b->setVisible(true);
        },
        2, "show");
}

void onStrengthen(const std::shared_ptr<State>& s) {
    AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
    // Read before the trade. For a guided player any press ends the step, whether the trade went
    // through, was refused or nothing was ticked.
    const bool guided = s->guiding;
    if (s->ticked <= 0) {
        Toast::show(GAME_MSG_TEXT.TEXT_8, 1.5f);
    } else {
        // The feed is gathered from the boxes themselves, passing over any that no longer exist.
        // The fed total serves only for the preview, whose charge the shortage notice names.
        std::vector<hangar::FeedCell> feed;
        for (const Cell& c : s->cells)
            if (c.box && c.box->isSelected()) feed.push_back(c.feed);
        // Copied before the trade writes to the target; the bar animation starts from these
        // values.
        const EquipmentItem before = *s->target;
        const auto p = strengthen::preview(rowOf(s->target->id), *s->target, s->fed);
        switch (hangar::strengthenPlain(*s->target, feed)) {
        case hangar::Outcome::Done:
            strengthenDone(s, before, false);
            break;
        case hangar::Outcome::TooFewCoins:
            hangarList::shortageNotice(s->layer, GAME_MSG_TEXT.TEXT_38, static_cast<double>(p.coins.charge()),
                                       true, Z_NOTICE);
            break;
        case hangar::Outcome::NotSaved:
            SaveNotices::showNotSaved();
            break;
        default:
            break;
        }
    }
    // The box stays hidden for 2 s: a second press meanwhile must not add another.
    if (guided && s->guiding && !s->textBox.lock()) guidedPress(s);
}

// Pays for the strengthening with diamonds and takes no account of the ticked cells. The price in
// the shortage notice comes from the target's own row.
void onOneKey(const std::shared_ptr<State>& s) {
    AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
    const EquipmentRow row = rowOf(s->target->id);
    const EquipmentItem before = *s->target;
    switch (hangar::strengthenOneKey(*s->target)) {
    case hangar::Outcome::Done:
        strengthenDone(s, before, true);
        break;
    case hangar::Outcome::TooFewDiamonds:
        hangarList::shortageNotice(s->layer, GAME_MSG_TEXT.TEXT_37, row.onekeyConsolidateDiamond, false,
                                   Z_NOTICE);
        break;
    case hangar::Outcome::NotSaved:
        SaveNotices::showNotSaved();
        break;
    default:
        break;
    }
}

// Removes what the screen opened outside its own layer, which would otherwise stay on the scene.
// An overlay already gone is skipped, so both back and leave can call this on the same way out.
void removeOverlays(State& s) {
    for (auto* weak : {&s.pointer, &s.buttonPointer, &s.textBox, &s.picker})
        if (auto n = weak->lock()) n->removeFromParent();
    s.guiding = false;
}

void back(const std::shared_ptr<State>& s) {
    removeOverlays(*s);
    MyApp::enterIndexLayer();
}

void openPicker(const std::shared_ptr<State>& s) {
    hangarList::openPicker(s->scene, s->picker, s->slot, [s](EquipmentItem& item) {
        // The totals belong to the old target and go first. The new target is set before the
        // redraw and the rebuild, as the grid leaves it out and takes the old one back in.
        clearFeed(*s);
        s->target = &item;
        showTarget(*s);
        buildGrid(s);
    });
}

// The first cell worth 5000 (the first-run resource), lowest uuid first; none when the depot has none.
std::optional<std::size_t> guidedCell(const State& s) {
    std::optional<std::size_t> best;
    for (std::size_t i = 0; i < s.cells.size(); ++i)
        if (s.cells[i].feed.experience == 5000 && (!best || s.cells[i].feed.uuid < s.cells[*best].feed.uuid))
            best = i;
    return best;
}

void startGuide(const std::shared_ptr<State>& s) {
    auto scene = s->scene.lock();
    if (!scene) return;
    // Set ahead of the search, so that the way without a cell to feed also ends its step at the
    // strengthen button.
    s->guiding = true;
    const auto index = guidedCell(*s);
    auto* view = w<engine::ui::ScrollView>(*s, "ScrollView_52");
    if (!index || !view) {
        // Nothing to feed that the step speaks of: the pointer goes straight to the strengthen button,
        // whose press ends the step, so the screen is never held.
        pointAtButton(s);
        return;
    }
    // The cell's row is scrolled into view before the hole is placed over it.
    engine::ui::CheckBox* box = s->cells[*index].box;
    const float inner = view->getInnerContainerSize().height, viewH = view->getContentSize().height;
    // The distance of the cell's row from the first row, 0 for the first. With an inner height of
    // 1000, a view of 400 and a row 300 down, the container goes to -300; a row 700 down would
    // give 100, which is held at 0, the bottom of the list.
    const float top = inner - box->getPositionY() - CELL_H / 2 - TOP;
    view->setInnerContainerPosition({0, std::min(0.0f, viewH - inner + top)});
    const engine::Size bs = box->getContentSize();
    auto guide = GuidLayer::create();
    scene->addChild(guide, GuidLayer::Z_ORDER, GuidLayer::TAG_SCREEN_POINTER);
    guide->showGuideLayer(box->convertToWorldSpace({bs.width / 2, bs.height / 2}), bs);
    s->pointer = guide;
}

void build(const std::shared_ptr<State>& s) {
    auto layer = s->layer.lock();
    if (!layer) return;
    s->root = hangarList::attachLayout(*layer, GAME_UI.N_CONSOLIDATE_UI);
    if (!s->root) return;
    // On a display 1136 high the three named widgets move up by 176; at 960 they stay where the
    // layout put them.
    const float grow = display::height - 960;
    for (const char* up : {"Panel_6", "Panel_39", "Button_3"})
        if (auto* n = w(*s, up)) n->setPositionY(n->getPositionY() + grow);
    auto* panel26 = w(*s, "Panel_26");
    hangarList::growToScreen(panel26);
    hangarList::growToScreen(w(*s, "ScrollView_52"));
    if (panel26) {
        // Shown by `show` in place of the grid once the target is full. It fades out and in for as
        // long as it exists.
        auto label = engine::Label::create(addLineFeedToStrBySize(GAME_MSG_TEXT.TEXT_10, 15), "", 40);
        label->setColor({255, 0, 0});
        label->setName(FULL_TEXT);
        const engine::Size ps = panel26->getContentSize();
        label->setPosition(ps.width / 2, ps.height / 2);
        label->setVisible(false);
        label->runAction(
            engine::RepeatForever(engine::Sequence({engine::FadeTo(1, 0), engine::FadeTo(1, 255)})));
        panel26->addChild(label);
        s->fullText = label;
    }
    // Accepts a missing widget, so a layout without one of the buttons still builds.
    auto onRelease = [](Widget* b, std::function<void()> f) {
        if (b) b->addClickEventListener([f = std::move(f)](Widget*) { f(); });
    };
    onRelease(w(*s, "Button_1"), [s] { onOneKey(s); });
    onRelease(w(*s, "Button_2"), [s] { onStrengthen(s); });
    onRelease(w(*s, "Button_3"), [s] {
        AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
        back(s);
    });
    if (auto* frame = w(*s, "Image_8")) {
        // The frame is a picture, so touch is switched on for it to take the press that opens the
        // picker.
        frame->setTouchEnabled(true);
        frame->addClickEventListener([s](Widget*) { openPicker(s); });
    }
    // A touch anywhere ends a running bar animation; it never swallows.
    auto catcher = display::newLayer();
    layer->addChild(catcher, 1);
    auto touch = engine::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(false);
    touch->onTouchBegan = [s](const engine::Touch&) {
        if (s->animating) stopBar(s);
        // Declining the touch leaves it to the widgets beneath, so the tap that stops the bar can
        // also press a button.
        return false;
    };
    engine::eventDispatcher().addEventListenerWithSceneGraphPriority(touch, catcher.get());
}

void enter(const std::shared_ptr<State>& s, engine::Layer&) {
    // The target comes first because the panel and the grid both read it; the slot must hold at
    // least one item for front() to be valid. The guide comes last, as it looks for its cell in
    // the finished grid.
    s->target = hangar::slotItems(s->slot).front();
    build(s);
    showTarget(*s);
    buildGrid(s);
    if (s->guideProgress == 2) startGuide(s);
}

// What the screen opened goes with it, whichever way it leaves.
void leave(State& s) {
    removeOverlays(s);
    // Pairs with the load in create.
    hangarEffect::unload();
}

} // namespace

// Prepares the state only; the widgets are built when the layer first enters. The scene running
// now is remembered as the one that will carry the pointers and the text box, and the guide's
// progress is read once, here.
engine::LayerPtr create(int slot) {
    auto s = std::make_shared<State>();
    s->slot = slot;
    s->guideProgress = GuideProgress::read(GuideProgress::Reader::Strengthen);
    if (auto* scene = engine::Director::instance().getRunningScene())
        s->scene = std::static_pointer_cast<engine::Node>(scene->shared_from_this());
    hangarEffect::load();
    return ClosureScreen::create<State>(s, {.name = NODE_NAME, .build = enter, .back = back, .exit = leave});
}

} // namespace ConsolidateLayer
