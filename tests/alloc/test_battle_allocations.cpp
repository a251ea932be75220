// A warm, crowded battle step allocates nothing: the bot drags the plane through a late level, thousands
// of bullets fly and hit, sounds start, the HUD counts, enemies arrive (spares of their kind fly again),
// are destroyed (their explosions play again) or fly off. Counted by the interposed malloc on the game's
// thread.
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
#include <iterator>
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
    std::sort(out.begin(), out.end());
    return out;
}

// How many of `of` are not in `in` (both sorted).
std::size_t notIn(const std::vector<const engine::Node*>& of, const std::vector<const engine::Node*>& in) {
    std::vector<const engine::Node*> out;
    std::set_difference(of.begin(), of.end(), in.begin(), in.end(), std::back_inserter(out));
    return out.size();
}

std::size_t explosionsOn(const engine::Node& scene) {
    const auto& children = scene.getChildren();
    return std::size_t(std::count_if(children.begin(), children.end(),
                                     [](const engine::NodePtr& c) { return c->getName() == "explosion"; }));
}

TEST(BattleAllocations, AWarmCrowdedStepAllocatesNothingEvenAsEnemiesArriveAndGo) {
    bench::markMainThread();
    GameHarness game;
    auto audio = std::make_unique<CountingAudio>();
    CountingAudio& sound = *audio;
    engine::services().audio = std::move(audio);
    BattleBot bot(game);
    MainLayer* battle = enterLevel(game, bot, 47);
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
    const engine::Node& scene = *battle->getParent();
    int crowdedFrames = 0;
    std::size_t arrived = 0, went = 0, exploded = 0;
    std::vector<std::string> allocating;
    for (int f = 0; f < 600; ++f) {
        crowd();
        bot.play();
        const std::vector<const engine::Node*> before = enemiesOf(*battle);
        const std::size_t explosionsBefore = explosionsOn(scene);
        const std::uint64_t a = bench::mainThreadAllocationCount();
        game.step(1);
        const std::uint64_t allocations = bench::mainThreadAllocationCount() - a;
        ASSERT_EQ(bot.battle(), battle) << "the battle ended, frame " << f;
        const std::vector<const engine::Node*> after = enemiesOf(*battle);
        const std::size_t in = notIn(after, before), out = notIn(before, after);
        const std::size_t explosions = explosionsOn(scene);
        arrived += in;
        went += out;
        exploded += explosions > explosionsBefore ? explosions - explosionsBefore : 0;
        crowdedFrames += battle->enemyBullets().size() + battle->playerBullets().size() >= 1000;
        if (allocations != 0)
            allocating.push_back("frame " + std::to_string(f) + " (" + std::to_string(in) + " arrived, " +
                                 std::to_string(out) + " went): " + std::to_string(allocations));
    }
    EXPECT_TRUE(allocating.empty()) << allocating.size() << " frames allocated, the first "
                                    << allocating.front();
    // The frames counted were a real battle's: crowded, with sounds started, enemies arriving, some
    // destroyed.
    EXPECT_GT(crowdedFrames, 400);
    EXPECT_GT(sound.effects, effectsBefore);
    EXPECT_GT(arrived, 0u);
    EXPECT_GT(went, 0u);
    EXPECT_GT(exploded, 0u);
    engine::services().audio = std::make_unique<engine::RecordingAudio>();
}

// Drawing a warm, crowded battle headless allocates nothing either: the plane's beams, whose cut changes
// every few frames, thousands of bullets at every angle, enemies, explosions and the HUD, each frame drawn
// into the software surface.
TEST(BattleAllocations, AWarmCrowdedBattleIsDrawnWithoutAllocating) {
    bench::markMainThread();
    GameHarness game;
    BattleBot bot(game);
    MainLayer* battle = enterLevel(game, bot, 47);
    ASSERT_NE(battle, nullptr);
    WeaponSet gun = crowdRingGun();
    auto frame = [&] {
        battle->plane()->hp = std::max(battle->plane()->hp, 1.0e6);
        for (int i = 0; i < 4 && battle->enemyBullets().size() < 1500; ++i)
            fire(gun, 320, 1000 - float(i) * 10, std::nullopt, battle->enemyBullets());
        bot.play();
        game.step(1);
    };
    // Warm: every picture of the level drawn at each scale and cut it is drawn at.
    for (int f = 0; f < 900; ++f) {
        frame();
        game.draw();
        ASSERT_EQ(bot.battle(), battle) << "the battle ended while warming up, frame " << f;
    }
    int crowdedFrames = 0, beamCuts = 0;
    float lastCut = -1;
    std::vector<std::string> allocating;
    for (int f = 0; f < 300; ++f) {
        frame();
        ASSERT_EQ(bot.battle(), battle) << "the battle ended, frame " << f;
        const std::uint64_t a = bench::mainThreadAllocationCount();
        game.draw();
        const std::uint64_t allocations = bench::mainThreadAllocationCount() - a;
        crowdedFrames += battle->enemyBullets().size() + battle->playerBullets().size() >= 1000;
        const PlayerLasers& beams = battle->plane()->laser;
        float cut = 0;
        for (const LaserPtr& beam : {beams.body, beams.wingmanLeft, beams.wingmanRight, beams.weapons})
            cut += beam ? beam->drawnLength() : 0;
        beamCuts += cut != lastCut;
        lastCut = cut;
        if (allocations != 0)
            allocating.push_back("frame " + std::to_string(f) + ": " + std::to_string(allocations));
    }
    EXPECT_TRUE(allocating.empty()) << allocating.size() << " frames allocated, the first "
                                    << allocating.front();
    // The frames drawn were crowded, and the beam was drawn at many cuts.
    EXPECT_GT(crowdedFrames, 200);
    EXPECT_GT(beamCuts, 20);
}

} // namespace
