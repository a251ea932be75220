// Bosses driven by their art's movements: the intro during which they cannot be hit, the turrets that
// come with each phase's entry, the change of form, the final destruction, the still preview, and turrets
// that turn towards the plane within their turn rate.
#include "EnemyTestEnv.h"

#include "app/tables/datas/TurretTable.h"
#include "engine/ArmatureAnimation.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>

namespace {

constexpr int TWO_FORM_BOSS_1 = 110001; // becomes 110002
constexpr int SECOND_PHASE_BOSS_1 = 100002;

std::vector<int> turretIds(const Boss& boss) {
    std::vector<int> ids;
    for (const auto& t : boss.turrets)
        ids.push_back(t->id);
    return ids;
}

std::string movement(const Boss& boss) {
    return boss.armature()->getAnimation()->getCurrentMovementID();
}

class BossField : public EnemyField {
  protected:
    void SetUp() override {
        EnemyField::SetUp();
        plane = engine::Node::create();
        plane->setPosition(200, 150);
        layer->addChild(plane);
    }

    std::shared_ptr<Boss> makeBoss(int id, double hpFactor = 1, double bulletAttackFactor = 1) {
        auto boss = Enemy::newBoss(id, 12, plane, hpFactor, bulletAttackFactor);
        EXPECT_NE(boss, nullptr);
        if (boss) layer->addChild(boss);
        return boss;
    }

    // Steps until the boss reaches `phase`, checking on every frame that it cannot be hit meanwhile.
    void stepUnableUntilPhase(Boss& boss, int phase) {
        for (int frame = 0; boss.phase != phase; ++frame) {
            ASSERT_LT(frame, 600) << "phase " << phase << " never came";
            ASSERT_TRUE(boss.unable) << frame;
            game.step(1);
        }
        EXPECT_FALSE(boss.unable);
    }

