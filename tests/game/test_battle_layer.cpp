// The battle layer's rules, driven through a real battle scene: the wave timeline, the bonus waves and the
// reseed, dragging, overlapping bombs and holds of enemy fire, and a level end that waits for a plane
// that is down.
#include "app/MyApp.h"
#include "app/layers/MainLayer.h"
#include "app/scenes/IndexScene.h"
#include "app/sprites/Boss.h"
#include "app/tables/dataLevel.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/Events.h"
#include "engine/Services.h"
#include "engine/UserSettings.h"
#include "support/BattleBot.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <map>

namespace {

class BattleLayerTest : public ::testing::Test {
  protected:
    void SetUp() override { startWithTipsSeen(game); }
    MainLayer* enter(int level) {
        MyApp::enterLoadingScene(level, dataLevel::getLevelInfo(level)->enemyPower);
        for (int i = 0; i < 600 && !battle(); ++i)
            game.step(1);
        game.step(40); // the fade into the battle takes no touches
        return battle();
    }
    MainLayer* battle() const {
        if (game.sceneName() != "MainScene") return nullptr;
        for (const auto& c : game.scene()->getChildren())
            if (auto* m = dynamic_cast<MainLayer*>(c.get())) return m;
        return nullptr;
    }
    static void command(const std::string& type) {
        engine::EventCustom e(MainLayer::CHANNEL, type);
        engine::eventDispatcher().dispatchCustomEvent(e);
    }
    // Every enemy on the field takes a fatal hit.
    static void destroyAll(MainLayer& b) {
        for (const auto& n : std::vector<engine::NodePtr>(b.enemyLayer()->getChildren())) {
            auto& e = static_cast<Enemy&>(*n);
            if (e.state == E_STATE_ACTIVE && !e.unable) e.byHit(1e12);
        }
    }

    // Every enemy but a boss takes a fatal hit, from outside the battle's step (no drops).
    static void destroyAllButBoss(MainLayer& b) {
        for (const auto& n : std::vector<engine::NodePtr>(b.enemyLayer()->getChildren())) {
            auto& e = static_cast<Enemy&>(*n);
            if (!e.isBoss && e.state == E_STATE_ACTIVE) e.byHit(1e12);
        }
    }
    static bool hasBoss(MainLayer& b) {
        for (const auto& n : b.enemyLayer()->getChildren())
            if (static_cast<Enemy&>(*n).isBoss) return true;
        return false;
    }

