// A boss: skeletal art by boss number, one or two forms, two phases of turrets on its bones, an intro
// during which it can be neither hit nor fire, hp reports to the battle HUD and a long final explosion.
#pragma once
#include "app/sprites/Enemy.h"
#include "app/tables/dataBoss.h"
#include "engine/Armature.h"
#include <memory>
#include <string>

class Boss : public Enemy {
  public:
    // Phase numbers.
    static constexpr int PHASE_INTRO = 0, PHASE_1 = 1, PHASE_1_BARE = 2, PHASE_2 = 3, PHASE_2_BARE = 4;

    int bossNumber = 0;
    bool twoForm = false;
    bool switched = false; // the second form is on
    int phase = PHASE_INTRO;
    bool preview = false;

    std::size_t fire(float tx, float ty, BulletLayer& out) override;
    void byHit(double damage) override;
    void burn() override;
    // Sends the hp report to the HUD: "bossHP_1" or "bossHP_2" with the whole percentage left.
    void freshHPBar();
    // The still preview: no phases, no turrets; movement `n` 1 s from now.
    void showPlay(int n);

    engine::Armature* armature() const { return armature_.get(); }
    const std::string& artFile() const { return artFile_; }
    double hpFactor() const { return hpFactor_; }
    double bulletAttackFactor() const { return bulletAttackFactor_; }

    void onExit() override;

  private:
    friend class Enemy;
    void onMovementComplete(const std::string& movement);
    void addTurrets(int phaseNumber);
    void update();
    void changeForm();
    // The beams of the current record, bound to the current weapon set.
    void buildBeams();
    void removeBeams();

    EnemyRecord record_;
    BossTurrets wData_;
    std::weak_ptr<engine::Node> plane_;
    double hpFactor_ = 1, bulletAttackFactor_ = 1;
    engine::ArmaturePtr armature_;
    std::string artFile_;
};

using BossPtr = std::shared_ptr<Boss>;
