/*
 * Shows a level's briefing before play, as a normal or a boss dialog, and decides whether a start
 * may go ahead. `build` fills both kinds from the level's table and the player's progress, and
 * gives the buttons one shared `Info`. The start button runs `onStart`, which checks energy, plays
 * left and power in that order; `enterBattle` then checks the depot and loads the battle.
 * `closing` and `startPassed` keep repeated taps from acting twice. The functions at the end
 * supply texts, drops, scales and pictures for the preview.
 */
#include "app/layers/LevelInfoUI.h"

#include "AudioUtil.h"
#include "app/MyApp.h"
#include "app/TextUtil.h"
#include "app/layers/PubDialog.h"
#include "app/layers/PubDialogParts.h"
#include "app/layers/guide/GuidLayer.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/sprites/Boss.h"
#include "app/sprites/Enemy.h"
#include "app/sprites/EnemyLaser.h"
#include "app/sprites/Player.h"
#include "app/tables/ItemIcon.h"
#include "app/tables/dataEnemy.h"
#include "app/tables/dataLevel.h"
#include "app/tables/dataProp.h"
#include "app/tables/dataUser.h"
#include "app/tables/datas/TurretTable.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Actions.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/WeakRef.h"
#include "engine/ui/Widget.h"
#include <algorithm>
#include <array>
#include <cstdio>

