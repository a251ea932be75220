/*
 * Builds the player's plane from its items and runs it through battle: firing, beams, hits,
 * rewards, burning and revival. createPlayer prices the weapon sets, builds the look and only then
 * makes the beams, which hang in nodes the look created. After that run and fire step the counters
 * and guns, while byHit, getReward and cbtLife change state, level and hit points. In Player a
 * change of level or mode is followed by newLaser, since beams do not follow by themselves. A
 * smaller preview plane repeats the guns and beams with a single set of levels.
 */
#include "app/sprites/Player.h"
#include "app/battle/BattleNames.h"
#include "app/sprites/SceneOf.h"

#include "app/sprites/Bullet.h"
#include "app/sprites/Fire.h"
#include "app/sprites/Reward.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Actions.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/Events.h"
#include "engine/Services.h"
#include "engine/SpriteFrameCache.h"
#include <algorithm>
#include <string>

namespace {

constexpr double LEVEL_MULTIPLIER[5] = {1, 1.15, 1.3, 1.5, 3};
constexpr int BURN_ACTION_TAG = 31;
constexpr int SHIELD_GROW_TAG = 32;
constexpr int REVIVE_MOVE_TAG = 33;
constexpr float HALF = 0.5f;

// For these ids parameter1 is the share of a hit that is cut: 0.2 turns 50 damage into 40.
bool isAvoid(const std::optional<SkillInfo>& s) {
    return s && s->id >= 19 && s->id <= 21;
}
bool isCourage(const std::optional<SkillInfo>& s) {
    return s && s->id >= 22 && s->id <= 27;
}

// A named frame animation, made once from its frame list and kept in the animation cache.
engine::AnimationPtr cachedAnimation(const std::string& name, const std::string& plist,
                                     const std::string& prefix, int count, float seconds) {
    auto& cache = engine::AnimationCache::instance();
    // The name alone is the key: a later call with the same name gets the first animation back,
    // whatever list, count or pace it passes.
    if (auto found = cache.getAnimation(name)) return found;
    auto& frames = engine::SpriteFrameCache::instance();
    auto nameOf = [&](int i) { return prefix + std::to_string(i) + ".png"; };
    if (!frames.getSpriteFrameByName(nameOf(1))) frames.addSpriteFramesWithFile(plist);
    auto animation = engine::Animation::create({}, seconds);
    for (int i = 1; i <= count; ++i)
        animation->addSpriteFrameWithName(nameOf(i));
    cache.addAnimation(animation, name);
    return animation;
}

// The looping spark under the plane.
std::shared_ptr<engine::Sprite> potSprite() {
    auto pot = engine::Sprite::create();
    pot->setPosition(0, -5);
    pot->runAction(engine::RepeatForever(
        engine::Animate(cachedAnimation("pot", "res/animation/pot.plist", "pot_", 2, 0.05f))));
    return pot;
}

std::shared_ptr<engine::Sprite> image(const std::string& path, engine::Vec2 at, float scale) {
    auto s = display::newSprite(path);
    s->setPosition(at);
    s->setScale(scale);
    return s;
}

void sendUi(const char* type, double value) {
    engine::EventCustom event(battle::channel::HUD, type, value);
    engine::eventDispatcher().dispatchCustomEvent(event);
}

// Fills a slot's five levels with the damage of one bullet (or one frame of beam) and the item's skill.
void price(dataPlayer::WeaponLevels& levels, const std::optional<SkillInfo>& skill, bool angle2up,
           const std::function<double(int level, double bq)>& attackAt) {
    for (int l = 1; l <= dataPlayer::WeaponLevels::LEVEL_COUNT; ++l) {
        WeaponSet& set = levels.level(l);
        // The attack is split among the set's bullets, so a missing or non-positive count is taken
        // as 1. Body attack 100 at level 2 with 5 bullets and factor 1 gives 100 / 5 * 1.15 = 23.
        double bq = set.bulletQuantity.value_or(1);
        if (bq <= 0) bq = 1;
        set.attack = attackAt(l, bq);
        set.skill = skill;
        set.angle2up = angle2up;
        // Laser::reset takes a beam's base from its entry, so pricing has to come before the beams
        // are made.
        if (set.laser) set.laser->attack = *set.attack;
    }
}

} // namespace

