#include "app/layers/MainLayer.h"

#include "AudioUtil.h"
#include "app/MyApp.h"
#include "app/layers/LoadingLayer.h"
#include "app/layers/MainLayerUI.h"
#include "app/layers/WarningLayer.h"
#include "app/layers/guide/TextGuideLayer.h"
#include "app/sprites/Boss.h"
#include "app/sprites/EnemyLaser.h"
#include "app/sprites/Laser.h"
#include "app/sprites/SceneOf.h"
#include "app/tables/dataBoss.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Actions.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/Events.h"
#include "engine/FreePages.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "engine/UserSettings.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

namespace {

constexpr float BOSS_DELAY = 4;         // from the warning to the boss
constexpr float BOSS_TIP_DELAY = 6;     // from the boss to its tip
constexpr float FIRST_TIP_DELAY = 5;    // from the battle's start to the first-battle tip
constexpr float BOMB_TIP_DELAY = 5;     // from a shield used after its tip to the bomb tip
constexpr float POWERFUL_TIP_DELAY = 1; // from the first powerful mode to its tip
constexpr int HOLD_FRAMES = 60;         // a bomb's second, and the hold of enemy fire
constexpr int BOSS_LEAVE_FRAMES = 300;  // a destroyed boss stays for its explosions
constexpr float DROP_SPREAD = 100;
constexpr std::size_t SPARE_ENEMIES_OF_A_KIND = 8; // more than fly at once of one kind
constexpr float TEXT_BOX_WIDTH = 0.7f;
constexpr int BOSS_ID_BASE = 100000;

constexpr const char* PROTECT_TIP = "ProtectTip";
constexpr const char* BOMB_TIP = "BombTip";
constexpr const char* FIGHTING_GUIDE = "FightingGuide";
constexpr const char* BAOZOU_TIP = "BaoZouTip";

engine::UserSettings& settings() {
    return *engine::services().settings;
}
int tip(const char* key) {
    return settings().getInt(key, 1);
}
void storeTip(const char* key, int value) {
    settings().setInt(key, value);
    settings().flush();
}

engine::Random& battleRandom() {
    return engine::services().random;
}

std::uint64_t now() {
    return engine::Director::instance().frame();
}

void sendHud(const std::string& type) {
    engine::EventCustom e(MainLayerUI::CHANNEL, type);
    engine::eventDispatcher().dispatchCustomEvent(e);
}

bool isSharp(const std::optional<SkillInfo>& skill) {
    return skill && ((skill->id >= 1 && skill->id <= 3) || (skill->id >= 13 && skill->id <= 15));
}

// The clock's seconds written backwards, their first six digits as the seed: two battles started in the
// same second play alike.
std::uint64_t seedFromClock() {
    std::string digits = std::to_string(engine::services().clock->now().epochSeconds());
    std::reverse(digits.begin(), digits.end());
    digits = digits.substr(0, 6);
    return std::stoull(digits);
}

void hashMix(std::uint64_t& h, std::uint64_t v) {
    h ^= v;
    h *= 1099511628211ull;
}
void hashFloat(std::uint64_t& h, double v) {
    // Whole hundredths: the same play gives the same digest, whatever the float noise of the drawing.
    hashMix(h, std::uint64_t(std::llround(v * 100)));
}

// The enemy layer holds enemies only; anything else on it is a fault that must not be read as one.
std::shared_ptr<Enemy> asEnemy(const engine::NodePtr& n) {
    auto e = std::dynamic_pointer_cast<Enemy>(n);
    if (!e && n)
        engine::logError("battle: a node on the enemy layer is not an enemy: %s", n->getName().c_str());
    return e;
}

} // namespace

std::shared_ptr<MainLayer> MainLayer::create(int levelId, double levelPower) {
    auto layer = std::make_shared<MainLayer>();
    layer->setName(battle::channel::BATTLE);
    layer->init(levelId, levelPower);
    return layer;
}

void MainLayer::init(int levelId, double levelPower) {
    levelId_ = levelId;
    levelPower_ = levelPower;
    // In this order: it fixes which random numbers each step receives.
    addTipNode();
    takeWavesWithBonusWaves();
    battleRandom().seed(seedFromClock()); // from here on the battle's numbers follow the clock's second
    planDrops();
    addPlane();
    followTheFinger();
    addPools();
    listEnemyKinds();
    measureThePlane();
    scheduleFirstBattleTip();
}

void MainLayer::addTipNode() {
    // A plain node that carries the battle tips' timers, so they can be paused and dropped together.
    tipNode_ = engine::Node::create();
    addChild(tipNode_);
}

// The level's waves; a level with bonus waves draws whether and where to insert them before the reseed,
// and a bonus wave never comes first nor after the boss wave.
void MainLayer::takeWavesWithBonusWaves() {
    waves_ = dataLevel::getLevel(levelId_).value_or(LevelWaves{});
    auto special = dataLevel::getSpecialWave(levelId_);
    if (!special) return;
    const double r = battleRandom().real();
    const int p = battleRandom().range(2, std::max(2, waves_.waveCount()));
    if (r >= special->probability2) return;
    int at = p;
    for (const auto& spawns : special->wave) {
        Wave bonus;
        for (const BonusSpawn& s : spawns) {
            WaveEntry e;
            e.enemyID = s.enemyID;
            e.positionID = s.positionID;
            e.time = s.time;
            bonus.entries.push_back(e);
        }
        waves_.waves.insert(waves_.waves.begin() + std::min(at - 1, waves_.waveCount()), bonus);
        ++at;
    }
    for (int w = 1; w <= waves_.waveCount(); ++w)
        waves_.wave(w).wid = w;
}

// The planned drops, spread over every entry of the battle's waves, one list per pickup kind in order.
void MainLayer::planDrops() {
    int entries = 0;
    for (const Wave& w : waves_.waves)
        entries += int(w.entries.size());
    auto quotas = dataLevel::getLevelLeave(levelId_);
    if (!quotas) return;
    for (int k = 1; k <= 7; ++k)
        if (auto q = dataLevel::getLeaveChild(quotas->prop(k)))
            plan_.kind(k) = spreadDrops(*q, entries, battleRandom());
}