namespace LevelInfoUI {

namespace {

using engine::ui::Widget;
namespace parts = PubDialog::parts;

// In filling order: the best drop goes into the first cell named here, and `Image_22` is filled
// last.
const std::array<const char*, MAX_DROPS> DROP_CELLS = {"Image_22_0", "Image_22_1", "Image_22_2", "Image_22"};
constexpr float GUIDE_DELAY = 0.3f;
// Change per update: from 0 to 255 takes 51 steps.
constexpr int PULSE_STEP = 5;

engine::Scene* runningScene() {
    return engine::Director::instance().getRunningScene();
}

struct Info {
    int levelId = 0;
    LevelInfo level;
    bool boss = false;
    // Weak, because the button listeners under the layer hold this state; a strong pointer would
    // keep both alive for good.
    std::weak_ptr<engine::Layer> layer;
    engine::NodeRef<Widget> root;
    engine::NodeRef<Widget> panel;
    // Set once a start has passed the checks in `onStart` or the player has confirmed the power
    // question; it stops a second entry into battle.
    bool startPassed = false;
    // Set when the dialog begins to go, so a tap during the closing animation neither starts the
    // level nor closes again.
    bool closing = false;
    int pulse = 0;
    int pulseDirection = 1;
};

// Names are relative to the inner panel; the result is null when there is no root or no such
// widget.
Widget* find(const Info& s, const std::string& name) {
    return s.root ? engine::ui::seekWidget<Widget>(s.root, "Panel_1/Panel_2/" + name) : nullptr;
}

void close(const std::shared_ptr<Info>& s) {
    if (s->closing) return;
    s->closing = true;
    // The panel swells to 1.1 in 0.1 seconds, then shrinks to nothing in 0.15.
    parts::closeAnimated(s->panel, s->layer, {engine::ScaleTo(0.1f, 1.1f), engine::ScaleTo(0.15f, 0)});
}

// A refused start takes the tutorial pointer with it, or it would be left swallowing every touch.
void dropPointer() {
    if (engine::Scene* scene = runningScene()) scene->removeChildByTag(GuidLayer::TAG_SCREEN_POINTER);
}

// The new dialog goes beside this one, not inside it, because callers may remove or hide this
// layer straight afterwards. Nothing is shown if the layer has already gone.
void addToHome(const Info& s, const engine::LayerPtr& dialog, std::optional<int> z = {}) {
    if (auto layer = s.layer.lock()) parts::addBeside(layer, dialog, z);
}

void enterBattle(const std::shared_ptr<Info>& s) {
    // A depot filled exactly to its capacity counts as full: 50 items with room for 50 refuses the
    // start, 49 lets it through.
    if (dataUser::getPropCount() >= dataUser::getDepotMaxCapacity()) {
        dropPointer();
        NormalDialogOptions o;
        o.str1 = GAME_MSG_TEXT.TEXT_4;
        o.str2 = "  ";
        o.diamondImg = false;
        o.handler = [] {};
        addToHome(*s, PubDialog::newNormalDialog(o), DEPOT_DIALOG_Z);
        close(s);
        return;
    }
    MyApp::statEvent(std::string(STAT_EVENT_ID.EVENT_LEVEL) + std::to_string(s->levelId));
    MyApp::enterLoadingScene(s->levelId, s->level.enemyPower);
}

void onStart(const std::shared_ptr<Info>& s) {
    if (s->closing) return;
    LevelList& levels = dataUser::getLevels();
    // The progress record is made before the checks, so even a refused start leaves one with
    // default values.
    if (!levels.has(s->levelId)) dataUser::insertLevel(s->levelId, LevelProgress{});
    // Having exactly the cost is enough: 6 energy for a cost of 6 gives 0 and passes, while 5
    // gives -1 and is refused.
    if (dataUser::getEnergy() - s->level.engine < 0) {
        dropPointer();
        NormalDialogOptions o;
        o.str1 = GAME_MSG_TEXT.TEXT_1;
        o.str2 = GAME_MSG_TEXT.TEXT_2;
        o.money = 20;
        o.bool_ = false;
        addToHome(*s, PubDialog::newNormalDialog(o));
        // This refusal removes the layer at once, without the closing animation; the flag turns
        // away a further tap.
        s->closing = true;
        if (auto layer = s->layer.lock()) layer->removeFromParent();
        return;
    }
    // With no record the limit check is passed over. With a limit of 3, a count of 2 may play and
    // 3 may not; this refusal leaves the dialog open.
    const LevelProgress* entry = levels.find(s->levelId);
    // At or past the limit: an edited save with more wins than allowed must not play on for ever.
    if (entry && entry->time >= s->level.timeLimit) {
        dropPointer();
        addToHome(*s, PubDialog::newConditionDialog({GAME_MSG_TEXT.TEXT_3, std::nullopt}));
        return;
    }
    if (s->startPassed) return;
    // Equal power starts without a question; just a lower one asks for confirmation.
    if (getPlayerPower(equippedLoadout()) < s->level.enemyPower) {
        dropPointer();
        NormalDialogOptions o;
        o.str1 = GAME_MSG_TEXT.TEXT_5;
        o.str2 = GAME_MSG_TEXT.TEXT_6;
        o.bool_ = false;
        o.diamondImg = false;
        // The question must not keep the state alive. A normal dialog is hidden rather than
        // removed, so its listeners still hold the state and the confirm can lock it; if the level
        // dialog has gone, confirming does nothing.
        std::weak_ptr<Info> weak = s;
        o.handler = [weak] {
            auto info = weak.lock();
            if (!info || info->startPassed) return;
            info->startPassed = true;
            enterBattle(info);
        };
        addToHome(*s, PubDialog::newNormalDialog(o));
        // The normal dialog steps aside for the question and stays hidden; the boss dialog stays.
        if (!s->boss)
            if (auto layer = s->layer.lock()) layer->setVisible(false);
        return;
    }
    s->startPassed = true;
    enterBattle(s);
}

void fillDrop(const engine::LayerPtr& layer, Widget& cell, int itemId) {
    auto icon = itemIcon(itemId);
    // An item without an icon leaves its cell empty and without a tap listener.
    if (!icon) return;
    const engine::Size box = cell.getContentSize();
    // The quality frame is added first so that the item's picture is drawn over it. If one is
    // missing it is logged, and the other is still shown.
    for (const std::string& frame : {icon->qualityFrame, icon->frame}) {
        auto sprite = engine::Sprite::createWithSpriteFrameName(frame);
        if (!sprite) {
            engine::logWarning("level info: no frame %s", frame.c_str());
            continue;
        }
        sprite->setPosition(box.width / 2, box.height / 2);
        cell.addChild(sprite);
    }
    cell.setTouchEnabled(true);
    // A plain pointer, since the listener belongs to a cell inside this layer; a shared one would
    // make the layer own itself.
    engine::Layer* owner = layer.get();
    cell.addClickEventListener([owner, itemId](Widget*) {
        AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT, false);
        if (auto card = PubDialog::newCatalogueInfoDialog(itemId)) owner->addChild(card, ITEM_CARD_Z);
    });
}

// The boss the preview shows: the first entry of the last wave; 0 when the level has none.
int previewBoss(int levelId) {
    auto waves = dataLevel::getLevel(levelId);
    if (!waves || waves->waves.empty() || waves->waves.back().entries.empty()) return 0;
    return waves->waves.back().entries.front().enemyID;
}

void showBoss(const Info& s) {
    Widget* box = find(s, "Image_3");
    const int enemyId = previewBoss(s.levelId);
    if (!box || enemyId == 0) {
        engine::logWarning("level info: level %d has no boss to preview", s.levelId);
        return;
    }
    auto boss = Enemy::newBoss(enemyId, 1, {}, 0, 0);
    if (!boss) return;
    boss->setScale(bossPreviewScale(enemyId));
    const engine::Size size = box->getContentSize();
    // Centred in the box and raised by 10.
    boss->setPosition(size.width / 2, size.height / 2 + 10);
    boss->showPlay(1);
    box->addChild(boss);
}

// The state and layer are joined first, then the level is looked up, because the texts, the power
// warning and the start checks all read the copy in `level`.
engine::LayerPtr build(int levelId, bool boss) {
    auto d = parts::loadDialog(boss ? BOSS_LAYOUT : LAYOUT);
    // Modal, with no back of its own: the map's, beneath it, takes the key.
    parts::swallowTouches(d);
    auto s = std::make_shared<Info>();
    s->levelId = levelId;
    s->boss = boss;
    s->layer = d.layer;
    s->root = d.root.get();
    d.layer->setName(boss ? "BossLevelInfo" : "LevelInfo");
    auto level = dataLevel::getLevelInfo(levelId);
    if (!level) {
        engine::logWarning("level info: no level %d", levelId);
        return d.layer;
    }
    s->level = *level;
    parts::setString(find(*s, "Label_20_0_2"), GAME_TEXT.XHTL);
    s->panel = s->root ? engine::ui::seekWidget<Widget>(s->root, "Panel_1/Panel_2") : nullptr;
    if (s->panel) parts::popInOvershoot(*s->panel, 0);
    parts::setString(find(*s, "Label_5"), s->level.name);
    Widget* power = find(*s, "Label_21_0_1");
    // The required power pulses just when the equipped loadout falls short of it, the same test
    // that makes `onStart` ask for confirmation.
    if (power && getPlayerPower(equippedLoadout()) < s->level.enemyPower) {
        power->setColor({255, 255, 255});
        // The update runs on the layer and uses a plain pointer, relying on the button listeners
        // under that layer to keep the state alive.
        Info* raw = s.get();
        d.layer->scheduleUpdate(
            [raw, power](float) {
                // The limits are applied before the cast because a step can overshoot to -5 or
                // 260, which would wrap to 251 or 4 as a byte and make the colour jump.
                if (raw->pulse < 0) {
                    raw->pulse = 0;
                    raw->pulseDirection = 1;
                } else if (raw->pulse > 255) {
                    raw->pulse = 255;
                    raw->pulseDirection = -1;
                }
                const auto v = static_cast<std::uint8_t>(raw->pulse);
                // Red stays full while green and blue move together, so the number fades between
                // red at 0 and white at 255.
                power->setColor({255, v, v});
                raw->pulse += PULSE_STEP * raw->pulseDirection;
            },
            "pulse");
    }
    parts::setString(power, std::to_string(s->level.enemyPower));
    parts::setString(find(*s, "Label_21_0_2"), std::to_string(s->level.engine));
    parts::setString(find(*s, "Label_21_0"), playsLeftText(levelId));
    parts::setString(find(*s, "Label_20_0_1"),
                     addLineFeedToStrBySize(s->level.information, BRIEFING_WRAP_BYTES));
    if (boss) showBoss(*s);
    // Loaded before the cells are filled, because `fillDrop` makes its sprites by frame name.
    display::addSpriteFramesWithFile(GAME_IMAGE.PROPS_FILE, GAME_IMAGE.PROPS_IMAGE);
    const std::vector<int> drops = shownDrops(levelId);
    // Spare cells are hidden: with two drops, `Image_22_0` and `Image_22_1` are filled and the
    // other two disappear.
    for (std::size_t k = 0; k < DROP_CELLS.size(); ++k) {
        Widget* cell = find(*s, DROP_CELLS[k]);
        if (!cell) continue;
        if (k < drops.size())
            fillDrop(d.layer, *cell, drops[k]);
        else
            cell->setVisible(false);
    }
    // The buttons' closures share the state, which holds the layer weakly.
    if (Widget* start = find(*s, "Button_2")) {
        start->addClickEventListener([s](Widget*) {
            // The boss dialog's buttons play no tap sound here.
            if (!s->boss) AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT, false);
            onStart(s);
        });
    }
    if (Widget* closeButton = find(*s, "Button_1")) {
        closeButton->addClickEventListener([s](Widget*) {
            if (!s->boss) AudioUtil::playEffect(GAME_SOUND.TOUCH_EFFECT, false);
            close(s);
        });
    }
    if (!boss) {
        Info* raw = s.get();
        d.layer->scheduleOnce(
            [raw](float) {
                // Read when the delay has passed, not while building, so the pointer follows the
                // progress at that moment.
                const int step = GuideProgress::read(GuideProgress::Reader::LevelInfo);
                if (step != 1 && step != 3) return;
                Widget* start = find(*raw, "Button_2");
                engine::Scene* scene = runningScene();
                if (!start || !scene || !start->getParent()) return;
                auto guide = GuidLayer::create();
                // Added to the scene under a tag, which is how `dropPointer` finds it when a start
                // is refused.
                scene->addChild(guide, GuidLayer::Z_ORDER, GuidLayer::TAG_SCREEN_POINTER);
                // A node's position is in its parent's coordinates, so the parent does the
                // conversion to the world's.
                guide->showGuideLayer(start->getParent()->convertToWorldSpace(start->getPosition()),
                                      start->getContentSize());
            },
            GUIDE_DELAY, "levelGuide");
    }
    return d.layer;
}

} // namespace

