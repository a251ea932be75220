#include "app/sprites/Enemy.h"

#include "app/sprites/EnemyLaser.h"
#include "app/sprites/Fire.h"
#include "app/sprites/Turret.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Actions.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include <string>

namespace {

// The hit flash runs under this tag, so that a new hit restarts it instead of stacking another.
constexpr engine::Color3B HIT_TINT{255, 150, 150};
const int FLASH_FRAMES =
    engine::secondsToFrames(0.016f) + engine::secondsToFrames(0.07f) + engine::secondsToFrames(0.016f);
// Images below this number are single files; the rest are frames of the enemy atlas.
constexpr int FIRST_ATLAS_ART = 12;

} // namespace

Enemy::Enemy() = default;
Enemy::~Enemy() = default;

std::shared_ptr<WeaponSet> Enemy::weaponSetOf(const EnemyRecord& record,
                                              std::optional<double> bulletAttackFactor) {
    auto set = std::make_shared<WeaponSet>();
    set->entries = record.weapon;
    set->shootWait = 0;
    set->bulletAttackFactor = bulletAttackFactor;
    return set;
}

void Enemy::initBase(const EnemyRecord& record, int positionId) {
    place(record, positionId);
    weaponSet = weaponSetOf(record, std::nullopt);
    baseWeaponSet_ = weaponSet;

    // The unit has no art yet: its centre is its own origin.
    for (const LaserEntry& entry : record.laser) {
        auto beam = EnemyLaser::newLaser(entry, weaponSet);
        beam->setPosition(static_cast<float>(entry.x), static_cast<float>(entry.y));
        addChild(beam, 10);
        laser.push_back(beam);
    }
}

void Enemy::place(const EnemyRecord& record, int positionId) {
    const SpawnPoint spawn = dataEnemy::getPosition(positionId).value_or(SpawnPoint{});
    if (!dataEnemy::getPosition(positionId))
        echoError("Enemy.new() - no spawn point " + std::to_string(positionId));
    setPosition(spawn.x, spawn.y);
    setScale(static_cast<float>(record.scale));
    id = record.id;
    hp = record.hp;
    maxHp_ = record.hp;
    attack = record.attack;
    isDisappear = record.isDisappear;
    leave = record.leave;

    const Region region = dataEnemy::getRegion(record.regionID).value_or(Region{});
    float rotation = 0;
    path_.reset(record, getPosition(), region, &rotation);
    setRotation(rotation);
}

void Enemy::refillWeaponSet(WeaponSet& set, const EnemyRecord& record,
                            std::optional<double> bulletAttackFactor) {
    // As weaponSetOf makes it, in the room the entries had.
    std::vector<WeaponEntry> room = std::move(set.entries);
    set = WeaponSet{};
    room = record.weapon;
    set.entries = std::move(room);
    set.shootWait = 0;
    set.bulletAttackFactor = bulletAttackFactor;
}

std::shared_ptr<Enemy> Enemy::create(int enemyId, int positionId) {
    auto record = dataEnemy::getEnemy(enemyId);
    if (!record) {
        echoError("Enemy.new() - no enemy " + std::to_string(enemyId));
        return nullptr;
    }
    auto enemy = std::make_shared<Enemy>();
    enemy->initBase(*record, positionId);
    return enemy;
}

std::shared_ptr<Enemy> Enemy::newEnemy(int enemyId, int positionId, std::optional<double> hpFactor,
                                       std::optional<double> bulletAttackFactor) {
    auto record = dataEnemy::getEnemy(enemyId);
    if (!record) {
        echoError("Enemy.newEnemy() - no enemy " + std::to_string(enemyId));
        return nullptr;
    }
    return newEnemy(*record, positionId, hpFactor, bulletAttackFactor);
}