void MainLayer::addPlane() {
    plane_ = createPlayer(levelPower_);
    addChild(plane_, Z_PLANE);
}

// Dragging: the first touch of each event counts. The listener is bound to this layer, so it is never
// called once the layer is gone; the handlers hold only the pointer, small enough that the copy the
// dispatcher runs each drag allocates nothing.
void MainLayer::followTheFinger() {
    auto touches = engine::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<engine::Touch>& t) {
        if (!t.empty()) touchBegan(t.front().getLocation());
    };
    touches->onTouchesMoved = [this](const std::vector<engine::Touch>& t) {
        if (!t.empty()) touchMoved(t.front().getLocation());
    };
    auto ended = [this](const std::vector<engine::Touch>& t) {
        if (!t.empty()) touchEnded(t.front().getLocation());
    };
    touches->onTouchesEnded = ended;
    touches->onTouchesCancelled = ended;
    engine::eventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);
}

// The enemies and the pools of bullets and pickups, and the memory the frame step reuses.
void MainLayer::addPools() {
    rewards_ = RewardLayer::create();
    enemies_ = engine::Node::create();
    playerBullets_ = BulletLayer::create();
    enemyBullets_ = BulletLayer::create();
    addChild(rewards_, Z_REWARDS);
    addChild(enemies_, Z_ENEMIES);
    addChild(playerBullets_, Z_PLAYER_BULLETS);
    addChild(enemyBullets_, Z_ENEMY_BULLETS);
    // Bullet looks (animations, hit flashes) run on as a picture's own actions would, paused or not.
    for (const BulletLayerPtr& pool : {playerBullets_, enemyBullets_}) {
        std::weak_ptr<BulletLayer> weakPool = pool;
        pool->scheduleUpdate([weakPool](float) {
            if (auto l = weakPool.lock()) l->stepLooks();
        });
    }
    fighters_.reserve(64);
    views_.reserve(64);
    enemyBeams_.reserve(64);
    beamSpans_.reserve(64);
    currentBoxes_.reserve(64);
    events_.reserve(256);
}

// The ordinary kinds the waves hold, each with a spawn point of it and how many come, in id order: their
// spares are made over the battle's first frames, a kind a frame (all at once would lengthen the first).
void MainLayer::listEnemyKinds() {
    std::map<int, SpareKind> kinds;
    for (const Wave& w : waves_.waves)
        for (const WaveEntry& e : w.entries)
            if (e.enemyID <= BOSS_ID_BASE)
                ++kinds.try_emplace(e.enemyID, SpareKind{e.enemyID, e.positionID, 0}).first->second.count;
    kindsToPrepare_.clear();
    for (const auto& [id, kind] : kinds)
        kindsToPrepare_.push_back(kind);
    kindsPrepared_ = 0;
}

// Spares of the next kind, as many as come of it up to the spares kept, so that no enemy arriving later
// allocates; those that go are kept for the next of their kind. Until its spares are made, a kind's
// enemies are made new, which is the same to the battle.
void MainLayer::prepareNextKind() {
    if (kindsPrepared_ >= kindsToPrepare_.size()) return;
    const SpareKind& kind = kindsToPrepare_[kindsPrepared_++];
    auto known = enemyRecords_.find(kind.id);
    if (known == enemyRecords_.end()) {
        std::optional<EnemyRecord> record = dataEnemy::getEnemy(kind.id);
        if (!record) return; // said when it is due
        known = enemyRecords_.emplace(kind.id, std::move(*record)).first;
    }
    auto& spares = spareEnemies_[kind.id];
    spares.reserve(SPARE_ENEMIES_OF_A_KIND);
    while (spares.size() < std::min(kind.count, SPARE_ENEMIES_OF_A_KIND)) {
        EnemyPtr enemy = Enemy::newEnemy(known->second, kind.positionId);
        if (!enemy || !enemy->canRespawn()) break;
        spares.push_back(std::move(enemy));
    }
}

// The enemies' fire factor from the plane's power against the level's, and the base of the hp percent.
void MainLayer::measureThePlane() {
    enemyFireFactor_ = 1 + std::clamp((levelPower_ - plane_->getPower()) / 3000, -0.5, 2.0);
    maxHp_ = plane_->hp;
}

void MainLayer::scheduleFirstBattleTip() {
    stopTipTimers();
    std::weak_ptr<MainLayer> weak = std::static_pointer_cast<MainLayer>(shared_from_this());
    tipNode_->scheduleOnce(
        [weak](float) {
            if (auto self = weak.lock()) self->firstBattleTip();
        },
        FIRST_TIP_DELAY, "firstTip");
}

// The commands and the per-frame driver run only while the layer is on the scene (onExit stops both).
void MainLayer::onEnter() {
    engine::Layer::onEnter();
    if (listener_) return;
    std::weak_ptr<MainLayer> weak = std::static_pointer_cast<MainLayer>(shared_from_this());
    listener_ = engine::EventListenerCustom::create(CHANNEL, [weak](engine::EventCustom& e) {
        if (auto self = weak.lock()) self->command(e.type);
    });
    engine::eventDispatcher().addEventListenerWithFixedPriority(listener_, 1);
    driverId_ = engine::Director::instance().getScheduler().schedule([weak](float) {
        if (auto self = weak.lock()) self->driver();
    });
}

void MainLayer::onExit() {
    if (listener_) engine::eventDispatcher().removeEventListener(listener_);
    listener_.reset();
    if (driverId_) engine::Director::instance().getScheduler().unschedule(*driverId_);
    driverId_.reset();
    // Bombs and shields used in the battle are kept.
    flushJson();
    engine::Layer::onExit();
}

bool MainLayer::enemyWeaponsOn() const {
    return now() > weaponsHeldThrough_;
}

bool MainLayer::bombActive() const {
    return now() <= bombThrough_;
}

void MainLayer::driver() {
    if (paused_ || plane_->state == P_STATE_INACTIVE) return;
    prepareNextKind();
    spawnStep();
    battleStep();
    sweepInactive();
}