PlayerLoadout equippedLoadout() {
    return {dataUser::getBodyData(), dataUser::getArmorData(), dataUser::getWingmanData(),
            dataUser::getWeaponsData()};
}

double getPlayerPower(const PlayerLoadout& i) {
    return (i.body.attack + i.wingman.attack + i.weapons.attack) * 5 + i.armor.attack * 0.25;
}

double powerFactor(double power, std::optional<double> levelPower) {
    if (!levelPower) return 1;
    // Stays between 0.3 and 1.2: power 1100 against a level of 1500 gives 0.8, and 400 above the
    // level already reaches the top.
    return 1 + std::clamp((power - *levelPower) / 2000, -0.7, 0.2);
}

std::shared_ptr<Player> createPlayer(std::optional<double> levelPower) {
    return createPlayer(equippedLoadout(), levelPower);
}

std::shared_ptr<Player> createPlayer(const PlayerLoadout& items, std::optional<double> levelPower) {
    auto plane = std::make_shared<Player>();
    plane->power_ = getPlayerPower(items);
    const double pf = powerFactor(plane->power_, levelPower);
    const double B = items.body.attack, R = items.armor.attack, G = items.wingman.attack,
                 W = items.weapons.attack;

    auto fetch = [](const std::optional<dataPlayer::WeaponLevels>& l) {
        return l.value_or(dataPlayer::WeaponLevels{});
    };
    plane->sets_[SLOT_BODY - 1] = fetch(dataPlayer::getBody(items.body.id));
    price(plane->sets_[SLOT_BODY - 1], items.body.skill, false,
          [&](int l, double bq) { return B / bq * LEVEL_MULTIPLIER[l - 1] * pf; });
    plane->buildLook(items);
    // Attacks of 100, 40 and 60 with a factor of 0.8 give 200 * 15 * 0.8 / 60 = 40.
    plane->bbAttack = (B + G + W) * 15 * pf / 60;
    plane->maxHp_ = plane->hp = R;
    plane->armorSkill_ = items.armor.skill;
    // Wingmen: their own half of the attack, priced by the factor only in powerful mode.
    for (int slot : {SLOT_WINGMAN_LEFT, SLOT_WINGMAN_RIGHT}) {
        // Each side has its own levels because ::fire moves timers kept in the set; a shared one
        // would be stepped twice a frame. Attack 40 over 2 bullets gives 10 each, or 24 at level 5
        // with factor 0.8.
        plane->sets_[slot - 1] = fetch(dataPlayer::getWingman(items.wingman.id));
        price(plane->sets_[slot - 1], items.wingman.skill, false,
              [&](int l, double bq) { return l == 5 ? G / 2 / bq * 3 * pf : G / 2 / bq; });
    }
    plane->sets_[SLOT_WEAPON - 1] = fetch(dataPlayer::getWeapons(items.weapons.id));
    price(plane->sets_[SLOT_WEAPON - 1], items.weapons.skill, items.weapons.id <= 12,
          [&](int, double bq) { return W / bq * pf; });
    // newLaser needs the state, the priced sets and the wing nodes in place, so it comes last.
    plane->state = P_STATE_ACTIVE;
    plane->level_ = 1;
    plane->newLaser();
    return plane;
}

namespace {

// The look's pictures by the items, read by the look and by the list of what it shows.
struct LookPaths {
    std::string plane, bottom, gun, shield, jet, wing;
};

LookPaths lookPaths(const PlayerLoadout& items) {
    const int series = items.body.type;
    return {
        "res/player/plane" + std::to_string(series) + ".png",
        "res/player/bottom/p_bottom" + std::to_string(items.body.quality) + ".png",
        "res/player/gunpoints/" + std::to_string(series) + ".png",
        "pt" + std::to_string(std::clamp(series, 1, 3)),
        series == 2 ? "res/player/jets/blue.png" : "res/player/jets/purple.png",
        "res/player/wings/" + std::to_string(items.wingman.type) + ".png",
    };
}

constexpr const char* ENGINE_JET = "res/player/jets/1.png";
constexpr const char* POT_PICTURE = "res/animation/pot.png";

} // namespace

