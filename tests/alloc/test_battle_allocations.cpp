// A warm, crowded battle step allocates nothing: the bot drags the plane through a late level, thousands
// of bullets fly and hit, sounds start, the HUD counts; only a frame in which an enemy arrives or goes
// (its node, its explosion) may allocate. Counted by the interposed malloc on the game's thread.
#include "AllocCounter.h"
#include "app/MyApp.h"
#include "app/layers/MainLayer.h"
#include "app/sprites/Fire.h"
#include "app/sprites/Player.h"
#include "app/tables/dataLevel.h"
#include "engine/Audio.h"
#include "engine/Services.h"
#include "support/BattleBot.h"
#include "support/CrowdGun.h"
#include "support/GameHarness.h"
#include "support/PowerLoadout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// The mixer on the dummy driver, counting the effects it is asked to start (the test double records
// every event, which allocates by design).
class CountingAudio : public engine::SdlAudio {
  public:
    void playEffect(const std::string& path, bool loop) override {
        ++effects;
        engine::SdlAudio::playEffect(path, loop);
    }
    int effects = 0;
};

std::vector<const engine::Node*> enemiesOf(MainLayer& battle) {
    std::vector<const engine::Node*> out;
    for (const auto& e : battle.enemyLayer()->getChildren())
        out.push_back(e.get());
    return out;
}

TEST(BattleAllocations, AWarmCrowdedStepAllocatesNothingButForEnemiesArrivingOrGoing) {
    bench::markMainThread();
    GameHarness game;
    auto audio = std::make_unique<CountingAudio>();
    CountingAudio& sound = *audio;
    engine::services().audio = std::move(audio);
    BattleBot bot(game);
    startWithTipsSeen(game);
    constexpr int LEVEL = 47;
    const double power = dataLevel::getLevelInfo(LEVEL)->enemyPower;
    equipPlaneOfPower(power);
    MyApp::enterLoadingScene(LEVEL, power);
    for (int i = 0; i < 600 && !bot.battle(); ++i)
        game.step(1);
    MainLayer* battle = bot.battle();
    ASSERT_NE(battle, nullptr);
    // A ring gun above the plane keeps some 1,500 bullets flying at it besides the level's own.
    WeaponSet gun = crowdRingGun();
    auto crowd = [&] {
        battle->plane()->hp = std::max(battle->plane()->hp, 1.0e6);
        for (int i = 0; i < 4 && battle->enemyBullets().size() < 1500; ++i)
            fire(gun, 320, 1000 - float(i) * 10, std::nullopt, battle->enemyBullets());
    };
    // Warm: every kind of bullet, sound and label of the level has been met once.
    for (int f = 0; f < 900; ++f) {
        crowd();
        bot.play();
        game.step(1);
        ASSERT_EQ(bot.battle(), battle) << "the battle ended while warming up, frame " << f;
    }
    const int effectsBefore = sound.effects;
    int quietFrames = 0, crowdedFrames = 0;
    std::vector<std::string> allocating;
    for (int f = 0; f < 600; ++f) {
        crowd();
        bot.play();
        const std::vector<const engine::Node*> before = enemiesOf(*battle);
        const std::uint64_t a = bench::mainThreadAllocationCount();
        game.step(1);
        const std::uint64_t allocations = bench::mainThreadAllocationCount() - a;
        ASSERT_EQ(bot.battle(), battle) << "the battle ended, frame " << f;
        if (enemiesOf(*battle) != before) continue;
        ++quietFrames;
        crowdedFrames += battle->enemyBullets().size() + battle->playerBullets().size() >= 1000;
        if (allocations != 0)
            allocating.push_back("frame " + std::to_string(f) + ": " + std::to_string(allocations));
    }
    EXPECT_TRUE(allocating.empty()) << allocating.size() << " frames allocated, the first "
                                    << allocating.front();
    // The frames counted were a real battle's: most of them, crowded, with sounds started.
    EXPECT_GT(quietFrames, 500);
    EXPECT_GT(crowdedFrames, 400);
    EXPECT_GT(sound.effects, effectsBefore);
    engine::services().audio = std::make_unique<engine::RecordingAudio>();
}

} // namespace