void MainLayer::spawnStep() {
    if (levelOver_ || waveIndex_ > waves_.waveCount()) return;
    Wave& wave = waves_.wave(waveIndex_);
    const bool factored = wave.hpFactor.has_value();
    const double hpFactor = factored ? *wave.hpFactor : 1;
    const double bulletFactor = factored ? wave.bulletAttackFactor.value_or(1) * enemyFireFactor_ : 1;
    std::vector<WaveEntry>& entries = wave.entries;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const WaveEntry& e = entries[i];
        bool spawned = false;
        if (e.time == waveFrame_) {
            if (e.enemyID > BOSS_ID_BASE) {
                startBoss(e, wave);
            } else if (auto enemy = spawnEnemy(e.enemyID, e.positionID, hpFactor, bulletFactor)) {
                ++spawnCounter_;
                enemy->setTag(spawnCounter_);
                enemies_->addChild(enemy, spawnCounter_);
                spawned = true;
            } else {
                spawned = true; // an entry without a record can never spawn; it must not hold the wave
            }
        }
        if (!spawned) entries[kept++] = entries[i];
    }
    entries.resize(kept);
    ++waveFrame_;
    if (enemies_->getChildrenCount() == 0 && entries.empty()) {
        if (waveIndex_ < waves_.waveCount()) {
            ++waveIndex_;
            waveFrame_ = 0;
        } else {
            startLevelEnd();
        }
    }
}

std::shared_ptr<Enemy> MainLayer::spawnEnemy(int enemyId, int positionId, double hpFactor,
                                             double bulletFactor) {
    auto known = enemyRecords_.find(enemyId);
    if (known == enemyRecords_.end()) {
        std::optional<EnemyRecord> record = dataEnemy::getEnemy(enemyId);
        if (!record) return Enemy::newEnemy(enemyId, positionId, hpFactor, bulletFactor); // says why
        known = enemyRecords_.emplace(enemyId, std::move(*record)).first;
    }
    const EnemyRecord& record = known->second;
    if (auto spares = spareEnemies_.find(enemyId); spares != spareEnemies_.end()) {
        std::vector<std::shared_ptr<Enemy>>& list = spares->second;
        // One that nothing else holds any more: the frame's fighters let go of it a frame after it went.
        for (std::size_t i = list.size(); i-- > 0;) {
            if (list[i].use_count() != 1) continue;
            std::shared_ptr<Enemy> enemy = std::move(list[i]);
            list.erase(list.begin() + std::ptrdiff_t(i));
            enemy->respawn(record, positionId, hpFactor, bulletFactor);
            return enemy;
        }
    }
    return Enemy::newEnemy(record, positionId, hpFactor, bulletFactor);
}

void MainLayer::startBoss(const WaveEntry& entry, const Wave& wave) {
    bossPending_ = true;
    auto warning = WarningLayer::create();
    warning->setPositionY(display::height / 2 - 480);
    addChild(warning, Z_WARNING);
    AudioUtil::playBGMusic(GAME_SOUND.GAME_BOSS_BG, true);
    std::weak_ptr<MainLayer> weak = std::static_pointer_cast<MainLayer>(shared_from_this());
    const std::optional<double> hpFactor = wave.hpFactor, bulletFactor = wave.bulletAttackFactor;
    runAction(engine::Sequence(
        {engine::DelayTime(BOSS_DELAY), engine::CallFunc([weak, entry, hpFactor, bulletFactor] {
             if (auto self = weak.lock()) self->doInitBoss(entry, hpFactor, bulletFactor);
         })}));
}

void MainLayer::doInitBoss(WaveEntry entry, std::optional<double> hpFactor,
                           std::optional<double> bulletFactor) {
    bossPending_ = false;
    auto boss = Enemy::newBoss(entry.enemyID, entry.positionID, plane_, hpFactor.value_or(1),
                               bulletFactor.value_or(1) * enemyFireFactor_);
    // Its own entry leaves the wave, whatever else the wave still holds.
    if (waveIndex_ <= waves_.waveCount()) {
        auto& entries = waves_.wave(waveIndex_).entries;
        auto it = std::find_if(entries.begin(), entries.end(), [&](const WaveEntry& e) {
            return e.enemyID == entry.enemyID && e.positionID == entry.positionID && e.time == entry.time;
        });
        if (it != entries.end()) entries.erase(it);
    }
    if (!boss) return;
    ++spawnCounter_;
    boss->setTag(spawnCounter_);
    enemies_->addChild(boss, spawnCounter_);
    std::weak_ptr<MainLayer> weak = std::static_pointer_cast<MainLayer>(shared_from_this());
    tipNode_->scheduleOnce(
        [weak](float) {
            if (auto self = weak.lock()) self->bossTips();
        },
        BOSS_TIP_DELAY, "bossTips");
}

battle::PlaneView MainLayer::planeView() const {
    battle::PlaneView v;
    v.box = plane_->getBox();
    v.state = plane_->state;
    v.shield = plane_->protect->isVisible();
    v.hp = plane_->hp;
    v.damageFactor = plane_->damageFactor();
    v.bbAttack = plane_->bbAttack;
    return v;
}