// Has to name what buildLook shows: the item paths come from the same lookPaths, but a picture
// added to buildLook must be added here by hand.
std::vector<std::string> playerLookPictures(const PlayerLoadout& items) {
    const LookPaths p = lookPaths(items);
    return {GAME_IMAGE.JET_IMAGE,
            p.plane,
            p.bottom,
            ENGINE_JET,
            p.gun,
            POT_PICTURE,
            "res/animation/" + p.shield + ".png",
            p.jet,
            p.wing};
}

void Player::buildLook(const PlayerLoadout& items) {
    const int series = items.body.type;
    const LookPaths paths = lookPaths(items);
    setPosition(display::cx, display::height / 4);
    display::addSpriteFramesWithFile(GAME_IMAGE.JET_FILE, GAME_IMAGE.JET_IMAGE);

    body_ = image(paths.plane, {0, 0}, HALF);
    // Kept because burn puts another picture on body_ and cbtLife needs this one back.
    planeTexture_ = body_->getTexture();
    addChild(body_);
    addChild(image(paths.bottom, {0, -50}, HALF), -1);
    addChild(image(ENGINE_JET, {0, -50}, 1), -1);
    const float gunX = series == 3 ? 35 : 25;
    addChild(image(paths.gun, {-gunX, 3}, HALF), 0, GUN_POINT_TAG_LEFT);
    addChild(image(paths.gun, {gunX, 3}, HALF), 0, GUN_POINT_TAG_RIGHT);
    addChild(potSprite());

    const std::string& shield = paths.shield;
    protect = engine::Sprite::create();
    protect->setScale(2);
    // The animation runs on even while hidden; visibility alone says whether the shield is up, and
    // byHit, getBox and run go by it.
    protect->setVisible(false);
    protect->runAction(engine::RepeatForever(engine::Animate(
        cachedAnimation(shield, "res/animation/" + shield + ".plist", shield + "_", 8, 0.1f))));
    addChild(protect, 1);

    const std::string& jet = paths.jet;
    const std::string& wingPath = paths.wing;
    for (float side : {-1.0f, 1.0f}) {
        auto node = engine::Node::create();
        node->setPosition(side * WINGMAN_OFFSET, -30);
        node->addChild(image(wingPath, {0, 0}, 0.8f));
        addChild(image(jet, {side * WINGMAN_OFFSET, -60}, HALF));
        // The wing picture and the wingman's beam share this node, so hiding it hides both.
        addChild(node, 1);
        (side < 0 ? wingLeft_ : wingRight_) = node;
    }
}

std::size_t Player::fire(std::optional<engine::Vec2> target, BulletLayer& out) {
    if (state == P_STATE_BURN || state == P_STATE_INACTIVE) return 0;
    // Only the sets of this level are stepped; timers of the other levels stand still until the
    // plane fires at them again.
    const int l = firingLevel();
    const engine::Vec2 p = getPosition();
    std::size_t n = 0;
    n += ::fire(weaponSet(SLOT_BODY, l), p.x, p.y, target, out);
    n += ::fire(weaponSet(SLOT_WINGMAN_LEFT, l), p.x - WINGMAN_OFFSET, p.y, target, out);
    n += ::fire(weaponSet(SLOT_WINGMAN_RIGHT, l), p.x + WINGMAN_OFFSET, p.y, target, out);
    n += ::fire(weaponSet(SLOT_WEAPON, l), p.x, p.y, target, out);
    return n;
}