    GameHarness game;
};

TEST_F(BattleLayerTest, EnemiesTakeConsecutiveTagsAndAWaveStartsOnlyWhenTheFieldIsClear) {
    MainLayer* b = enter(1);
    ASSERT_NE(b, nullptr);
    int wave = b->waveIndex();
    int nextTag = 2;
    for (int f = 0; f < 60 * 60 && !b->levelOver(); ++f) {
        const std::size_t before = b->enemyLayer()->getChildrenCount();
        game.step(1);
        for (const auto& n : b->enemyLayer()->getChildren())
            if (n->getTag() >= nextTag) {
                EXPECT_EQ(n->getTag(), nextTag) << "tags follow the order of creation";
                ++nextTag;
            }
        if (b->waveIndex() != wave) {
            EXPECT_EQ(b->waveIndex(), wave + 1);
            EXPECT_EQ(before, 0u) << "wave " << b->waveIndex() << " began with enemies on the field";
            wave = b->waveIndex();
        }
        if (f % 20 == 0) destroyAll(*b);
    }
    EXPECT_TRUE(b->levelOver());
    EXPECT_EQ(b->waveIndex(), b->waves().waveCount());
}

TEST_F(BattleLayerTest, TheFingerDragsThePlaneWithinItsMarginsAndALiftedFingerIsLetGo) {
    MainLayer* b = enter(2);
    ASSERT_NE(b, nullptr);
    Player& plane = *b->plane();
    const engine::Vec2 start = plane.getPosition();
    game.touchDown(start.x, start.y);
    game.step(1);
    game.touchMove(start.x - 2000, start.y);
    game.step(1);
    EXPECT_FLOAT_EQ(plane.getPositionX(), 37.5f);
    game.touchMove(start.x - 2000, start.y + 5000);
    game.step(1);
    EXPECT_FLOAT_EQ(plane.getPositionY(), display::height - 37.5f);
    // Lifted far from the last point: the next finger starts afresh, the old one moves nothing.
    game.touchUp(start.x + 300, start.y);
    game.step(1);
    const engine::Vec2 held = plane.getPosition();
    game.touchMove(start.x + 100, start.y);
    game.step(1);
    EXPECT_EQ(plane.getPosition(), held);
}

// A second bomb or hold inside the first one's second ends at the later end, not at the first.
TEST_F(BattleLayerTest, OverlappingBombsAndHoldsEndAtTheLatestEnd) {
    MainLayer* b = enter(2);
    ASSERT_NE(b, nullptr);
    command("bomb");
    game.step(30);
    command("bomb");
    command("clearEnemyAttack");
    game.step(45);
    EXPECT_TRUE(b->bombActive());
    EXPECT_FALSE(b->enemyWeaponsOn());
    game.step(20);
    EXPECT_FALSE(b->bombActive());
    EXPECT_TRUE(b->enemyWeaponsOn());
}

// A bomb burns for the 60 frames after the one it was dropped in, and enemy fire is held as long; a hold
// of its own (the shield fading) lasts 60 frames too.
TEST_F(BattleLayerTest, ABombAndAHoldOfEnemyFireLastSixtyFrames) {
    MainLayer* b = enter(2);
    ASSERT_NE(b, nullptr);
    command("bomb");
    int bombing = 0, held = 0;
    for (int f = 0; f < 90; ++f) {
        game.step(1);
        bombing += b->bombActive();
        held += !b->enemyWeaponsOn();
    }
    EXPECT_EQ(bombing, 60);
    EXPECT_EQ(held, 60);
    command("clearEnemyAttack");
    held = 0;
    for (int f = 0; f < 90; ++f) {
        game.step(1);
        held += !b->enemyWeaponsOn();
        EXPECT_FALSE(b->bombActive());
    }
    EXPECT_EQ(held, 60);
}

// The win starts 180 frames after the frame in which the field was found clear.
TEST_F(BattleLayerTest, TheWinStartsOneHundredAndEightyFramesAfterTheFieldIsClear) {
    MainLayer* b = enter(1);
    ASSERT_NE(b, nullptr);
    for (int f = 0; f < 60 * 60 && !b->levelOver(); ++f) {
        destroyAll(*b);
        game.step(1);
    }
    ASSERT_TRUE(b->levelOver());
    const std::uint64_t cleared = game.frame();
    while (b->plane()->state != P_STATE_BURN && game.frame() < cleared + 400)
        game.step(1);
    EXPECT_EQ(game.frame() - cleared, 180u);
}

// Fading enemy bullets hold their opacity while the battle is paused, and fade on when it resumes.
TEST_F(BattleLayerTest, FadingBulletsWaitWhileTheBattleIsPaused) {
    MainLayer* b = enter(2);
    ASSERT_NE(b, nullptr);
    for (int f = 0; f < 60 * 20 && b->enemyBullets().size() < 3; ++f) {
        b->plane()->hp = 1e9;
        game.step(1);
    }
    ASSERT_GE(b->enemyBullets().size(), 3u);
    std::vector<std::size_t> flying;
    for (std::size_t i = 0; i < b->enemyBullets().size(); ++i)
        if (b->enemyBullets().at(i).state == B_STATE_ACTIVE) flying.push_back(i);
    ASSERT_FALSE(flying.empty());
    command("clearEnemyAttack"); // every flying enemy bullet fades out
    command("pause");
    game.step(20);
    for (std::size_t i : flying) {
        EXPECT_EQ(b->enemyBullets().at(i).state, B_STATE_INVISIBLE) << i;
        EXPECT_EQ(b->enemyBullets().at(i).opacity, 255) << i;
    }
    command("continue");
    game.step(1);
    std::size_t faded = 0;
    for (std::size_t i = 0; i < b->enemyBullets().size(); ++i)
        faded +=
            b->enemyBullets().at(i).state == B_STATE_INVISIBLE && b->enemyBullets().at(i).opacity == 255 - 20;
    EXPECT_GE(faded, flying.size()) << "the fade goes on with the battle";
}

// The boss's star burst: the stars of one kind lie one over the other, the first in front (z 100 - i).
TEST_F(BattleLayerTest, TheBossStarBurstStacksEachKindFirstInFront) {
    MainLayer* b = enter(3);
    ASSERT_NE(b, nullptr);
    b->plane()->bbAttack = 1e12;
    std::map<int, std::vector<int>> zByKind;
    for (int f = 0; f < 60 * 120 && zByKind.empty(); ++f) {
        b->plane()->hp = 1e9;
        if (f % 30 == 0) command("bomb");
        game.step(1);
        for (std::size_t i = 0; i < b->rewards().size(); ++i) {
            const Reward& r = b->rewards().at(i);
            if (!r.isRun) zByKind[r.type].push_back(r.z);
        }
    }
    ASSERT_FALSE(zByKind.empty()) << "the boss never threw its stars";
    for (const auto& [kind, zs] : zByKind) {
        EXPECT_LE(kind, R_STAR3);
        for (std::size_t i = 0; i < zs.size(); ++i)
            EXPECT_EQ(zs[i], 100 - int(i + 1)) << "kind " << kind << " star " << i + 1;
    }
}

// The boss-level bomb tip keeps "BombTip" at 1 while it shows and stores 0 when it is closed.
TEST_F(BattleLayerTest, TheBossLevelBombTipIsMarkedSeenWhenClosed) {
    auto& settings = *engine::services().settings;
    settings.setInt("BombTip", 1);
    MainLayer* b = enter(3);
    ASSERT_NE(b, nullptr);
    engine::Node* box = nullptr;
    for (int f = 0; f < 60 * 120 && !box; ++f) {
        b->plane()->hp = 1e9;
        destroyAllButBoss(*b);
        game.step(1);
        box = game.scene()->getChildByTag(MainLayer::TAG_BOMB_TIP);
    }
    ASSERT_NE(box, nullptr) << "no bomb tip";
    ASSERT_TRUE(hasBoss(*b));
    EXPECT_EQ(settings.getInt("BombTip", 1), 1) << "marked seen before it was closed";
    game.step(30);
    game.tap(display::cx, 80);
    game.step(2);
    EXPECT_EQ(game.scene()->getChildByTag(MainLayer::TAG_BOMB_TIP), nullptr);
    EXPECT_EQ(settings.getInt("BombTip", 1), 0);
}

struct EndCase {
    const char* name;
    const char* answer; // to the revive offer
    bool won;
};
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}
const EndCase END_CASES[] = {{"Revived", "cbtLife", true}, {"Refused", "dead", false}};
class LevelEnd : public BattleLayerTest, public ::testing::WithParamInterface<EndCase> {};

