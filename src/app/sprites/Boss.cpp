/*
 * Drives a boss from its construction to its last explosion. newBoss starts an entry movement;
 * when that completes, onMovementComplete opens a phase and builds its turrets. Each update then
 * aims the turrets at the plane, drops the spent ones and marks the phase bare once none is left.
 * A hit that uses up the hp goes through burn, then either loads the next record for a second form
 * or flags the boss for removal.
 */
#include "app/sprites/Boss.h"

#include "app/battle/BattleNames.h"
#include "app/sprites/EnemyLaser.h"
#include "app/sprites/Fire.h"
#include "app/sprites/Turret.h"
#include "app/tables/datas/TurretTable.h"
#include "display.h"
#include "engine/Actions.h"
#include "engine/ArmatureDataManager.h"
#include "engine/EventCustom.h"
#include "engine/Events.h"
#include "engine/Services.h"
#include <algorithm>
#include <cmath>

namespace {

// Movements of every boss's art, by index.
constexpr int MOVE_ENTER_1 = 0, MOVE_ENTER_2 = 1, MOVE_LOOP_1 = 2, MOVE_LOOP_2 = 3;
// The second form's id is the first's + 1; from this variant on a boss has two.
constexpr int FIRST_TWO_FORM_VARIANT = 10000;
constexpr float ABLE_AGAIN_DELAY = 1.5f;
constexpr float FINAL_BLAST_DELAY = 5;
constexpr int SMALL_BLASTS = 25;

// The action runs on the armature itself, so stopAllActions there cancels a movement still
// waiting, as showPlay does. It also makes the cast below valid: the node passed is that armature.
void playAfter(engine::Armature& art, float seconds, int movement) {
    art.runAction(
        engine::Sequence({engine::DelayTime(seconds), engine::CallFuncN([movement](engine::Node* n) {
                              static_cast<engine::Armature*>(n)->getAnimation()->playWithIndex(movement);
                          })}));
}

} // namespace

std::shared_ptr<Boss> Enemy::newBoss(int enemyId, int positionId, std::weak_ptr<engine::Node> plane,
                                     double hpFactor, double bulletAttackFactor) {
    auto record = dataEnemy::getEnemy(enemyId);
    if (!record) {
        echoError("Enemy.newBoss() - no enemy " + std::to_string(enemyId));
        return nullptr;
    }
    auto boss = std::make_shared<Boss>();
    boss->isBoss = true;
    boss->bossNumber = bossNumberOf(enemyId);
    // The variant is the id's distance from the boss's variant 0. Variants 0 and 1 enter with the
    // first phase, 2 to 9999 go straight to the second, and 10000 and up have two forms.
    const int variant = enemyId - bossIdOf(boss->bossNumber, 0);
    boss->twoForm = variant >= FIRST_TWO_FORM_VARIANT;
    boss->artFile_ = "res/boss/b" + std::to_string(boss->bossNumber);
    engine::ArmatureDataManager::instance().addArmatureFileInfo(boss->artFile_);

    boss->initBase(*record, positionId);
    boss->record_ = *record;
    boss->plane_ = std::move(plane);
    boss->hpFactor_ = hpFactor;
    boss->bulletAttackFactor_ = bulletAttackFactor;
    boss->hp = record->hp * hpFactor;
    boss->maxHp_ = boss->hp;
    boss->unable = true;
    boss->weaponSet = weaponSetOf(*record, bulletAttackFactor);
    boss->wData_ = dataBoss::getWData(boss->bossNumber).value_or(BossTurrets{});

    boss->armature_ = engine::Armature::create("b" + std::to_string(boss->bossNumber));
    if (boss->armature_) {
        boss->addChild(boss->armature_);
        // The box is the art's size as built, whatever the movements do later.
        const engine::Size art = boss->armature_->getBoundingBox().size;
        // Nine tenths of the art each way: 200 × 100 gives a box of 180 × 90.
        boss->box_ = {art.width * 0.9f, art.height * 0.9f};
        // A single-form boss of a later variant fights only its second phase.
        playAfter(*boss->armature_, 1, !boss->twoForm && variant > 1 ? MOVE_ENTER_2 : MOVE_ENTER_1);
        // The boss owns the armature and the armature keeps this callback: a shared pointer here
        // would close a cycle and the boss would never be freed.
        std::weak_ptr<Boss> weak = boss;
        boss->armature_->getAnimation()->setMovementEventCallFunc(
            [weak](engine::Armature*, engine::MovementEventType type, const std::string& movement) {
                if (type != engine::MovementEventType::Complete) return;
                if (auto b = weak.lock()) b->onMovementComplete(movement);
            });
    }
    Boss* self = boss.get();
    boss->scheduleUpdate([self](float) { self->update(); }, "boss");
    return boss;
}

void Boss::onExit() {
    Enemy::onExit();
    engine::ArmatureDataManager::instance().removeArmatureFileInfo(artFile_);
}

void Boss::onMovementComplete(const std::string& movement) {
    if (preview) return;
    if (movement == "b1") {
        phase = PHASE_1;
        armature_->getAnimation()->playWithIndex(MOVE_LOOP_1);
        addTurrets(1);
        unable = false;
    } else if (movement == "b2") {
        phase = PHASE_2;
        armature_->getAnimation()->playWithIndex(MOVE_LOOP_2);
        addTurrets(2);
        unable = false;
    }
}

