/*
 * Settles a won battle and builds the win and lose screens. A fresh result goes through settleWin,
 * which rolls the drops and hands the whole win to dataUser, and the drops that come back fill the
 * win screen's slots. A battle already settled arrives with its drops, and perhaps its finished
 * layer, and is not settled again. The lose screen records nothing. Both screens share the button
 * wiring and a tutorial step that starts when the layer enters the scene.
 */
#include "app/layers/ResultLayer.h"

#include "AudioUtil.h"
#include "app/GameInfo.h"
#include "app/MyApp.h"
#include "app/TextUtil.h"
#include "app/layers/BackKey.h"
#include "app/layers/PubDialog.h"
#include "app/layers/PubDialogParts.h"
#include "app/layers/guide/GuidLayer.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/layers/guide/TextGuideLayer.h"
#include "app/layers/newTopLayer.h"
#include "app/tables/ItemIcon.h"
#include "app/tables/WinSettlement.h"
#include "app/tables/dataLevel.h"
#include "app/tables/dataProp.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/EventListener.h"
#include "engine/Events.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SpriteFrameCache.h"
#include "engine/ui/Widget.h"
#include <algorithm>
#include <array>
#include <cstdio>

namespace ResultLayer {

namespace {

using engine::ui::Widget;
namespace parts = PubDialog::parts;

// This list and BOSS_LEVELS share no number; a level in neither is Normal. The array size must
// change with the entries.
constexpr std::array<int, 9> ELITE_LEVELS = {8, 15, 18, 25, 28, 35, 38, 45, 48};
constexpr std::array<int, 6> BOSS_LEVELS = {4, 11, 21, 31, 41, 51};
constexpr int MESSAGE_WRAP_BYTES = 60;
constexpr float TOP_BAR_REFRESH_DELAY = 0.5f;
constexpr float GUIDE_BOX_HEIGHT = 190;
// The tutorial's steps around the first battle: fighting it, then being led to the map.
constexpr int GUIDE_STEP_BATTLE = 1;
// settleWin stores this value, and runGuideStep compares with a literal 2 for the same step, so
// the two must change together.
constexpr int GUIDE_STEP_TO_MAP = 2;
// The drop slots in slot order, and the three stars by the path of their gold picture.
const std::array<const char*, MAX_DROPS> DROP_SLOTS = {"Panel_1_0/Image_16_0", "Panel_1_0/Image_16_1",
                                                       "Panel_1_0/Image_16_2", "Panel_1_0/Image_16"};
// Entry i shows when i is below the star count, so the first entry is the star that a one-star win
// lights.
const std::array<const char*, 3> STARS = {"Image_1/Image_2_0/Image_13", "Image_1/Image_2_1/Image_14",
                                          "Image_1/Image_2/Image_15"};

bool isEquipment(int itemId) {
    return itemClassOf(itemId) == ItemClass::Equipment;
}

engine::Scene* runningScene() {
    return engine::Director::instance().getRunningScene();
}

// The item card of a drop, over the screen.
void showCard(const engine::LayerPtr& screen, int itemId) {
    auto info = PubDialog::catalogueItemInfo(itemId);
    // An item without catalogue data opens no card.
    if (!info) return;
    auto card =
        isEquipment(itemId) ? PubDialog::newShowInfoDialog(*info) : PubDialog::newShowRMInfoDialog(*info);
    // The card is a child of the screen, so it goes when the screen goes.
    screen->addChild(card, ITEM_CARD_Z);
}

// Fills the slot with two centred pictures, the quality frame first so that the item's own picture
// is drawn over it. An item without an icon leaves the slot as the layout has it.
void fillSlot(Widget& slot, int itemId) {
    auto icon = itemIcon(itemId);
    if (!icon) return;
    const engine::Size box = slot.getContentSize();
    const engine::Vec2 centre{box.width / 2, box.height / 2};
    for (const std::string& frame : {icon->qualityFrame, icon->frame}) {
        auto sprite = engine::Sprite::createWithSpriteFrameName(frame);
        if (!sprite) {
            // A missing frame costs only that picture; the loop goes on to the other.
            engine::logWarning("win screen: no frame %s", frame.c_str());
            continue;
        }
        const engine::Size s = sprite->getContentSize();
        // The smaller ratio fits the whole picture in the slot without distortion: 160 by 100 in
        // an 80 by 80 box scales by 0.5 to 80 by 50. The test avoids dividing by zero.
        if (s.width > 0 && s.height > 0)
            sprite->setScale(std::min(box.width / s.width, box.height / s.height));
        sprite->setPosition(centre);
        slot.addChild(sprite);
    }
}

void centreTitle(const parts::Loaded& d, const char* button, const char* label, const char* text) {
    auto* b = parts::find<Widget>(d, button);
    auto* l = parts::find<Widget>(d, std::string(button) + "/" + label);
    // If either widget is missing nothing changes, not even the text.
    if (!b || !l) return;
    parts::setString(l, text);
    l->setAnchorPoint({0.5f, 0.5f});
    // The label is looked up inside the button, so half the button's size is the button's centre
    // in the label's coordinates.
    l->setPosition(b->getContentSize().width / 2, b->getContentSize().height / 2);
}

// The tutorial step of both screens: step 2 points at the map button, step 3 explains the plane screen.
void runGuideStep(const engine::ui::WidgetPtr& root, int tag) {
    engine::Scene* scene = runningScene();
    if (!scene) return;
    // The tag tells which of the two screens is asking, and so which reader the progress is read
    // for.
    const int step = GuideProgress::read(tag == WIN_GUIDE_TAG ? GuideProgress::Reader::WinScreen
                                                              : GuideProgress::Reader::LoseScreen);
    if (step == 2) {
        auto* map = root ? engine::ui::seekWidget<Widget>(root, "Button_2") : nullptr;
        // The parent is needed below to turn the button's position into world coordinates.
        if (!map || !map->getParent()) return;
        auto guide = GuidLayer::create();
        // The pointer goes on the scene and not on the screen, so wireButtons has to find it by
        // this tag to remove it.
        scene->addChild(guide, GuidLayer::Z_ORDER, tag);
        const engine::Size s = map->getContentSize();
        // The guide needs the button's world position and its size as drawn: a width of 200 at
        // scale 0.5 is passed as 100.
        guide->showGuideLayer(map->getParent()->convertToWorldSpace(map->getPosition()),
                              {s.width * map->getScaleX(), s.height * map->getScaleY()});
    } else if (step == 3) {
        auto box = TextGuideLayer::create();
        scene->addChild(box, TextGuideLayer::Z_ORDER, tag);
        // The callback is handed to the box itself, so it refers to the box weakly to avoid
        // keeping it alive.
        std::weak_ptr<TextGuideLayer> weak = box;
        box->showTextGuideLayer(GAME_GUIDE_TEXT.TEXT_5, {display::cx, display::cy - 100},
                                {display::width * 0.7f, GUIDE_BOX_HEIGHT}, [weak] {
                                    if (auto b = weak.lock()) b->removeFromParent();
                                    MyApp::enterPlaneScene(1);
                                });
    }
}

// The map button takes the screen's tutorial pointer with it.
void wireButtons(const parts::Loaded& d, int guideTag) {
    // Both buttons share one flag, and onRelease closes it by default. The first press therefore
    // wins, and a quick press on the other button cannot start a second scene change.
    parts::Once once;
    parts::onRelease(parts::find<Widget>(d, "Button_2"), once, [guideTag] {
        if (engine::Scene* scene = runningScene()) scene->removeChildByTag(guideTag);
        MyApp::enterMapScene();
    });
    parts::onRelease(parts::find<Widget>(d, "Button_1"), once, [] { MyApp::enterPlaneScene(); });
}

} // namespace

int starsForHp(double hp) {
    // 80 gives three stars, 79.5 two and 30 one. The last return covers all the rest, so a win has
    // at least one star.
    if (hp >= 80 && hp <= 100) return 3;
    if (hp > 30 && hp < 80) return 2;
    return 1;
}

// For example 15 is Elite, 21 is Boss and 22 is Normal; settleWin uses the class to choose the
// task counter.
LevelClass levelClass(int levelId) {
    if (std::find(ELITE_LEVELS.begin(), ELITE_LEVELS.end(), levelId) != ELITE_LEVELS.end())
        return LevelClass::Elite;
    if (std::find(BOSS_LEVELS.begin(), BOSS_LEVELS.end(), levelId) != BOSS_LEVELS.end())
        return LevelClass::Boss;
    return LevelClass::Normal;
}

// Gives the item ids won, best quality first, in the order the win screen puts them into its
// slots. An unknown level gives an empty list.
std::vector<int> rollDrops(int levelId) {
    auto info = dataLevel::getLevelInfo(levelId);
    if (!info) return {};
    std::vector<int> equipment, others;
    for (const LevelProp& p : info->prop) {
        // Each prop gets its own draw, so one battle can yield several items or none.
        if (p.propProbability > engine::services().random.real())
            (isEquipment(p.propID) ? equipment : others).push_back(p.propID);
    }
    // Equipment goes in front because the cut below drops items from the end, so the other items
    // are lost first.
    std::vector<int> won = std::move(equipment);
    won.insert(won.end(), others.begin(), others.end());
    // With two pieces of equipment, three other items and a leaveLimit of 3, both pieces and the
    // first other item stay. The max with 0 matters because a negative limit would become a huge
    // unsigned number.
    const std::size_t k = std::min<std::size_t>(
        {won.size(), std::size_t(std::max(0, info->leaveLimit)), std::size_t(MAX_DROPS)});
    won.resize(k);
    // Highest quality first, by the pairwise swaps the win screen has always used.
    for (std::size_t i = 0; i < won.size(); ++i)
        for (std::size_t j = i + 1; j < won.size(); ++j)
            if (qualityOfItem(won[i]) < qualityOfItem(won[j])) std::swap(won[i], won[j]);
    // Qualities 1, 3, 2 have become 3, 2, 1 here. Items of equal quality may have changed places,
    // since the swaps are not stable.
    return won;
}

// Call this once for each battle: another call would roll new drops and submit the win again.
std::vector<int> settleWin(const BattleResult& result) {
    WinSettlement win;
    win.levelId = result.id;
    win.stars = starsForHp(result.hp);
    win.starPoints = result.num;
    // For an unknown level energyCost keeps the default of WinSettlement, and rollDrops below
    // gives no items.
    if (auto info = dataLevel::getLevelInfo(result.id)) win.energyCost = info->engine;
    win.drops = rollDrops(result.id);
    // The counter is passed as a pointer to a TaskState member, so nothing is counted here;
    // dataUser::settleWin receives it with the rest of the win.
    switch (levelClass(result.id)) {
    case LevelClass::Elite:
        win.battleCounter = &TaskState::task52;
        break;
    case LevelClass::Boss:
        win.battleCounter = &TaskState::task53;
        break;
    case LevelClass::Normal:
        win.battleCounter = &TaskState::task51;
        break;
    }
    // The battle's first win moves the tutorial on to the map; it is kept with the win itself.
    if (GuideProgress::read(GuideProgress::Reader::Battle) == GUIDE_STEP_BATTLE)
        win.settings.push_back({GuideProgress::KEY, GUIDE_STEP_TO_MAP});
    // If the settlement is refused the drops are withheld, so the screen shows no item that the
    // record did not take.
    if (!dataUser::settleWin(win)) return {};
    return win.drops;
}

engine::LayerPtr newWinLayer(const BattleResult& result) {
    // The record has the win before anything of the screen is built: no fault of the layout loses it.
    const std::vector<int> drops = settleWin(result);
    return newWinLayer(result, drops);
}

namespace {

// What the win screen does as it shows.
void announceWin() {
    // Kept apart from building, so a win screen prepared ahead starts neither advert nor music
    // until it is shown.
    showAndroidAd();
    AudioUtil::playBGMusic(GAME_SOUND.MENU_BG, true);
}

} // namespace

engine::LayerPtr newWinLayer(const ScreenArgs& args) {
    if (auto* settled = std::get_if<SettledWin>(&args)) {
        // The cast gives null when no layer was built ahead or the object is not a layer. The
        // screen is then built from the settled result and drops, without a new roll.
        if (auto built = std::dynamic_pointer_cast<engine::Layer>(settled->built)) {
            announceWin();
            return built;
        }
        return newWinLayer(settled->result, settled->drops);
    }
    // The remaining case is a battle not yet settled, so this overload records the win first; any
    // other content would make std::get throw.
    return newWinLayer(std::get<BattleResult>(args));
}

engine::LayerPtr newWinLayer(const BattleResult& result, const std::vector<int>& drops) {
    announceWin();
    return buildWinLayer(result, drops);
}

// Only builds: no advert, no music and no change to the record, so it can run before the screen is
// due. `drops` must already be in slot order.
engine::LayerPtr buildWinLayer(const BattleResult& result, const std::vector<int>& drops) {
    parts::Loaded d = parts::loadDialog(WIN_UI);
    engine::LayerPtr layer = d.layer;
    if (auto* panel = parts::find<Widget>(d, "Panel_1")) parts::centre(*panel);
    parts::setString(parts::find<Widget>(d, "Label_10"), parts::numberText(result.num));
    parts::setString(parts::find<Widget>(d, "Label_47"),
                     addLineFeedToStrBySize(GAME_MSG_TEXT.TEXT_22, MESSAGE_WRAP_BYTES));
    centreTitle(d, "Button_1", "BitmapLabel_35", GAME_TEXT.GAIZAO);
    // The frames must be in the cache before fillSlot creates sprites by frame name in the loop
    // below.
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(GAME_IMAGE.PROPS_FILE);

    std::weak_ptr<engine::Layer> weak = layer;
    for (std::size_t i = 0; i < DROP_SLOTS.size(); ++i) {
        auto* slot = parts::find<Widget>(d, DROP_SLOTS[i]);
        if (!slot) continue;
        // With two drops the first two slots are filled and the others hidden.
        if (i >= drops.size()) {
            slot->setVisible(false);
            continue;
        }
        const int itemId = drops[i];
        fillSlot(*slot, itemId);
        slot->setTouchEnabled(true);
        // The slot is inside the layer, so its listener holds the layer weakly; the item id is
        // copied because `drops` belongs to the caller.
        slot->addClickEventListener([weak, itemId](Widget*) {
            AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT);
            if (auto l = weak.lock()) showCard(l, itemId);
        });
    }
    // Uses the same function as settleWin, so the stars shown match the stars submitted. Two stars
    // show entries 0 and 1 and hide entry 2.
    const int stars = starsForHp(result.hp);
    for (int i = 0; i < 3; ++i)
        if (auto* star = parts::find<Widget>(d, STARS[std::size_t(i)])) star->setVisible(i < stars);