// The level-end count waits while the plane is down: a revive after it would have reached 180 still wins.
TEST_P(LevelEnd, WaitsWhileThePlaneIsDown) {
    MainLayer* b = enter(1);
    ASSERT_NE(b, nullptr);
    for (int f = 0; f < 60 * 60 && !b->levelOver(); ++f) {
        destroyAll(*b);
        game.step(1);
    }
    ASSERT_TRUE(b->levelOver());
    game.step(100);
    b->plane()->byHit(1e12);
    ASSERT_LE(b->plane()->hp, 0);
    game.step(300);
    EXPECT_EQ(game.sceneName(), "MainScene") << "the battle ended while the plane was down";
    command(GetParam().answer);
    for (int f = 0; f < 60 * 20 && game.sceneName() == "MainScene"; ++f)
        game.step(1);
    ASSERT_EQ(game.sceneName(), "IndexScene");
    for (int f = 0; f < 600 && !game.scene()->getChildByTag(IndexScene::TAG_CONTENT); ++f)
        game.step(1);
    const LevelProgress* e = dataUser::getLevels().find(1);
    EXPECT_EQ(e && e->star > 0, GetParam().won);
}
INSTANTIATE_TEST_SUITE_P(Answers, LevelEnd, ::testing::ValuesIn(END_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

// The bonus waves come after the first wave at the earliest and before the boss wave at the latest.
TEST_F(BattleLayerTest, BonusWavesNeverComeFirstOrLast) {
    for (const auto& [level, special] : dataLevel::specialWaves()) {
        const LevelWaves plain = *dataLevel::getLevel(level);
        int inserted = 0;
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            engine::services().random.seed(seed);
            auto b = MainLayer::create(level, 1000);
            const LevelWaves& w = b->waves();
            if (w.waveCount() == plain.waveCount()) continue;
            ++inserted;
            ASSERT_EQ(w.waveCount(), plain.waveCount() + int(special.wave.size())) << level;
            EXPECT_EQ(w.wave(1).entries.size(), plain.wave(1).entries.size()) << level;
            EXPECT_EQ(w.waves.back().entries.size(), plain.waves.back().entries.size()) << level;
            EXPECT_EQ(w.waves.back().hpFactor, plain.waves.back().hpFactor) << level;
        }
        if (special.probability2 >= 0.3) {
            EXPECT_GT(inserted, 0) << "level " << level << " never inserts its bonus waves";
        }
    }
}

// Two battles started within the same second plan the same drops; another second plans others.
TEST_F(BattleLayerTest, TheDropsFollowTheClocksSecond) {
    auto& clock = static_cast<engine::FixedClock&>(*engine::services().clock);
    auto planAt = [&](const char* iso) {
        clock.set(*engine::DateTime::parseIso(iso));
        engine::services().random.seed(99);
        return MainLayer::create(5, 2000)->dropPlan();
    };
    const DropPlan a = planAt("2026-05-01T10:00:00"), b = planAt("2026-05-01T10:00:00"),
                   c = planAt("2026-05-01T10:00:07");
    EXPECT_EQ(a.kinds, b.kinds);
    EXPECT_NE(a.kinds, c.kinds);
}

} // namespace