// Beams are nodes held by their parent as well, so clearing the list alone would leave them in the
// scene. A slot with no turret for the current id is reported and skipped; the others are still
// built.
void Boss::addTurrets(int phaseNumber) {
    for (const TurretPtr& old : turrets)
        for (const auto& beam : old->laser)
            beam->removeFromParent();
    turrets.clear();
    for (const TurretSlot& slot : wData_.phase(phaseNumber)) {
        auto turretId = slot.id.find(id);
        if (turretId == slot.id.end()) {
            echoError("Boss: no turret on " + slot.name + " for boss " + std::to_string(id));
            continue;
        }
        auto t = newWeapon(slot.name, slot.isLock, turretId->second, slot.hits, slot.changes, *this,
                           hpFactor_, bulletAttackFactor_);
        if (t) turrets.push_back(std::move(t));
    }
}

void Boss::update() {
    auto plane = plane_.lock();
    const engine::Vec2 target = plane ? plane->getPosition() : engine::Vec2{};
    // Without a plane the whole list is emptied in one frame, so the (0, 0) target above is never
    // aimed at.
    std::erase_if(turrets, [&](const TurretPtr& t) {
        if (t->unable || !t->isVisible() || !plane) return true;
        t->run(target.x, target.y);
        return false;
    });
    if (turrets.empty() && (phase == PHASE_1 || phase == PHASE_2)) {
        phase = phase == PHASE_1 ? PHASE_1_BARE : PHASE_2_BARE;
        // Once for this change of phase: the key replaces any earlier one.
        scheduleOnce([this](float) { unable = false; }, ABLE_AGAIN_DELAY, "ableAgain");
    }
    freshHPBar();
}

// Rounded down: 1 hp of 300 is reported as 0 though the boss still lives.
void Boss::freshHPBar() {
    // hp × 100 / max rather than hp / max × 100: 29 of 100 is 29, not 28.999…; the preview has no maximum.
    const int percent = maxHp_ > 0 ? static_cast<int>(std::floor(hp * 100 / maxHp_)) : 0;
    engine::EventCustom event(battle::channel::HUD,
                              switched ? battle::report::BOSS_HP_2 : battle::report::BOSS_HP_1, percent);
    engine::eventDispatcher().dispatchCustomEvent(event);
}

void Boss::showPlay(int n) {
    // With this set onMovementComplete returns at once, so a finished movement opens no phase.
    preview = true;
    if (!armature_) return;
    armature_->stopAllActions();
    playAfter(*armature_, 1, n);
}

std::size_t Boss::fire(float tx, float ty, BulletLayer& out) {
    if (state != E_STATE_ACTIVE) {
        echoError("Boss.fire() - state " + std::to_string(state));
        return 0;
    }
    // The leading :: picks the free function; plain `fire` would find this member.
    return ::fire(*weaponSet, getPositionX(), getPositionY(), engine::Vec2{tx, ty}, out, getTag());
}

void Boss::byHit(double damage) {
    if (state != E_STATE_ACTIVE) return;
    hp -= damage;
    freshHPBar();
    if (hp > 0) return;
    // Before changeForm, because burn reads `switched`: with the flag already set it would start
    // the final explosion at the change of form.
    burn();
    if (twoForm && !switched) {
        changeForm();
    } else {
        removeBeams();
        isRemove = true;
    }
}

void Boss::changeForm() {
    auto next = dataEnemy::getEnemy(id + 1);
    if (!next) {
        echoError("Boss: no second form " + std::to_string(id + 1));
        removeBeams();
        isRemove = true;
        return;
    }
    switched = true;
    // addTurrets picks each slot's turret by `id`, so from here on it looks up the new form's.
    id += 1;
    record_ = *next;
    hp = record_.hp * hpFactor_;
    maxHp_ = hp;
    leave = record_.leave;
    // Before buildBeams, which binds the new beams to this set.
    weaponSet = weaponSetOf(record_, bulletAttackFactor_);
    if (armature_) armature_->getAnimation()->playWithIndex(MOVE_ENTER_2);
    unable = true;
    removeBeams();
    buildBeams();
}

void Boss::burn() {
    if (state != E_STATE_ACTIVE) return;
    unable = true;
    // A pending timer would otherwise clear `unable` again up to 1.5 s later.
    unschedule("ableAgain");
    if (switched || !twoForm) {
        const float x = getPositionX(), y = getPositionY();
        explode(*this, x, y, 5, FINAL_BLAST_DELAY);
        engine::Random& random = engine::services().random;
        // One blast every 0.2 s: the first at once, the 25th at 0.2 × 24 = 4.8 s, just before the
        // large one at 5 s. Each lies -299 to 300 from the boss on both axes.
        for (int i = 1; i <= SMALL_BLASTS; ++i) {
            const int r1 = random.range(1, 600), r2 = random.range(1, 600);
            const int scale = random.range(2, 5);
            explode(*this, x + static_cast<float>(r1 - 300), y + static_cast<float>(r2 - 300),
                    static_cast<float>(scale), 0.2f * static_cast<float>(i - 1));
        }
    }
    state = E_STATE_INACTIVE;
}

void Boss::removeBeams() {
    for (const auto& beam : laser)
        beam->removeFromParent();
    laser.clear();
}

// Entries are offsets from the middle of the content: in a 200 × 100 box, (30, -40) lands at (130,
// 10).
void Boss::buildBeams() {
    const engine::Size size = getContentSize();
    for (const LaserEntry& entry : record_.laser) {
        auto beam = EnemyLaser::newLaser(entry, weaponSet);
        beam->setPosition(size.width / 2 + static_cast<float>(entry.x),
                          size.height / 2 + static_cast<float>(entry.y));
        addChild(beam, 10);
        laser.push_back(beam);
    }
}