    layer->scheduleOnce([](float) { newTopLayer::fresh(); }, TOP_BAR_REFRESH_DELAY, "freshTopBar");
    wireButtons(d, WIN_GUIDE_TAG);
    BackKey::toHome(*layer);
    // Weak: the layer holds its hook, and the layout holds nothing of the layer.
    std::weak_ptr<Widget> root = d.root;
    // Waits for the layer to enter, because the step needs a running scene and the map button's
    // world position. If the layout is gone, step 2 finds no button and does nothing.
    layer->onEnterHook = [root] { runGuideStep(root.lock(), WIN_GUIDE_TAG); };
    return layer;
}

// The result is not used: the screen looks the same after any lost battle, and nothing is settled.
engine::LayerPtr newLoseLayer(const BattleResult&) {
    // Unlike buildWinLayer, this starts the advert and music while building, so call it when the
    // screen is about to show.
    showAndroidAd();
    AudioUtil::playBGMusic(GAME_SOUND.MENU_BG, true);

    parts::Loaded d = parts::loadDialog(LOSE_UI);
    engine::LayerPtr layer = d.layer;
    auto background = display::newSprite(std::string(GAME_IMAGE.INDEX_BG_IMAGE), display::cx, display::cy);
    // At z -1 the background lies behind the layout root, which was added without a z order.
    if (background) layer->addChild(background, -1);
    if (auto* panel = parts::find<Widget>(d, "Panel_1_0")) parts::centre(*panel);
    parts::setString(parts::find<Widget>(d, "Panel_1_0/Label_73"), GAME_MSG_TEXT.TEXT_23);
    for (const char* hidden : {"Panel_1_0/Label_10", "Panel_1_0/Label_18_0_1_2_3", "Panel_1_0/Image_9"})
        if (auto* w = parts::find<Widget>(d, hidden)) w->setVisible(false);
    centreTitle(d, "Button_1", "BitmapLabel_42", GAME_TEXT.GAIZAO);
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile("res/animation/ui_animate.plist");

    // The tag must be the one given to runGuideStep below, or the map button would not remove this
    // screen's pointer.
    wireButtons(d, LOSE_GUIDE_TAG);
    BackKey::toHome(*layer);
    // Weak: the layer holds its hook, and the layout holds nothing of the layer.
    std::weak_ptr<Widget> root = d.root;
    layer->onEnterHook = [root] { runGuideStep(root.lock(), LOSE_GUIDE_TAG); };
    return layer;
}

} // namespace ResultLayer