void Player::run() {
    if (state == P_STATE_BURN || state == P_STATE_INACTIVE) return;
    if (state == P_STATE_INVISIBLE) {
        engine::Scene* scene = sceneOf(*this); // the battle's, also while it fades out
        if (invisibleCount_ == INVISIBLE_FRAMES) {
            // The end of the state puts back the opacity and the scene's position, or the view
            // would stay shifted by the last shake.
            state = P_STATE_ACTIVE;
            body_->setOpacity(255);
            if (scene) scene->setPositionX(0);
        } else if (scene) {
            // The screen shakes while the plane is invulnerable.
            if (invisibleCount_ % 4 == 0)
                scene->setPositionX(-3);
            else if (invisibleCount_ % 2 == 0)
                scene->setPositionX(3);
        }
        ++invisibleCount_;
    }
    if (powerfulOn_) {
        if (powerfulCount_ == POWERFUL_FRAMES) {
            powerfulOn_ = false;
            newLaser();
        } else {
            ++powerfulCount_;
        }
        // When the mode ends the count still stands at POWERFUL_FRAMES, so the bar receives a
        // final 0.
        freshPowerBar();
    }
    if (protect->isVisible()) {
        // A count that starts below 0 makes the shield last that many frames longer. It is not
        // cleared here; getReward does that for the next shield.
        if (protectCount_ == SHIELD_FRAMES) {
            protect->setVisible(false);
            protect->stopActionByTag(SHIELD_GROW_TAG);
            protect->setScale(2);
        } else if (protectCount_ == SHIELD_FRAMES - 60) {
            // The shield swells and sweeps the enemy bullets away as it goes.
            protect->setOpacity(255);
            auto grow = engine::ScaleTo(1, 30);
            grow->setTag(SHIELD_GROW_TAG);
            protect->runAction(grow);
            engine::EventCustom event(battle::channel::BATTLE, battle::command::HOLD_ENEMY_FIRE);
            engine::eventDispatcher().dispatchCustomEvent(event);
        } else if (protectCount_ > 120) {
            // Multiples of 30 are also multiples of 15, so they are tested first: a count of 150
            // hides the shield, 165 shows it again.
            if (protectCount_ % 30 == 0)
                protect->setOpacity(0);
            else if (protectCount_ % 15 == 0)
                protect->setOpacity(255);
        }
        ++protectCount_;
    }
}

double Player::damageFactor() const {
    // byHit works out this same cut for itself, so a change to the rule belongs in both places.
    return isAvoid(armorSkill_) ? 1 - armorSkill_->parameter1 : 1;
}

// Returns 1 when the hit counts and 0 when it is ignored, as it is behind a visible shield or in
// any state but active. An avoid skill cuts the damage and also spares the level.
int Player::byHit(double damage) {
    if (state != P_STATE_ACTIVE || protect->isVisible()) return 0;
    if (isAvoid(armorSkill_)) {
        hp -= damage * (1 - armorSkill_->parameter1);
    } else if (isCourage(armorSkill_)) {
        hp -= damage;
        // The roll has to come before burn below, because getReward does nothing once the plane
        // burns. At level 4 a lucky roll starts powerful mode.
        if (engine::services().random.real() < armorSkill_->parameter1)
            getReward(R_WEAPON_UP1);
        else
            level_ = std::max(1, level_ - 1);
    } else {
        // No skill, and a skill no armor rule knows, take the plain hit.
        hp -= damage;
        level_ = std::max(1, level_ - 1);
    }
    if (hp <= 0) {
        hp = 0;
        burn();
    } else {
        invisible();
    }
    freshHPBar();
    newLaser();
    return 1;
}

void Player::burn() {
    // Set first, so that newLaser hides the beams and shows no new ones.
    state = P_STATE_BURN;
    newLaser();
    body_->stopActionByTag(BURN_ACTION_TAG);
    // Loads the burn frames if needed, so it must run before burn1.png is asked for by name.
    auto burning = cachedAnimation("burn", GAME_IMAGE.ANIMATION_BURN_FILE, "burn", 6, 0.1f);
    body_->setSpriteFrame("burn1.png");
    body_->setScale(1);
    Player* self = this;
    // Six pictures of 0.1 s put the callback at 0.6 s. Before and after it, fire, run and
    // getReward return at once, until a revive.
    auto sequence = engine::Sequence({engine::Animate(burning), engine::CallFunc([self] {
                                          self->body_->setScale(HALF);
                                          self->state = P_STATE_INACTIVE;
                                      })});
    sequence->setTag(BURN_ACTION_TAG);
    body_->runAction(sequence);
    wingLeft_->setVisible(false);
    wingRight_->setVisible(false);
}