    engine::NodePtr plane;
};

TEST_F(BossField, LivesThroughIntroBothFormsAndTheFinalDestruction) {
    auto boss = makeBoss(TWO_FORM_BOSS_1, 0.8, 1.5);
    ASSERT_TRUE(boss->twoForm);
    EXPECT_DOUBLE_EQ(boss->hp, 16000);
    // The hit box is nine tenths of the art as built, whatever is drawn.
    const engine::Size art = boss->armature()->getBoundingBox().size;
    ASSERT_GT(art.width, 0);
    EXPECT_FLOAT_EQ(boss->getBox().size.width, art.width * 0.9f);
    EXPECT_FLOAT_EQ(boss->getBox().size.height, art.height * 0.9f);
    EXPECT_FLOAT_EQ(boss->getBox().midX(), boss->getPositionX());
    EXPECT_DOUBLE_EQ(*boss->weaponSet->bulletAttackFactor, 1.5);

    // The intro: unable and without turrets; the entry movement starts 1 s in.
    for (int frame = 1; frame <= 58; ++frame) {
        game.step(1);
        ASSERT_EQ(movement(*boss), "") << frame;
        ASSERT_TRUE(boss->turrets.empty());
    }
    game.step(3);
    EXPECT_EQ(movement(*boss), "b1");
    stepUnableUntilPhase(*boss, Boss::PHASE_1);
    EXPECT_EQ(movement(*boss), boss->armature()->getArmatureData().movements[2].name);
    EXPECT_EQ(turretIds(*boss), (std::vector<int>{111001, 111002}));
    EXPECT_EQ(reports.back().type, "bossHP_1");
    EXPECT_EQ(reports.back().data, 100);

    // The change of form: no explosion, the first form's last report at or below 0, then the second
    // form's full hit points, unable while it enters.
    reports.clear();
    boss->byHit(boss->hp + 10);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].type, "bossHP_1");
    EXPECT_LE(reports[0].data, 0);
    EXPECT_EQ(boss->state, E_STATE_INACTIVE);
    EXPECT_FALSE(boss->isRemove);
    EXPECT_TRUE(boss->unable);
    EXPECT_EQ(boss->id, TWO_FORM_BOSS_1 + 1);
    EXPECT_DOUBLE_EQ(boss->hp, 20000);
    EXPECT_DOUBLE_EQ(boss->maxHp(), 20000);
    EXPECT_DOUBLE_EQ(*boss->weaponSet->bulletAttackFactor, 1.5);
    EXPECT_EQ(boss->leave.size(), dataEnemy::getEnemy(TWO_FORM_BOSS_1 + 1)->leave.size());
    boss->state = E_STATE_ACTIVE; // what the battle does once it has rolled the drops
    game.step(1);
    EXPECT_TRUE(explosions().empty());
    EXPECT_EQ(movement(*boss), "b2");
    EXPECT_EQ(reports.back().type, "bossHP_2");
    EXPECT_EQ(reports.back().data, 100);
    stepUnableUntilPhase(*boss, Boss::PHASE_2);
    EXPECT_EQ(movement(*boss), boss->armature()->getArmatureData().movements[3].name);
    EXPECT_EQ(turretIds(*boss), (std::vector<int>{121001, 121001, 121002, 121002}));

    // The final destruction: 25 explosions 0.2 s apart around the boss, a big one at its centre after 5 s.
    const engine::Vec2 at = boss->getPos();
    boss->byHit(20000);
    EXPECT_EQ(boss->state, E_STATE_INACTIVE);
    EXPECT_TRUE(boss->isRemove);
    std::map<engine::Node*, std::pair<int, float>> shown; // first frame with a size, and that size
    std::vector<engine::NodePtr> keep;
    for (int frame = 1; frame <= 320; ++frame) {
        game.step(1);
        ASSERT_TRUE(boss->unable) << frame;
        for (const auto& child : game.scene()->getChildren())
            if (child->getName() == "explosion" && child->getScale() > 0 && !shown.count(child.get())) {
                shown[child.get()] = {frame, child->getScale()};
                keep.push_back(child);
            }
    }
    ASSERT_EQ(shown.size(), 26u);
    std::vector<std::pair<int, engine::Node*>> order;
    for (const auto& [node, when] : shown)
        order.emplace_back(when.first, node);
    std::sort(order.begin(), order.end());
    // Frames after the hit: the first on the next frame, the others every 12 frames.
    for (int i = 0; i < 25; ++i) {
        engine::Node* blast = order[static_cast<std::size_t>(i)].second;
        EXPECT_EQ(order[static_cast<std::size_t>(i)].first, std::max(1, 12 * i)) << i;
        const float scale = shown[blast].second;
        EXPECT_TRUE(scale >= 2 && scale <= 5 && scale == std::floor(scale)) << scale;
        EXPECT_LE(std::abs(blast->getPositionX() - at.x), 300);
        EXPECT_LE(std::abs(blast->getPositionY() - at.y), 300);
    }
    engine::Node* big = order.back().second;
    EXPECT_EQ(order.back().first, 300);
    EXPECT_EQ(shown[big].second, 5);
    EXPECT_EQ(big->getPosition(), at);
}

// The phase with no turret left makes the boss able again 1.5 s later, once for that change; a pending
// step never makes a boss able while it changes form or after its destruction.
TEST_F(BossField, AbleAgainOnceAfterEachPhaseChange) {
    auto boss = makeBoss(TWO_FORM_BOSS_1);
    stepUnableUntilPhase(*boss, Boss::PHASE_1);
    for (const auto& t : boss->turrets)
        t->burn();
    game.step(1);
    EXPECT_EQ(boss->phase, Boss::PHASE_1_BARE);
    EXPECT_TRUE(boss->turrets.empty());
    EXPECT_TRUE(boss->isScheduled("ableAgain"));
    game.step(100);
    EXPECT_FALSE(boss->isScheduled("ableAgain")) << "scheduled again while the phase lasts";
    EXPECT_FALSE(boss->unable);

    boss->byHit(boss->hp);
    boss->state = E_STATE_ACTIVE;
    stepUnableUntilPhase(*boss, Boss::PHASE_2);
    for (const auto& t : boss->turrets)
        t->burn();
    game.step(1);
    EXPECT_EQ(boss->phase, Boss::PHASE_2_BARE);
    game.step(5);
    boss->byHit(boss->hp);
    ASSERT_TRUE(boss->isRemove);
    for (int frame = 0; frame < 200; ++frame) {
        game.step(1);
        ASSERT_TRUE(boss->unable) << frame;
    }
    EXPECT_FALSE(boss->isScheduled("ableAgain"));
}

