// The battle layer: plays one level. It owns the plane, the enemies, both bullet pools and the pickups,
// runs the wave timeline frame by frame, does every collision, drops, bombs and shields, obeys the
// "MainLayer" commands, and ends the level with a win or a loss handed to the home scene.
#pragma once
#include "app/battle/BattleNames.h"
#include "app/battle/Collisions.h"
#include "app/layers/DropPlan.h"
#include "app/sprites/Bullet.h"
#include "app/sprites/Enemy.h"
#include "app/sprites/Player.h"
#include "app/sprites/Reward.h"
#include "app/tables/dataLevel.h"
#include "engine/EventListener.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class MainLayer : public engine::Layer {
  public:
    // Drawing order of the layer's children.
    static constexpr int Z_ENEMIES = 0, Z_PLAYER_BULLETS = 1, Z_REWARDS = 2, Z_ENEMY_BULLETS = 3, Z_PLANE = 4,
                         Z_BANNER = 10, Z_WARNING = 50, Z_LABEL = 100;
    static constexpr int TAG_SHIELD_TIP = battle::tag::SHIELD_TIP, TAG_BOMB_TIP = battle::tag::BOMB_TIP,
                         TAG_BUTTON_GUIDE = battle::tag::BUTTON_GUIDE;
    static constexpr int TAG_POWERFUL_TIP = battle::tag::POWERFUL_TIP,
                         Z_POWERFUL_TIP = battle::z::POWERFUL_TIP, Z_TEXT_GUIDE = battle::z::TEXT_GUIDE;
    static constexpr int LEVEL_END_FRAMES = 180;
    // Seconds from a release to the hand-back of its heap pages, past the busy frames around it.
    static constexpr float HAND_BACK_DELAY = 0.5f;
    static constexpr float FULL_LENGTH = 1140; // a beam that hits nothing, and the targeting reach
    static constexpr const char* CHANNEL = battle::channel::BATTLE;

    static std::shared_ptr<MainLayer> create(int levelId, double levelPower);

    // --- read by the HUD's neighbours, the tests and the bot ---
    Player* plane() const { return plane_.get(); }
    engine::Node* enemyLayer() const { return enemies_.get(); }
    BulletLayer& playerBullets() const { return *playerBullets_; }
    BulletLayer& enemyBullets() const { return *enemyBullets_; }
    RewardLayer& rewards() const { return *rewards_; }
    const DropPlan& dropPlan() const { return plan_; }
    const LevelWaves& waves() const { return waves_; }
    int waveIndex() const { return waveIndex_; }
    int starPoints() const { return starPoints_; }
    bool levelOver() const { return levelOver_; }
    bool paused() const { return paused_; }
    bool enemyWeaponsOn() const;
    bool bombActive() const;
    double enemyFireFactor() const { return enemyFireFactor_; }
    int levelId() const { return levelId_; }
    // A digest of everything the battle plays with, for replays that must come out the same.
    std::uint64_t stateHash() const;

    void onEnter() override;
    void onExit() override;

  private:
    void init(int levelId, double levelPower);
    // The steps of init, in their order.
    void addTipNode();
    void takeWavesWithBonusWaves();
    void planDrops();
    void addPlane();
    void followTheFinger();
    void addPools();
    void measureThePlane();
    void scheduleFirstBattleTip();
    void driver();
    void listEnemyKinds();
    void prepareNextKind();
    void spawnStep();
    // An ordinary enemy of the wave: a spare one of its kind flying again, or a new one.
    std::shared_ptr<Enemy> spawnEnemy(int enemyId, int positionId, double hpFactor, double bulletFactor);
    void battleStep();
    battle::PlaneView planeView() const;
    // Applies what the collision rules found in the last pass, in their order, and forgets it.
    void applyEvents();
    void sweepInactive();
    void startBoss(const WaveEntry& entry, const Wave& wave);
    void doInitBoss(WaveEntry entry, std::optional<double> hpFactor, std::optional<double> bulletFactor);
    void bossTips();
    void firstBattleTip();
    void startLevelEnd();
    // The end banners' atlas is decoded only once the battle is about to end (it would wait through it).
    static void preloadEndBanner();
    void winSequence();
    // What the battle cannot show again once it is won leaves, with the heap pages it took.
    void releaseWonBattleArt();
    void loseSequence();

    void hitPlane(double damage);
    void onEnemyDestroyed(Enemy& enemy);
    void bossStarBurst(engine::Vec2 at, int bossId);
    void onPlayerDown();
    void collect(const Reward& reward);
    void dropAround(engine::Vec2 at, int kind);

    void command(const std::string& type);
    void setPaused(bool on, bool enemiesToo);
    void bomb();
    void shield();
    void suspendEnemyFire();
    void planBombTip();
    void showBossTip(bool shieldTip);
    void powerfulTip();
    void playTextGuide();
    void removeTextGuide();
    void floatingLabel(const std::string& frame);
    void showEffect(int n);
    void stopTipTimers();

    void touchBegan(engine::Vec2 at);
    void touchMoved(engine::Vec2 at);
    void touchEnded(engine::Vec2 at);

    int levelId_ = 0;
    double levelPower_ = 0;
    LevelWaves waves_;
    int waveIndex_ = 1;
    int waveFrame_ = 0;
    int spawnCounter_ = 1;
    bool levelOver_ = false;
    bool bossPending_ = false;
    bool paused_ = false;
    bool tipFlow_ = false;
    bool won_ = false;
    int starPoints_ = 0;
    double maxHp_ = 0;
    double enemyFireFactor_ = 1;
    DropPlan plan_;
    int levelEndCount_ = -1; // -1 until the level is over
    // The last frames of the hold of enemy fire and of the bomb's second (the 60 frames after the one
    // that started them): overlapping ones end at the latest end.
    std::uint64_t weaponsHeldThrough_ = 0, bombThrough_ = 0;

    PlayerPtr plane_;
    engine::NodePtr enemies_, tipNode_;
    BulletLayerPtr playerBullets_, enemyBullets_;
    RewardLayerPtr rewards_;
    std::weak_ptr<Enemy> target_;
    // The frame's enemies in child order, with their views for the collision rules (same index), their
    // beams (a span of enemyBeams_ each) and their boxes after they moved; kept to reuse their memory.
    battle::Collisions rules_;
    battle::Events events_;
    std::vector<std::shared_ptr<Enemy>> fighters_;
    std::vector<battle::EnemyView> views_;
    std::vector<battle::EnemyBeamView> enemyBeams_;
    std::vector<std::pair<std::size_t, std::size_t>> beamSpans_;
    std::vector<engine::Rect> currentBoxes_;
    std::vector<std::weak_ptr<Enemy>> bossesLeaving_;
    // Ordinary enemies that flew off or were destroyed, by record id, for the next of their kind to fly
    // again (see Enemy::respawn), and the records of the kinds met: a spawn then allocates nothing.
    std::unordered_map<int, std::vector<std::shared_ptr<Enemy>>> spareEnemies_;
    std::unordered_map<int, EnemyRecord> enemyRecords_;
    struct SpareKind {
        int id = 0, positionId = 0;
        std::size_t count = 0;
    };
    std::vector<SpareKind> kindsToPrepare_;
    std::size_t kindsPrepared_ = 0;

    bool following_ = false, pointTaken_ = false;
    engine::Vec2 lastPoint_;

    engine::EventListenerPtr listener_;
    std::optional<engine::Scheduler::GlobalId> driverId_;
};

using MainLayerPtr = std::shared_ptr<MainLayer>;