void MainLayer::battleStep() {
    if (plane_->hp <= 0) return;
    battle::PlaneView plane = planeView();
    const engine::Vec2 planeAt = plane_->getPosition();
    const engine::Size visible{display::width, display::height};
    const bool weaponsOn = enemyWeaponsOn();
    const bool bombing = bombActive();

    // Enemies, as they stand before they move: views, the target, beams and fire.
    fighters_.clear();
    views_.clear();
    enemyBeams_.clear();
    beamSpans_.clear();
    target_.reset();
    int target = -1;
    float nearest = FULL_LENGTH;
    for (const engine::NodePtr& node : enemies_->getChildren()) {
        auto e = asEnemy(node);
        if (!e) continue;
        const int k = int(fighters_.size());
        fighters_.push_back(e);
        battle::EnemyView v;
        v.box = e->getBox();
        v.active = e->state == E_STATE_ACTIVE;
        v.visible = e->isVisible();
        v.able = !e->unable;
        v.hp = e->hp;
        v.attack = e->attack;
        v.tag = e->getTag();
        v.bulletsVanish = e->isDisappear == 0;
        views_.push_back(v);
        const float d = (e->getPosition() - planeAt).length();
        if (d < nearest) {
            nearest = d;
            target = k;
        }
        const std::size_t first = enemyBeams_.size();
        if (v.active && v.visible && v.able) {
            for (const auto& beam : e->laser) {
                // While enemy fire is held a beam is cut every frame instead of running.
                weaponsOn ? beam->update() : beam->byHit();
                enemyBeams_.push_back({beam->getBox(), weaponsOn && beam->isFiring(), beam->attack});
            }
        }
        beamSpans_.push_back({first, enemyBeams_.size() - first});
        if (v.visible && v.able && weaponsOn) {
            const std::size_t before = enemyBullets_->size();
            e->fire(planeAt.x, planeAt.y, *enemyBullets_);
            for (std::size_t b = before; b < enemyBullets_->size(); ++b)
                enemyBullets_->at(b).tag = v.tag;
        }
    }
    if (target >= 0) target_ = fighters_[std::size_t(target)];
    // The bomb, beams on the plane and ramming; then what they did, then the moves.
    for (std::size_t k = 0; k < views_.size(); ++k) {
        const auto [first, count] = beamSpans_[k];
        rules_.enemy(plane, views_, int(k), std::span(enemyBeams_).subspan(first, count), bombing,
                     enemyBullets_->records(), events_);
    }
    applyEvents();
    currentBoxes_.clear();
    for (std::size_t k = 0; k < fighters_.size(); ++k) {
        Enemy& e = *fighters_[k];
        e.run();
        currentBoxes_.push_back(e.getBox());
        views_[k].active = e.state == E_STATE_ACTIVE;
        views_[k].able = !e.unable;
        views_[k].visible = e.isVisible();
        views_[k].hp = e.hp;
    }

    // The plane holds its fire while a boss is on its way.
    if (!bossPending_) {
        const auto t = target_.lock();
        plane_->fire(t ? std::optional<engine::Vec2>(t->getPosition()) : std::nullopt, *playerBullets_);
    }
    plane_->run();

    // Enemy bullets against the plane.
    for (std::size_t i = 0; i < enemyBullets_->size(); ++i) {
        Bullet& b = enemyBullets_->at(i);
        if (b.state == B_STATE_ACTIVE && b.isSeek == 1 && plane.state == P_STATE_ACTIVE) b.setTarget(planeAt);
        const auto at = b.run(visible);
        rules_.enemyBullet(plane, b, at, bombing, events_);
    }
    applyEvents();

    // Player bullets against the enemies, by the boxes taken before the enemies moved.
    const auto t = target_.lock();
    for (std::size_t i = 0; i < playerBullets_->size(); ++i) {
        Bullet& b = playerBullets_->at(i);
        // Active, whether or not it can be hit now (a boss in its entry is still aimed at).
        const bool targetActive =
            target >= 0 && views_[std::size_t(target)].active && !views_[std::size_t(target)].destroyed;
        if (b.state == B_STATE_ACTIVE && b.isSeek == 1 && t && targetActive) b.setTarget(t->getPosition());
        const auto at = b.run(visible);
        rules_.playerBullet(plane, views_, enemyBullets_->records(), b, at, events_);
    }
    applyEvents();

    // Pickups.
    plane.state = plane_->state;
    for (std::size_t i = 0; i < rewards_->size(); ++i) {
        Reward& r = rewards_->at(i);
        if (r.state == R_STATE_INACTIVE) continue;
        r.setTarget(plane_->state == P_STATE_BURN ? std::nullopt : std::optional<engine::Vec2>(planeAt));
        r.run(visible);
        rules_.pickup(plane, r, int(i), events_);
    }
    applyEvents();

    // The plane's beams stop at the nearest enemy in their way.
    for (const LaserPtr& beam :
         {plane_->laser.body, plane_->laser.wingmanLeft, plane_->laser.wingmanRight, plane_->laser.weapons}) {
        if (!beam) continue;
        int hit = -1;
        const float length = rules_.playerBeam(plane, beam->getBox(), beam->attack, views_, currentBoxes_,
                                               FULL_LENGTH, enemyBullets_->records(), hit, events_);
        if (hit >= 0 && isSharp(beam->skill)) beam->targetTag1 = views_[std::size_t(hit)].tag;
        beam->setLength(length);
        beam->update();
    }
    applyEvents();
}

void MainLayer::applyEvents() {
    for (const battle::Event& ev : events_) {
        switch (ev.kind) {
        case battle::EventKind::EnemyHit: {
            Enemy& e = *fighters_[std::size_t(ev.enemy)];
            const int before = e.state;
            e.byHit(ev.damage);
            if (before == E_STATE_ACTIVE && e.state == E_STATE_INACTIVE) onEnemyDestroyed(e);
            break;
        }
        case battle::EventKind::PlaneHit:
            hitPlane(ev.damage);
            break;
        case battle::EventKind::BeamTouched:
            fighters_[std::size_t(ev.enemy)]->laser[std::size_t(ev.beam)]->byHit();
            break;
        case battle::EventKind::Collected: {
            collect(rewards_->at(std::size_t(ev.pickup)));
            rewards_->at(std::size_t(ev.pickup)).hit();
            break;
        }
        case battle::EventKind::EnemyDestroyed:
            break; // the hit before it was applied: the enemy's own rules destroyed it
        }
    }
    events_.clear();
}

void MainLayer::hitPlane(double damage) {
    const double before = plane_->hp;
    plane_->byHit(damage);
    if (before > 0 && plane_->hp <= 0) onPlayerDown();
}