// With a limit of 3, one play used gives "2/3" and no record gives "3/3". A count of 5 would give
// -2 and is held at "0/3"; an unknown level gives "0/0".
std::string playsLeftText(int levelId) {
    auto level = dataLevel::getLevelInfo(levelId);
    const int limit = level ? level->timeLimit : 0;
    const LevelProgress* entry = dataUser::getLevels().find(levelId);
    const int left = entry ? std::max(0, limit - entry->time) : limit;
    return std::to_string(left) + "/" + std::to_string(limit);
}

// Takes the first `MAX_DROPS` different ids in table order and sorts them afterwards, so a better
// item further down the table is not shown. Repeated ids take one place.
std::vector<int> shownDrops(int levelId) {
    std::vector<int> taken;
    auto level = dataLevel::getLevelInfo(levelId);
    if (!level) return taken;
    for (const LevelProp& p : level->prop) {
        if (int(taken.size()) == MAX_DROPS) break;
        if (std::find(taken.begin(), taken.end(), p.propID) == taken.end()) taken.push_back(p.propID);
    }
    // Puts the highest quality first: qualities 1, 3, 2 become 3, 1, 2 after the first pass and 3,
    // 2, 1 after the second.
    for (std::size_t i = 0; i < taken.size(); ++i)
        for (std::size_t j = i + 1; j < taken.size(); ++j)
            if (qualityOfItem(taken[i]) < qualityOfItem(taken[j])) std::swap(taken[i], taken[j]);
    return taken;
}