void Player::invisible() {
    // The plane turns half transparent, not hidden: byHit ignores hits in this state until run has
    // counted INVISIBLE_FRAMES and makes it active again.
    state = P_STATE_INVISIBLE;
    body_->setOpacity(128);
    invisibleCount_ = 0;
}

void Player::getReward(int kind) {
    if (state == P_STATE_BURN || state == P_STATE_INACTIVE) return;
    switch (kind) {
    case R_WEAPON_UP1:
    case R_WEAPON_UP2:
        // Level 3 with R_WEAPON_UP2 comes to 5, which is cut to 4 and starts powerful mode.
        level_ += kind == R_WEAPON_UP1 ? 1 : 2;
        if (level_ > 4) {
            level_ = 4;
            powerful();
        }
        newLaser();
        break;
    case R_HP_UP:
        hp = std::min(maxHp_, hp + maxHp_ / 4);
        freshHPBar();
        break;
    case R_PROTECT:
        // A bought shield's negative count stays, so a pickup never shortens it.
        if (protectCount_ > 0) protectCount_ = 0;
        // A pickup may arrive while the old shield is swelling or blinked out, so growth, scale
        // and opacity all start over.
        protect->stopActionByTag(SHIELD_GROW_TAG);
        protect->setScale(2);
        protect->setOpacity(255);
        protect->setVisible(true);
        break;
    default:
        break; // stars: the battle counts them
    }
}

void Player::powerful() {
    // Called again while the mode runs, this only restarts its time and leaves the beams alone.
    if (!powerfulOn_) {
        powerfulOn_ = true;
        newLaser();
    }
    powerfulCount_ = 0;
}

void Player::setLevel(int n) {
    level_ = std::clamp(n, 1, 5);
    newLaser();
}

void Player::newLaser() {
    // laser names only the beams on show, while beams_ keeps a node per slot for reuse. All are
    // hidden first, so a slot without a beam at this level stays dark.
    laser = {};
    for (auto& beam : beams_)
        if (beam) beam->setVisible(false);
    if (state == P_STATE_BURN) return;
    const int l = firingLevel();
    // The order must match the slot numbers, since it is indexed by slot - 1.
    LaserPtr* fields[4] = {&laser.body, &laser.wingmanLeft, &laser.wingmanRight, &laser.weapons};
    for (int slot = SLOT_BODY; slot <= SLOT_WEAPON; ++slot) {
        const WeaponSet& set = weaponSet(slot, l);
        if (!set.laser) continue;
        LaserPtr& beam = beams_[std::size_t(slot - 1)];
        if (!beam) {
            beam = Laser::newLaser(*set.laser);
            // Wingman beams hang in their wingman, body and weapon beams in the plane, behind either.
            engine::Node* holder = slot == SLOT_WINGMAN_LEFT    ? wingLeft_.get()
                                   : slot == SLOT_WINGMAN_RIGHT ? wingRight_.get()
                                                                : this;
            holder->addChild(beam, -2);
        } else {
            beam->reset(*set.laser);
        }
        // Laser::reset clears the skill, so it is set again afterwards.
        beam->skill = set.skill;
        beam->setVisible(true);
        *fields[slot - 1] = beam;
    }
}

void Player::cbtLife() {
    // The burn's end must not land after the revive and leave the plane destroyed.
    body_->stopActionByTag(BURN_ACTION_TAG);
    // Leaves the burn state before newLaser below, which would otherwise show no beams.
    invisible();
    hp = maxHp_;
    freshHPBar();
    level_ = 1;
    body_->setTexture(planeTexture_);
    body_->setScale(HALF);
    wingLeft_->setVisible(true);
    wingRight_->setVisible(true);
    newLaser();
    // An earlier revive's move still running would fight the new one, which brings the plane up
    // from -200 to 200 in half a second.
    stopActionByTag(REVIVE_MOVE_TAG);
    setPosition(display::cx, -200);
    auto move = engine::MoveTo(0.5f, {display::cx, 200});
    move->setTag(REVIVE_MOVE_TAG);
    runAction(move);
}