void MainLayer::sweepInactive() {
    // Walked by index, without a copy of the list: a removed enemy's place is taken by the next one.
    const auto& list = enemies_->getChildren();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::shared_ptr<Enemy> enemy = asEnemy(list[i]);
        if (!enemy) continue;
        Enemy& e = *enemy;
        if (e.state != E_STATE_INACTIVE || !e.isRemove) continue;
        if (!e.isBoss) {
            enemies_->removeChild(enemy.get());
            --i;
            if (e.canRespawn()) {
                auto& spares = spareEnemies_[e.id];
                if (spares.size() < SPARE_ENEMIES_OF_A_KIND) spares.push_back(enemy);
            }
            continue;
        }
        const std::shared_ptr<Enemy>& boss = enemy;
        const bool known = std::any_of(bossesLeaving_.begin(), bossesLeaving_.end(),
                                       [&](const std::weak_ptr<Enemy>& b) { return b.lock() == boss; });
        if (known) continue;
        bossesLeaving_.push_back(boss);
        std::weak_ptr<Enemy> weakBoss = boss;
        runAction(
            engine::Sequence({engine::DelayTime(BOSS_LEAVE_FRAMES / 60.0f), engine::CallFunc([weakBoss] {
                                  if (auto b = weakBoss.lock()) b->removeFromParent();
                              })}));
    }
    playerBullets_->sweep();
    enemyBullets_->sweep();
    rewards_->sweep();
}

void MainLayer::dropAround(engine::Vec2 at, int kind) {
    const float angle = float(battleRandom().range(0, 360)) * float(M_PI) / 180;
    const float distance = float(battleRandom().range(0, int(DROP_SPREAD)));
    createReward(*rewards_, at.x + distance * std::sin(angle), at.y + distance * std::cos(angle), kind);
}

void MainLayer::onEnemyDestroyed(Enemy& enemy) {
    const engine::Vec2 at = enemy.getPosition();
    const int tag = enemy.getTag();
    if (enemy.isBoss && enemy.isRemove) bossStarBurst(at, enemy.id);
    for (int k = 1; k <= 7; ++k)
        for (const DropPair& pair : plan_.kind(k))
            if (pair.spawn == tag - 1)
                for (int n = 0; n < pair.amount; ++n)
                    dropAround(at, k);
    for (const DropEntry& drop : enemy.leave)
        if (battleRandom().real() < drop.rewardProbability) dropAround(at, drop.rewardID);
    if (enemy.isDisappear == 0)
        for (std::size_t i = 0; i < enemyBullets_->size(); ++i)
            if (enemyBullets_->at(i).tag == tag) enemyBullets_->at(i).invisible();
    // A first form that changed into its second goes on fighting.
    if (!enemy.isRemove) enemy.state = E_STATE_ACTIVE;
    AudioUtil::playEffect(GAME_SOUND.BOOM_EFFECT);
}

void MainLayer::bossStarBurst(engine::Vec2 at, int bossId) {
    const float toScale[] = {0.8f, 1.3f, 2.0f};
    for (int kind = R_STAR1; kind <= R_STAR3; ++kind) {
        const int n = dataBoss::dataRewardData(bossId, kind);
        float delay = 0;
        for (int i = 1; i <= n; ++i) {
            if (delay <= 3) delay += 0.2f;
            const int r1 = battleRandom().range(0, 40), r2 = battleRandom().range(0, 40);
            Reward& r = createReward(*rewards_, at.x + 20 - float(r1), at.y + 20 - float(r2), kind);
            r.isRun = false;
            r.scale = 0;
            r.z = 100 - i; // the first stars of a kind in front
            const float wait = delay + float(battleRandom().range(1, 10)) / 100;
            const int r3 = battleRandom().range(0, 400);
            r.burst(wait, {200 - float(r3), 0}, 100, toScale[kind - 1]);
        }
    }
}

void MainLayer::onPlayerDown() {
    for (std::size_t i = 0; i < playerBullets_->size(); ++i)
        playerBullets_->at(i).invisible();
    const engine::Vec2 at = plane_->getPosition();
    dropAround(at, R_PROTECT);
    for (int i = 0; i < 4; ++i)
        dropAround(at, R_WEAPON_UP1);
    const engine::Size visible{display::width, display::height};
    for (std::size_t i = 0; i < rewards_->size(); ++i) {
        Reward& r = rewards_->at(i);
        if (r.state == R_STATE_INACTIVE) continue;
        r.setTarget(std::nullopt);
        r.run(visible);
    }
    sendHud(battle::report::PLANE_DOWN);
    // The loss banner, should the revive be refused: decoded while the offer is open.
    preloadEndBanner();
    stopTipTimers();
    tipFlow_ = false;
    MyApp::gIsGuiding = false;
}

void MainLayer::collect(const Reward& reward) {
    switch (reward.type) {
    case R_STAR1:
    case R_STAR2:
    case R_STAR3: {
        starPoints_ += reward.type == R_STAR1 ? 1 : reward.type == R_STAR2 ? 5 : 20;
        engine::EventCustom e(MainLayerUI::CHANNEL, battle::report::STARS, starPoints_);
        engine::eventDispatcher().dispatchCustomEvent(e);
        AudioUtil::playEffect(GAME_SOUND.GET_DIAMOND_EFFECT);
        return;
    }
    case R_WEAPON_UP1:
    case R_WEAPON_UP2: {
        const int up = reward.type == R_WEAPON_UP1 ? 1 : 2;
        if (plane_->getLevel() + up > 4) {
            showEffect(1);
            AudioUtil::playEffect(GAME_SOUND.POWERFULL_EFFECT);
            if (tip(BAOZOU_TIP) == 1) powerfulTip();
        } else {
            showEffect(2);
            AudioUtil::playEffect(GAME_SOUND.LEVEL_UP_EFFECT);
        }
        plane_->getReward(reward.type);
        return;
    }
    case R_HP_UP:
        showEffect(3);
        AudioUtil::playEffect(GAME_SOUND.REWARD_EFFECT);
        plane_->getReward(reward.type);
        return;
    case R_PROTECT:
        showEffect(4);
        AudioUtil::playEffect(GAME_SOUND.REWARD_EFFECT);
        plane_->getReward(reward.type);
        return;
    default:
        return;
    }
}

void MainLayer::showEffect(int n) {
    static const char* const LABELS[] = {"#baozou.png", "#zhuangbeishengji.png", "#shengminghuifu.png",
                                         "#hudun.png"};
    if (n >= 1 && n <= 4) floatingLabel(LABELS[n - 1]);
}