namespace {

// The file of the enemy's own art, or empty when its art is a frame of the enemies' atlas.
std::string artFile(const EnemyRecord& record) {
    const std::string texture = record.texture ? record.texture->texture : std::string();
    const int n = texture.size() > 1 ? std::atoi(texture.c_str() + 1) : 0;
    return n > 0 && n < FIRST_ATLAS_ART ? "res/enemy/newplane/" + std::to_string(n) + ".png" : std::string();
}

// The hp bar's picture: its frame and its fill in one texture, so that an enemy's bar is drawn from one
// texture (in the window each change of texture costs the graphics driver a state change).
std::string hpBarFile(const EnemyRecord& record) {
    return "res/enemy/hpBar/hpBar" + std::to_string(record.hpBar) + ".png";
}
constexpr engine::Rect HP_BAR_FRAME{0, 0, 80, 12}, HP_BAR_FILL{0, 14, 76, 8};

} // namespace

std::vector<std::string> Enemy::pictureFiles(const EnemyRecord& record) {
    std::vector<std::string> files;
    if (std::string art = artFile(record); !art.empty()) files.push_back(std::move(art));
    files.push_back(hpBarFile(record));
    return files;
}

std::shared_ptr<Enemy> Enemy::newEnemy(const EnemyRecord& record, int positionId,
                                       std::optional<double> hpFactor,
                                       std::optional<double> bulletAttackFactor) {
    auto enemy = std::make_shared<Enemy>();
    enemy->initBase(record, positionId);
    // Its own copy of the weapons, so that its firing counters are its own.
    enemy->weaponSet = weaponSetOf(record, bulletAttackFactor);

    // Art: a file for the low numbers, an atlas frame for the rest.
    const std::string texture = record.texture ? record.texture->texture : std::string();
    if (const std::string file = artFile(record); !file.empty()) {
        if (auto t = engine::TextureCache::instance().addImage(file))
            enemy->setTexture(t);
        else
            echoError("Enemy.newEnemy() - no art " + file);
    } else if (!enemy->setSpriteFrame(texture + ".png")) {
        echoError("Enemy.newEnemy() - no frame " + texture + ".png in " + GAME_IMAGE.ENEMY_PLANE_FILE);
    }
    // The art faces down, at the player; a straight flyer is turned by its course from straight up, so
    // its picture is turned over to fly nose first.
    if (enemy->path_.shape == TRACE_STRAIGHT) enemy->setFlippedY(true);
    const engine::Size art = enemy->getContentSize();
    enemy->box_ = {art.width * 0.8f, art.height * 0.8f};

    // The bar keeps its size whatever the enemy's scale, and stays level on an enemy flying at an angle.
    const float inverse = record.scale != 0 ? static_cast<float>(1 / record.scale) : 1.f;
    enemy->hpBar0 = engine::Sprite::create();
    enemy->hpBar1 = engine::ui::LoadingBar::create();
    if (auto bar = engine::TextureCache::instance().addImage(hpBarFile(record))) {
        enemy->hpBar0->setTexture(bar);
        enemy->hpBar0->setTextureRect(HP_BAR_FRAME);
        enemy->hpBar1->setPicture(engine::Picture::fromTexture(bar, HP_BAR_FILL));
    } else {
        echoError("Enemy.newEnemy() - no hp bar " + hpBarFile(record));
    }
    for (engine::Node* part :
         {static_cast<engine::Node*>(enemy->hpBar0.get()), static_cast<engine::Node*>(enemy->hpBar1.get())}) {
        part->setPosition(art.width / 2, art.height / 20);
        part->setScale(inverse);
        part->setRotation(-enemy->getRotation());
        part->setVisible(false);
    }
    enemy->addChild(enemy->hpBar0);
    enemy->addChild(enemy->hpBar1);
    // The beams shine from the middle of the art; their own offset acts inside them.
    for (const auto& beam : enemy->laser)
        beam->setPosition(art.width / 2, art.height / 2);

    enemy->finishSpawn(hpFactor);
    return enemy;
}