float bossPreviewScale(int enemyId) {
    // Whole division leaves the digits above the last five: 200013 gives 2 and a scale of 0.8,
    // 500013 gives 5 and 0.7.
    switch (enemyId / 100000) {
    case 2:
        return 0.8f;
    case 5:
        return 0.7f;
    default:
        return 0.6f;
    }
}

engine::LayerPtr newLevelInfoLayer(int levelId, int) {
    return build(levelId, false);
}

// Names the pictures a boss preview needs, so a caller can have them before the dialog opens. The
// list is empty when the level is unknown, has no boss texture set or has no boss record. A boss
// number of 3 gives `res/boss/b30.png`.
std::vector<std::string> previewPictures(int levelId) {
    auto info = dataLevel::getLevelInfo(levelId);
    const int enemyId = info && info->bossTexture ? previewBoss(levelId) : 0;
    auto record = enemyId ? dataEnemy::getEnemy(enemyId) : std::nullopt;
    if (!record) return {};
    // The boss's armature atlas, and the beams' atlas that its beams load.
    std::vector<std::string> pictures{"res/boss/b" + std::to_string(bossNumberOf(enemyId) * 10) + ".png"};
    if (!record->laser.empty()) pictures.emplace_back(EnemyLaser::PICTURE);
    return pictures;
}

engine::LayerPtr newBossLevelInfoLayer(int levelId, int) {
    return build(levelId, true);
}

} // namespace LevelInfoUI