void MainLayer::floatingLabel(const std::string& frame) {
    auto label = display::newSprite(frame, plane_->getPositionX(), plane_->getPositionY());
    if (!label) return;
    addChild(label, Z_LABEL);
    label->runAction(
        engine::Sequence({engine::MoveBy(0.5f, {0, 50}), engine::FadeOut(0.2f), engine::RemoveSelf()}));
}

void MainLayer::stopTipTimers() {
    tipNode_->stopAllActions();
    tipNode_->unscheduleAll();
}

void MainLayer::setPaused(bool on, bool enemiesToo) {
    paused_ = on;
    if (!enemiesToo) return;
    for (const engine::NodePtr& e : enemies_->getChildren()) {
        // The enemy with what it carries: a boss's armature and turrets follow it.
        std::vector<engine::Node*> stack{e.get()};
        while (!stack.empty()) {
            engine::Node* n = stack.back();
            stack.pop_back();
            on ? n->pause() : n->resume();
            for (const engine::NodePtr& c : n->getChildren())
                stack.push_back(c.get());
        }
    }
    on ? tipNode_->pause() : tipNode_->resume();
}

void MainLayer::command(const std::string& type) {
    namespace cmd = battle::command;
    if (type == cmd::PAUSE) {
        setPaused(true, true);
    } else if (type == cmd::CONTINUE) {
        setPaused(false, true);
    } else if (type == cmd::REVIVE) {
        plane_->cbtLife();
        following_ = false;
    } else if (type == cmd::BOMB) {
        bomb();
    } else if (type == cmd::SHIELD) {
        shield();
    } else if (type == cmd::HOLD_ENEMY_FIRE) {
        suspendEnemyFire();
        for (std::size_t i = 0; i < enemyBullets_->size(); ++i)
            enemyBullets_->at(i).invisible();
        AudioUtil::playEffect(GAME_SOUND.SHEILD_LOSE_EFFECT);
    } else if (type == cmd::LOSE) {
        loseSequence();
    }
}

void MainLayer::suspendEnemyFire() {
    weaponsHeldThrough_ = std::max(weaponsHeldThrough_, now() + HOLD_FRAMES);
}

void MainLayer::bomb() {
    AudioUtil::playEffect(GAME_SOUND.LIGHTBOOM_EFFECT);
    floatingLabel("#xingkonghedan.png");
    if (auto flash = display::newSprite(std::string("#bb2_1.png"), display::cx, display::cy)) {
        flash->setScale(6);
        addChild(flash, Z_LABEL);
        if (auto anim = engine::AnimationCache::instance().getAnimation("bb2"))
            flash->runAction(engine::Sequence({engine::Animate(anim), engine::RemoveSelf()}));
        else
            flash->runAction(engine::Sequence({engine::DelayTime(1), engine::RemoveSelf()}));
    }
    bombThrough_ = std::max(bombThrough_, now() + HOLD_FRAMES);
    suspendEnemyFire();
    if (tip(BOMB_TIP) == 1) storeTip(BOMB_TIP, 0);
    if (tipFlow_) {
        if (auto* scene = sceneOf(*this)) scene->removeChildByTag(TAG_BUTTON_GUIDE);
        tipFlow_ = false;
        paused_ = false;
    }
}

void MainLayer::shield() {
    AudioUtil::playEffect(GAME_SOUND.REWARD_EFFECT);
    floatingLabel("#chaojihudu.png");
    plane_->getReward(R_PROTECT);
    plane_->setProtectTime(-Player::SHIELD_FRAMES);
    if (tip(PROTECT_TIP) == 1) {
        storeTip(PROTECT_TIP, 0);
        return;
    }
    if (!tipFlow_) return;
    tipFlow_ = false;
    paused_ = false;
    if (auto* scene = sceneOf(*this)) scene->removeChildByTag(TAG_BUTTON_GUIDE);
    if (tip(BOMB_TIP) == 1) planBombTip();
}

void MainLayer::planBombTip() {
    std::weak_ptr<MainLayer> weak = std::static_pointer_cast<MainLayer>(shared_from_this());
    runAction(engine::Sequence({engine::DelayTime(BOMB_TIP_DELAY), engine::CallFunc([weak] {
                                    auto self = weak.lock();
                                    if (!self || tip(BOMB_TIP) != 1 || dataUser::getBoomNum() < 1) return;
                                    self->tipFlow_ = true;
                                    self->paused_ = true;
                                    storeTip(BOMB_TIP, 0);
                                    self->showBossTip(false);
                                })}));
}

void MainLayer::showBossTip(bool shieldTip) {
    auto* scene = sceneOf(*this);
    if (!scene) return;
    auto box = TextGuideLayer::create();
    scene->addChild(box, Z_TEXT_GUIDE, shieldTip ? TAG_SHIELD_TIP : TAG_BOMB_TIP);
    std::weak_ptr<TextGuideLayer> weakBox = box;
    std::weak_ptr<MainLayer> weak = std::static_pointer_cast<MainLayer>(shared_from_this());
    box->showTextGuideLayer(
        shieldTip ? GAME_GUIDE_TEXT.TEXT_12 : GAME_GUIDE_TEXT.TEXT_13,
        {display::cx, display::height / 2 - 100},
        {display::width * TEXT_BOX_WIDTH, shieldTip ? 300.0f : 350.0f}, [weakBox, weak, shieldTip] {
            if (auto b = weakBox.lock()) b->removeFromParent();
            auto self = weak.lock();
            if (!self || !self->getParent()) return;
            if (auto* hud = dynamic_cast<MainLayerUI*>(self->getParent()->getChildByTag(MainLayerUI::TAG))) {
                shieldTip ? hud->showProtectGuide() : hud->showBombGuide();
            }
            storeTip(shieldTip ? PROTECT_TIP : BOMB_TIP, 0);
        });
}

void MainLayer::bossTips() {
    const bool shieldTip = tip(PROTECT_TIP) == 1;
    if (!shieldTip && tip(BOMB_TIP) != 1) return;
    tipFlow_ = true;
    if (paused_) {
        std::weak_ptr<MainLayer> weak = std::static_pointer_cast<MainLayer>(shared_from_this());
        tipNode_->scheduleOnce(
            [weak](float) {
                if (auto self = weak.lock()) self->bossTips();
            },
            BOSS_TIP_DELAY, "bossTips");
        return;
    }
    paused_ = true;
    showBossTip(shieldTip);
}