void Enemy::finishSpawn(std::optional<double> hpFactor) {
    if (hpFactor) {
        hp *= *hpFactor;
        maxHp_ *= *hpFactor;
    }
    // The hit flash counts down in the enemy's own update, which pauses with it, as its actions do.
    Enemy* self = this;
    scheduleUpdate([self](float) { self->stepFlash(); }, "hitFlash");
}

bool Enemy::canRespawn() const {
    return !isBoss && laser.empty() && turrets.empty() && hpBar0 && hpBar1;
}

void Enemy::respawn(const EnemyRecord& record, int positionId, std::optional<double> hpFactor,
                    std::optional<double> bulletAttackFactor) {
    // What its last flight changed goes back to what newEnemy gives; the art and the hp bar, made for
    // this record, stay.
    state = E_STATE_ACTIVE;
    isRemove = false;
    unable = false;
    flashLeft_ = 0;
    setColor(display::COLOR_WHITE);
    setOpacity(255);
    setVisible(true);
    resume();
    place(record, positionId);
    refillWeaponSet(*baseWeaponSet_, record, std::nullopt);
    refillWeaponSet(*weaponSet, record, bulletAttackFactor);
    setFlippedX(false);
    setFlippedY(path_.shape == TRACE_STRAIGHT);
    for (engine::Node* part :
         {static_cast<engine::Node*>(hpBar0.get()), static_cast<engine::Node*>(hpBar1.get())}) {
        part->setRotation(-getRotation());
        part->setVisible(false);
    }
    hpBar1->setPercent(100);
    finishSpawn(hpFactor);
}

void Enemy::stepFlash() {
    if (flashLeft_ > 0 && --flashLeft_ == 0) setColor(display::COLOR_WHITE);
}

bool Enemy::isHeld() const {
    if (weaponSet && weaponSet->shootWait.value_or(0) != 0) return true;
    for (const auto& t : turrets)
        if (t->weaponSet && t->weaponSet->shootWait.value_or(0) != 0) return true;
    return false;
}

void Enemy::run() {
    if (state != E_STATE_ACTIVE || isHeld()) return;
    engine::Vec2 pos = getPosition();
    if (path_.run(pos, {display::width, display::height}) == EnemyPath::Step::Left) {
        // Flown off unseen: no explosion, no drops.
        state = E_STATE_INACTIVE;
        isRemove = true;
        return;
    }
    setPosition(pos);
}

std::size_t Enemy::fire(float tx, float ty, BulletLayer& out) {
    if (state != E_STATE_ACTIVE) return 0;
    return ::fire(*weaponSet, getPositionX(), getPositionY(), engine::Vec2{tx, ty}, out, getTag());
}

engine::Rect Enemy::getBox() const {
    const float w = box_.width * std::abs(getScaleX()), h = box_.height * std::abs(getScaleY());
    return {getPositionX() - w / 2, getPositionY() - h / 2, w, h};
}

void Enemy::byHit(double damage) {
    if (state != E_STATE_ACTIVE) return;
    hp -= damage;
    hpBar0->setVisible(true);
    hpBar1->setVisible(true);
    hpBar1->setPercent(maxHp_ > 0 ? static_cast<float>(hp / maxHp_ * 100) : 0.f);

    // The flash: a tint to HIT_TINT within 0.016 s, held 0.07 s, back to white within 0.016 s. Each of
    // those is a frame or whole frames, so it is a colour and a frame count, not three new actions a hit
    // (a beam hits every frame).
    setColor(HIT_TINT);
    flashLeft_ = FLASH_FRAMES;

    if (hp <= 0) {
        hpBar0->setVisible(false);
        hpBar1->setVisible(false);
        burn();
    }
}

void Enemy::burn() {
    if (state != E_STATE_ACTIVE) return;
    explode(*this, getPositionX(), getPositionY(), 3, 0);
    state = E_STATE_INACTIVE;
    isRemove = true;
}