void Player::freshHPBar() {
    // A plane without hit points sends 0 instead of dividing by zero; 100 of 400 sends 25.
    sendUi(battle::report::PLAYER_HP, maxHp_ > 0 ? hp / maxHp_ * 100 : 0);
}

void Player::freshPowerBar() {
    sendUi(battle::report::POWER_BAR, (1 - double(powerfulCount_) / POWERFUL_FRAMES) * 100);
}

engine::Rect Player::getBox() const {
    // A visible shield makes the square five times as wide, so the plane touches things from
    // further off.
    const float side = protect->isVisible() ? w : w / 5;
    const engine::Vec2 c = getParent() ? getParent()->convertToWorldSpace(getPosition()) : getPosition();
    return {c.x - side / 2, c.y - side / 2, side, side};
}

// --- the preview plane --------------------------------------------------------------------------

std::shared_ptr<PreviewPlayer> showPlayer(int t) {
    auto plane = std::make_shared<PreviewPlayer>();
    const bool line = t >= 1 && t <= 3;
    // Types 1, 2 and 3 show bodies 1, 4 and 7; anything else shows body 37.
    plane->bodyId_ = line ? (t - 1) * 3 + 1 : 37;
    plane->sets_ = dataPlayer::getBody(plane->bodyId_).value_or(dataPlayer::WeaponLevels{});

    display::addSpriteFramesWithFile("res/player/plane0.plist", "res/player/plane0.png");
    display::addSpriteFramesWithFile(GAME_IMAGE.JET_FILE, GAME_IMAGE.JET_IMAGE);
    plane->setPosition(display::cx, display::height / 4);
    plane->addChild(image("res/player/plane" + std::to_string(t) + ".png", {0, 0}, HALF));
    plane->addChild(potSprite());
    const int m = std::min(t, 3);
    const float glowY = t == 1 || t == 2 ? -60 : -30;
    plane->addChild(image("res/player/bottom/p_bottom" + std::to_string(m) + ".png", {0, glowY}, HALF), -1);
    plane->addChild(image("res/player/jets/1.png", {0, -50}, 1), -1);
    const float gunX = t == 3 ? 35 : 25;
    const std::string gunPath = "res/player/gunpoints/" + std::to_string(t) + ".png";
    plane->addChild(image(gunPath, {-gunX, 3}, HALF), -1, Player::GUN_POINT_TAG_LEFT);
    plane->addChild(image(gunPath, {gunX, 3}, HALF), -1, Player::GUN_POINT_TAG_RIGHT);
    plane->newLaser();
    return plane;
}

void PreviewPlayer::setLevel(int n) {
    level_ = std::clamp(n, 1, 5);
    newLaser();
}

void PreviewPlayer::powerful() {
    // The beam changes only at the next setLevel or at the mode's end.
    powerfulOn_ = true;
    powerfulCount_ = 0;
}

void PreviewPlayer::run() {
    if (!powerfulOn_) return;
    if (powerfulCount_ == POWERFUL_FRAMES) {
        powerfulOn_ = false;
        newLaser();
    } else {
        ++powerfulCount_;
    }
}

std::size_t PreviewPlayer::fire(BulletLayer& out) {
    const engine::Vec2 p = getPosition();
    // Without a target, entries that aim fire at their own angle.
    return ::fire(sets_.level(firingLevel()), p.x, p.y, std::nullopt, out);
}

void PreviewPlayer::newLaser() {
    laser.body = nullptr;
    // The same reuse as in Player::newLaser: when the level has no beam, the node stays hidden and
    // laser.body null.
    if (beam_) beam_->setVisible(false);
    const WeaponSet& set = sets_.level(firingLevel());
    if (!set.laser) return;
    if (!beam_) {
        beam_ = Laser::newLaser(*set.laser);
        addChild(beam_, -2);
    } else {
        beam_->reset(*set.laser);
    }
    beam_->skill = set.skill;
    beam_->setVisible(true);
    laser.body = beam_;
}