void MainLayer::firstBattleTip() {
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(GAME_IMAGE.GUIDE_FILE);
    if (tip(FIGHTING_GUIDE) != 1) return;
    auto* scene = sceneOf(*this);
    if (!scene) return;
    paused_ = true;
    auto box = TextGuideLayer::create();
    scene->addChild(box, Z_TEXT_GUIDE);
    std::weak_ptr<TextGuideLayer> weakBox = box;
    std::weak_ptr<MainLayer> weak = std::static_pointer_cast<MainLayer>(shared_from_this());
    box->showTextGuideLayerWithPlayer(GAME_GUIDE_TEXT.TEXT_3, {display::cx, display::height / 2 - 100},
                                      {display::width * TEXT_BOX_WIDTH, 300}, [weakBox, weak] {
                                          if (auto b = weakBox.lock()) b->removeFromParent();
                                          storeTip(FIGHTING_GUIDE, 0);
                                          if (auto self = weak.lock()) self->paused_ = false;
                                      });
}

void MainLayer::powerfulTip() {
    storeTip(BAOZOU_TIP, 0);
    stopTipTimers();
    std::weak_ptr<MainLayer> weak = std::static_pointer_cast<MainLayer>(shared_from_this());
    tipNode_->scheduleOnce(
        [weak](float) {
            if (auto self = weak.lock()) self->playTextGuide();
        },
        POWERFUL_TIP_DELAY, "powerfulTip");
}

void MainLayer::playTextGuide() {
    auto* scene = sceneOf(*this);
    if (!scene) return;
    paused_ = true;
    auto box = TextGuideLayer::create();
    scene->addChild(box, Z_POWERFUL_TIP, TAG_POWERFUL_TIP);
    std::weak_ptr<MainLayer> weak = std::static_pointer_cast<MainLayer>(shared_from_this());
    box->showTextGuideLayer(GAME_GUIDE_TEXT.TEXT_11, {display::cx, display::height / 2 - 100},
                            {display::width * TEXT_BOX_WIDTH, 300}, [weak] {
                                if (auto self = weak.lock()) self->removeTextGuide();
                            });
}

void MainLayer::removeTextGuide() {
    if (auto* scene = sceneOf(*this)) scene->removeChildByTag(TAG_POWERFUL_TIP);
    paused_ = false;
    weaponsHeldThrough_ = 0;
}

void MainLayer::startLevelEnd() {
    if (levelOver_) return;
    levelOver_ = true;
    levelEndCount_ = 0;
    // The cleared field's pictures make room for the win banner's atlas, decoded in the frames before the
    // win, once their pages have gone back (a moment later: the hand-back holds the heap's lock a
    // millisecond or two, which would hold this busy frame's allocations).
    spareEnemies_.clear();
    LoadingLayer::releaseFieldArt(levelId_);
    scheduleOnce(
        [](float) {
            engine::freePages::handBack();
            preloadEndBanner();
        },
        HAND_BACK_DELAY, "fieldPagesBack");
    const std::uint64_t clearedAt = now();
    std::weak_ptr<MainLayer> weak = std::static_pointer_cast<MainLayer>(shared_from_this());
    // Counts while paused too; it waits while the plane is down, so a revive still ends in a win. An
    // update scheduled from the driver runs in that same frame, which is not one of the frames after.
    scheduleUpdate(
        [weak, clearedAt](float) {
            auto self = weak.lock();
            if (!self || now() == clearedAt || self->plane_->hp <= 0) return;
            if (++self->levelEndCount_ != LEVEL_END_FRAMES) return;
            self->winSequence();
            sendHud(battle::report::GAME_END);
            for (int t : {Player::GUN_POINT_TAG_LEFT, Player::GUN_POINT_TAG_RIGHT})
                if (auto* g = self->plane_->getChildByTag(t)) g->setVisible(false);
        },
        "levelEnd");
}

void MainLayer::preloadEndBanner() {
    engine::TextureCache::instance().preload({GAME_IMAGE.GAME_OVER_IMAGE});
}

void MainLayer::winSequence() {
    won_ = true;
    plane_->state = P_STATE_BURN;
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(GAME_IMAGE.GAME_OVER_FILE);
    releaseWonBattleArt();
    LoadingLayer::preloadAnimation(); // the home scene's loading screen
    const float cy = display::height / 2;
    auto banner = engine::Node::create();
    addChild(banner, Z_BANNER);
    auto text1 = display::newSprite(std::string("#game_over_win_text1.png"), -200, cy + 40);
    auto text2 = display::newSprite(std::string("#game_over_win_text2.png"), display::width + 200, cy + 40);
    if (text1) {
        banner->addChild(text1, 2);
        text1->runAction(engine::MoveTo(0.3f, {display::cx - text1->getContentSize().width / 2, cy + 40}));
    }
    if (text2) {
        banner->addChild(text2, 2);
        text2->runAction(engine::MoveTo(0.3f, {display::cx + text2->getContentSize().width / 2, cy + 40}));
    }
    std::weak_ptr<engine::Node> weakBanner = banner;
    banner->runAction(engine::Sequence(
        {engine::DelayTime(0.3f), engine::CallFunc([weakBanner, cy] {
             auto b = weakBanner.lock();
             if (!b) return;
             if (auto bg = display::newSprite(std::string("#game_over_win_bg.png"), display::cx, cy))
                 b->addChild(bg, 1);
             if (auto light = display::newSprite(std::string("#game_over_win_light.png"), display::cx, cy)) {
                 b->addChild(light, 0);
                 light->runAction(engine::RepeatForever(engine::RotateBy(1.5f, 360)));
             }
             for (int side : {-1, 1}) {
                 if (auto wing = display::newSprite(std::string("#game_over_win_wing.png"),
                                                    display::cx + side * 150.0f, cy)) {
                     wing->setFlippedX(side > 0);
                     b->addChild(wing, 0);
                     wing->runAction(engine::RotateTo(0.3f, side * 20.0f));
                 }
             }
         })}));
    banner->runAction(engine::Sequence({engine::DelayTime(3.5f), engine::RemoveSelf()}));

    std::weak_ptr<MainLayer> weak = std::static_pointer_cast<MainLayer>(shared_from_this());
    plane_->runAction(engine::Sequence(
        {engine::DelayTime(4.0f), engine::CallFunc([] { AudioUtil::playEffect(GAME_SOUND.FLYAWAY_EFFECT); }),
         engine::MoveTo(1.0f, {plane_->getPositionX(), display::height + 200}), engine::CallFunc([weak] {
             auto self = weak.lock();
             if (!self) return;
             BattleResult result;
             result.hp = self->plane_->hp / self->maxHp_ * 100;
             result.num = self->starPoints_;
             result.id = self->levelId_;
             MyApp::enterIndexScene(result);
         })}));
}

