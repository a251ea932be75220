// The generated boss and loading armatures as the engine shows them: bosses are large but fit the screen,
// their entry movements complete, second-phase turrets stay folded until the second-phase entry.
#include "support/GameHarness.h"

#include "app/tables/datas/TurretTable.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/ArmatureDataManager.h"
#include "engine/Bone.h"
#include "engine/Director.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Played {
    std::vector<std::string> completed;
};

// Builds the armature on a fresh scene at the screen's upper middle, where a boss fights.
std::shared_ptr<engine::Armature> showArmature(GameHarness& game, const std::string& file,
                                               const std::string& name, Played& played) {
    EXPECT_TRUE(engine::ArmatureDataManager::instance().addArmatureFileInfo(file)) << file;
    auto scene = engine::Scene::create();
    auto armature = engine::Armature::create(name);
    if (!armature) return nullptr;
    armature->setPosition({320, 760});
    scene->addChild(armature);
    armature->getAnimation()->setMovementEventCallFunc(
        [&played](engine::Armature*, engine::MovementEventType type, const std::string& movement) {
            if (type == engine::MovementEventType::Complete) played.completed.push_back(movement);
        });
    engine::Director::instance().replaceScene(scene);
    game.step(2);
    return armature;
}

// A folded part draws at no size on the screen: its picture's corners meet in world space.
bool folded(engine::Armature& a, const std::string& bone) {
    const engine::Node* shown = a.getBone(bone)->getDisplayRenderNode();
    const auto size = shown->getContentSize();
    const auto p0 = shown->convertToWorldSpace({0, 0});
    const auto p1 = shown->convertToWorldSpace({size.width, size.height});
    return std::abs(p1.x - p0.x) < 1 && std::abs(p1.y - p0.y) < 1;
}

class BossArt : public ::testing::TestWithParam<int> {};

TEST_P(BossArt, IsLargeFitsTheScreenAndDeploysItsSecondPhase) {
    const int x = GetParam();
    const std::string name = "b" + std::to_string(x);
    GameHarness game;
    game.start();
    Played played;
    auto boss = showArmature(game, "res/boss/" + name, name, played);
    ASSERT_NE(boss, nullptr);

    // In its resting pose everything is out: the boss spans most of the 640-wide screen.
    const auto box = boss->getBoundingBox();
    EXPECT_GE(box.size.width, 480) << "a boss should dwarf the player's plane";
    EXPECT_LE(box.size.width, 660) << "a boss should leave the screen's edges free";
    EXPECT_GE(box.size.height, 300);

    // The first-phase entry completes and leaves the second-phase turrets folded away.
    boss->getAnimation()->playWithIndex(0);
    game.step(70);
    EXPECT_EQ(played.completed, std::vector<std::string>{"b1"});
    boss->getAnimation()->playWithIndex(2);
    game.step(30);
    for (const auto& slot : turretSlotsOf(x, 2)) {
        bool alsoFirst = false;
        for (const auto& first : turretSlotsOf(x, 1))
            alsoFirst = alsoFirst || first.name == slot.name;
        if (!alsoFirst) {
            EXPECT_TRUE(folded(*boss, slot.name)) << slot.name << " shows before the second phase";
        }
    }
    for (const auto& slot : turretSlotsOf(x, 1))
        EXPECT_FALSE(folded(*boss, slot.name)) << slot.name;

    // The second-phase entry deploys them.
    boss->getAnimation()->playWithIndex(1);
    game.step(80);
    EXPECT_EQ(played.completed, (std::vector<std::string>{"b1", "b2"}));
    boss->getAnimation()->playWithIndex(3);
    game.step(30);
    for (const auto& slot : turretSlotsOf(x, 2))
        EXPECT_FALSE(folded(*boss, slot.name)) << slot.name << " is missing in the second phase";
}

INSTANTIATE_TEST_SUITE_P(EveryBoss, BossArt, ::testing::Range(1, 6));

TEST(LoadingArt, PlaysItsThreeMovementsInOrder) {
    GameHarness game;
    game.start();
    Played played;
    auto loading = showArmature(game, "res/animation/loading", "loading", played);
    ASSERT_NE(loading, nullptr);
    loading->getAnimation()->playWithIndex(0);
    game.step(50);
    loading->getAnimation()->playWithIndex(1);
    game.step(130); // the wait is a loop: nothing completes
    loading->getAnimation()->playWithIndex(2);
    game.step(40);
    EXPECT_EQ(played.completed, (std::vector<std::string>{"loading1", "loading3"}));
}

} // namespace