// The level info's preview: no plane, factors 0; never a phase or a turret, "b2" 1 s after showPlay (1),
// and hp reports of 0 rather than a division by zero.
TEST_F(BossField, ThePreviewShowsItsSecondEntryWithoutTurrets) {
    auto boss = Enemy::newBoss(TWO_FORM_BOSS_1, 1, {}, 0, 0);
    layer->addChild(boss);
    boss->showPlay(1);
    game.step(58);
    EXPECT_EQ(movement(*boss), "");
    game.step(3);
    EXPECT_EQ(movement(*boss), "b2");
    for (int frame = 0; frame < 400; ++frame) {
        game.step(1);
        ASSERT_EQ(boss->phase, Boss::PHASE_INTRO);
        ASSERT_TRUE(boss->turrets.empty());
    }
    EXPECT_EQ(movement(*boss), "b2");
    ASSERT_FALSE(reports.empty());
    for (const auto& r : reports)
        ASSERT_EQ(r.data, 0) << r.type;
}

// Of boss 1's second-phase turrets the two that lock on turn towards the plane by at most 0.4° a frame
// until they point at it; the two others stay still.
TEST_F(BossField, LockingTurretsTurnTowardsThePlaneWithinTheirRate) {
    auto boss = makeBoss(SECOND_PHASE_BOSS_1);
    stepUnableUntilPhase(*boss, Boss::PHASE_2);
    ASSERT_EQ(boss->turrets.size(), 4u);
    const double rate = 0.4 * std::numbers::pi / 180;
    for (engine::Vec2 target : {engine::Vec2{20, 100}, engine::Vec2{620, 100}}) {
        plane->setPosition(target);
        std::vector<double> last;
        for (const auto& t : boss->turrets)
            last.push_back(t->angle());
        for (int frame = 0; frame < 400; ++frame) {
            game.step(1);
            for (std::size_t i = 0; i < 4; ++i) {
                const double a = boss->turrets[i]->angle();
                ASSERT_LE(std::abs(a - last[i]), rate + 1e-6) << "turret " << i << " frame " << frame;
                last[i] = a;
            }
        }
        for (std::size_t i = 0; i < 4; ++i) {
            const auto& t = boss->turrets[i];
            if (t->isLock == 0) {
                EXPECT_EQ(t->angle(), 0) << i;
                continue;
            }
            const engine::Vec2 p = t->getPos();
            EXPECT_NEAR(t->angle(), std::atan2(p.x - target.x, p.y - target.y), rate + 1e-6) << i;
        }
    }
    EXPECT_EQ(boss->turrets[0]->isLock + boss->turrets[1]->isLock, 0);
    EXPECT_EQ(boss->turrets[2]->isLock + boss->turrets[3]->isLock, 2);
}

// The hp report is the whole percentage left, rounded down, below 0 when the last hit overshoots.
TEST_F(BossField, HpReportsTheWholePercentageLeft) {
    auto boss = makeBoss(TWO_FORM_BOSS_1, 0.005); // 100 hp
    ASSERT_DOUBLE_EQ(boss->maxHp(), 100);
    const struct {
        double hp;
        int percent;
    } cases[] = {{100, 100}, {74.5, 74}, {29, 29}, {0.5, 0}, {0, 0}, {-5, -5}, {-0.5, -1}};
    for (const auto& c : cases) {
        boss->hp = c.hp;
        boss->freshHPBar();
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back().type, "bossHP_1");
        EXPECT_EQ(reports.back().data, c.percent) << c.hp;
    }
}

} // namespace