void MainLayer::releaseWonBattleArt() {
    // Nothing takes what is still decoded ahead for the battle (the beams' other levels, a boss's beams
    // never fired): the plane neither levels nor is hit again. The loading screen's, from a pause, stay.
    engine::TextureCache::instance().dropPreloadsExcept(LoadingLayer::animationPictures());
    // The bomb's atlas from the next frame on (this one builds the banner), once no flash holds it; then,
    // a moment later while the win only plays, the heap's freed pages.
    std::weak_ptr<engine::Texture> art =
        engine::TextureCache::instance().getTextureForKey(GAME_IMAGE.BB_ANIM_IMAGE);
    const std::uint64_t wonAt = now();
    schedule(
        [this, art, wonAt, first = true](float) mutable {
            if (now() == wonAt) return;
            // After the first try only the cache may hold it: a flash held it then.
            if (!first && art.use_count() > 1) return;
            first = false;
            if (!LoadingLayer::releaseBombArt()) return;
            scheduleOnce([](float) { engine::freePages::handBack(); }, HAND_BACK_DELAY, "wonPagesBack");
            unschedule("releaseBombArt"); // last: this closure goes with it
        },
        0, "releaseBombArt");
}

void MainLayer::loseSequence() {
    LoadingLayer::preloadAnimation();
    engine::SpriteFrameCache::instance().addSpriteFramesWithFile(GAME_IMAGE.GAME_OVER_FILE);
    const float cy = display::height / 2;
    auto banner = engine::Node::create();
    addChild(banner, Z_BANNER);
    if (auto bg = display::newSprite(std::string("#game_over_lose_bg.png"), display::cx, cy + 100))
        banner->addChild(bg, 0);
    for (int side : {-1, 1}) {
        if (auto wing = display::newSprite(std::string("#game_over_lose_wing.png"),
                                           display::cx + side * 150.0f, cy + 100)) {
            wing->setFlippedX(side > 0);
            wing->setRotation(-side * 30.0f);
            banner->addChild(wing, 0);
            wing->runAction(engine::RotateTo(1, 0));
        }
    }
    if (auto text = display::newSprite(std::string("#game_over_lose_text.png"), display::cx, cy + 100)) {
        banner->addChild(text, 1);
        text->runAction(engine::MoveTo(1, {display::cx, cy - 50}));
    }
    banner->runAction(engine::Sequence({engine::DelayTime(0.7f), engine::Blink(0.5f, 2), engine::CallFunc([] {
                                            BattleResult lost;
                                            MyApp::enterIndexScene(lost);
                                        })}));
}

void MainLayer::touchBegan(engine::Vec2 at) {
    if (paused_ || plane_->state == P_STATE_INACTIVE || plane_->state == P_STATE_BURN) return;
    if (following_) return;
    following_ = true;
    pointTaken_ = true;
    lastPoint_ = at;
}

void MainLayer::touchMoved(engine::Vec2 at) {
    if (paused_ || plane_->state == P_STATE_INACTIVE || plane_->state == P_STATE_BURN || !following_) return;
    const engine::Vec2 moved = at - lastPoint_;
    engine::Vec2 p = plane_->getPosition() + moved;
    p.x = std::clamp(p.x, plane_->w / 4, display::width - plane_->w / 4);
    p.y = std::clamp(p.y, plane_->h / 4, display::height - plane_->h / 4);
    plane_->setPosition(p);
    lastPoint_ = at;
}

void MainLayer::touchEnded(engine::Vec2) {
    if (!pointTaken_) {
        engine::logWarning("ERROR:touchpos not Exit");
        return;
    }
    // A finger that lifts is no longer followed, wherever it lifts.
    following_ = false;
}

std::uint64_t MainLayer::stateHash() const {
    std::uint64_t h = 1469598103934665603ull;
    hashMix(h, std::uint64_t(waveIndex_));
    hashMix(h, std::uint64_t(waveFrame_));
    hashMix(h, std::uint64_t(starPoints_));
    hashFloat(h, plane_->getPositionX());
    hashFloat(h, plane_->getPositionY());
    hashFloat(h, plane_->hp);
    hashMix(h, std::uint64_t(plane_->state));
    hashMix(h, std::uint64_t(plane_->getLevel()));
    for (const engine::NodePtr& n : enemies_->getChildren()) {
        const auto enemy = asEnemy(n);
        if (!enemy) continue;
        const Enemy& e = *enemy;
        hashMix(h, std::uint64_t(e.id));
        hashFloat(h, e.getPositionX());
        hashFloat(h, e.getPositionY());
        hashFloat(h, e.hp);
        hashMix(h, std::uint64_t(e.state));
    }
    for (const BulletLayerPtr& pool : {playerBullets_, enemyBullets_}) {
        hashMix(h, pool->size());
        for (std::size_t i = 0; i < pool->size(); ++i) {
            const Bullet& b = pool->at(i);
            hashFloat(h, b.position.x);
            hashFloat(h, b.position.y);
            hashMix(h, std::uint64_t(b.state));
        }
    }
    hashMix(h, rewards_->size());
    for (std::size_t i = 0; i < rewards_->size(); ++i) {
        hashFloat(h, rewards_->at(i).position.x);
        hashFloat(h, rewards_->at(i).position.y);
    }
    return h;
}
