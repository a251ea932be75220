// The loading screen before a battle: its timeline from the intro to the battle scene, the boss art it
// chooses from the level's last wave, a level without a boss, a missing boss file. Pictures of the
// loading screen go to battle-screens/ in the build folder.
#include "app/MyApp.h"
#include "app/ScreenRegistry.h"
#include "app/layers/LoadingLayer.h"
#include "app/tables/dataLevel.h"
#include "app/tables/dataUser.h"
#include "engine/Animation.h"
#include "engine/Armature.h"
#include "engine/ArmatureDataManager.h"
#include "engine/Director.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "support/GameHarness.h"

#include "engine/Services.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

std::filesystem::path shotFolder() {
    auto folder = std::filesystem::path(GAME_BINARY).parent_path() / "battle-screens";
    std::filesystem::create_directories(folder);
    return folder;
}

class LoadingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dataUser::load();
        engine::ArmatureDataManager::instance().removeAll();
        engine::AnimationCache::instance().removeAll();
        // Counts the battle scenes built; each builds one background.
        registerScreen(ScreenId::MainBg, [this](const ScreenArgs& a) {
            ++battles;
            battleLevel = std::get<LevelArg>(a).levelId;
            return engine::NodePtr(engine::Layer::create());
        });
    }

    engine::Armature* armature() const {
        auto* layer = game.findByName("LoadingLayer");
        if (!layer || layer->getChildren().empty()) return nullptr;
        return dynamic_cast<engine::Armature*>(layer->getChildren().front().get());
    }
    std::string movement() const {
        auto* a = armature();
        return a ? a->getAnimation()->getCurrentMovementID() : std::string();
    }
    // The last load step adds the battle's frame animations.
    static bool levelLoaded() { return engine::AnimationCache::instance().getAnimation("bb2") != nullptr; }

    // Steps until `until` holds, at most `limit` frames; the number of frames stepped.
    int stepUntil(const std::function<bool()>& until, int limit = 2000) {
        int n = 0;
        while (!until() && n < limit) {
            game.step();
            ++n;
        }
        return n;
    }

    GameHarness game;
    int battles = 0, battleLevel = 0;
};

TEST_F(LoadingTest, IntroLoopWhileLoadingTwoSecondsHoldThenTheBattleOnce) {
    MyApp::enterLoadingScene(3, 1200);
    game.step();
    ASSERT_EQ(game.sceneName(), "LoadingScene");
    ASSERT_NE(armature(), nullptr);
    EXPECT_EQ(armature()->getPosition(), (engine::Vec2{320, 480}));
    EXPECT_EQ(movement(), "loading1");

    // Nothing of the level loads during the intro.
    stepUntil([&] { return movement() != "loading1"; });
    EXPECT_EQ(movement(), "loading2");
    EXPECT_FALSE(levelLoaded());
    EXPECT_EQ(engine::SpriteFrameCache::instance().getSpriteFrameByName("warning_arrow.png"), nullptr);

    // The load is spread over several frames rather than done in one.
    const int loadFrames = stepUntil(levelLoaded);
    EXPECT_GE(loadFrames, 5);
    EXPECT_LT(loadFrames, 60);
    EXPECT_TRUE(levelLoaded());
    EXPECT_TRUE(game.screenshot((shotFolder() / "loading.png").string()));

    // The loop holds 2 s after the load, then the last movement plays; the battle comes when it ends.
    game.step(119);
    EXPECT_EQ(movement(), "loading2");
    game.step(2);
    EXPECT_EQ(movement(), "loading3");
    EXPECT_EQ(battles, 0);
    const int lastMovement = stepUntil([&] { return battles > 0; });
    EXPECT_GT(lastMovement, 1);
    EXPECT_EQ(battleLevel, 3);
    game.step(120);
    EXPECT_EQ(game.sceneName(), "MainScene");
    EXPECT_EQ(battles, 1);
}

TEST_F(LoadingTest, BossArtComesFromTheLastWaveAndALevelWithoutABossLoadsNone) {
    struct Case {
        int level;
        int boss; // 0: none
    };
    for (Case c : {Case{1, 0}, Case{3, 1}, Case{11, 2}, Case{41, 4}, Case{8, 0}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        engine::ArmatureDataManager::instance().removeAll();
        engine::SpriteFrameCache::instance().removeAllSpriteFrames();
        auto steps = LoadingLayer::levelLoadSteps(c.level);
        for (auto& s : steps) {
            if (s.run()) continue;
            int frames = stepUntil(s.done, 300);
            ASSERT_LT(frames, 300) << s.what << " never finished";
        }
        for (int boss = 1; boss <= 5; ++boss)
            EXPECT_EQ(engine::ArmatureDataManager::instance().getArmatureData("b" + std::to_string(boss)) !=
                          nullptr,
                      boss == c.boss)
                << "boss " << boss;
        EXPECT_EQ(engine::SpriteFrameCache::instance().getSpriteFrameByName("warning_arrow.png") != nullptr,
                  c.boss != 0);
        // The rest of the battle's art is there either way.
        EXPECT_NE(engine::SpriteFrameCache::instance().getSpriteFrameByName("burn1.png"), nullptr);
        EXPECT_NE(engine::AnimationCache::instance().getAnimation("hit"), nullptr);
    }
}

TEST(LoadingBoss, TheFirstBossEntryOfTheLastWaveDecides) {
    auto wave = [](std::vector<int> ids) {
        Wave w;
        for (int id : ids) {
            WaveEntry e;
            e.enemyID = id;
            w.entries.push_back(e);
        }
        return w;
    };
    struct Case {
        const char* name;
        std::vector<Wave> waves;
        int boss;
    };
    const Case cases[] = {
        {"no waves", {}, 0},
        {"boss after minions", {wave({1, 2}), wave({7, 300002, 100001})}, 3},
        {"boss in an earlier wave only", {wave({200001}), wave({5})}, 0},
        {"exactly 100000 is no boss", {wave({100000, 410001})}, 4},
        {"second number of a boss", {wave({510101})}, 5},
    };
    for (const Case& c : cases) {
        LevelWaves level;
        level.waves = c.waves;
        EXPECT_EQ(LoadingLayer::bossOfLastWave(level), c.boss) << c.name;
    }
    // Every boss level of the tables ends with its boss.
    EXPECT_EQ(LoadingLayer::bossOfLastWave(*dataLevel::getLevel(3)), 1);
    EXPECT_EQ(LoadingLayer::bossOfLastWave(*dataLevel::getLevel(1)), 0);
    // Their beams' atlas is decoded ahead only where a boss fires them.
    EXPECT_TRUE(LoadingLayer::bossesFireBeams(*dataLevel::getLevel(51)));
    EXPECT_FALSE(LoadingLayer::bossesFireBeams(*dataLevel::getLevel(1)));
    EXPECT_FALSE(LoadingLayer::bossesFireBeams(LevelWaves{}));
}

// The purge before a battle: the pictures only the menus show leave, with their frames, those the battle
// shows stay or come back before it is built, and the home scene after the battle has the menus' again,
// while what only the battle showed leaves once the battle has faded out, before the menus' pictures are
// decoded again.
TEST_F(LoadingTest, ThePurgeDropsWhatOnlyTheMenusShowAndHomeLoadsItAgain) {
    struct Picture {
        const char *texture, *frame;
        bool atHome, inBattle;
    };
    const Picture pictures[] = {
        {"res/cui/newui/qitauijiemian.png", "zhuuiclick.png", true, false},
        {"res/cui/newui/zhuye1/NewUi0.png", "home_slot_body.png", true, false},
        {"res/cui/newui/zhujiemian.png", nullptr, true, false},
        {"res/cui/newui/tongyong.png", "zhonganniulan.png", true, true}, // the HUD's
        {"res/prop/prop.png", nullptr, true, true},
        {"res/animation/bb_anim.png", "bb2_1.png", false, true}, // the bomb's, held by its animation
    };
    auto expectLoaded = [&](const char* when, bool battle) {
        for (const Picture& p : pictures) {
            SCOPED_TRACE(std::string(when) + ": " + p.texture);
            const bool loaded = battle ? p.inBattle : p.atHome;
            EXPECT_EQ(engine::TextureCache::instance().getTextureForKey(p.texture) != nullptr, loaded);
            if (p.frame) {
                EXPECT_EQ(engine::SpriteFrameCache::instance().getSpriteFrameByName(p.frame) != nullptr, loaded);
            }
        }
    };
    auto homeBuilt = [&] { return game.sceneName() == "IndexScene" && game.findByName("newIndex"); };

    MyApp::enterIndexScene();
    ASSERT_LT(stepUntil(homeBuilt, 600), 600);
    expectLoaded("home", false);

    MyApp::enterLoadingScene(51, 1200);
    ASSERT_LT(stepUntil([&] { return battles > 0; }), 2000);
    game.step(60);
    ASSERT_EQ(game.sceneName(), "MainScene");
    expectLoaded("battle", true);

    MyApp::enterIndexScene(0);
    auto& textures = engine::TextureCache::instance();
    int fading = 0;
    for (game.step(); engine::Director::instance().isInTransition(); game.step()) {
        ++fading;
        EXPECT_FALSE(textures.isPreloading("res/cui/newui/qitauijiemian.png")) << "frame " << fading;
    }
    EXPECT_GT(fading, 0);
    game.step();
    EXPECT_EQ(textures.getTextureForKey("res/animation/bb_anim.png"), nullptr) << "gone before the menus decode";
    EXPECT_TRUE(textures.isPreloading("res/cui/newui/qitauijiemian.png"));
    ASSERT_LT(stepUntil(homeBuilt, 600), 600);
    expectLoaded("home again", false);
}

// What the menus decoded ahead and never loaded (the splash decodes the home's pictures, and a level is
// entered before the home takes them) leaves at the loading screen's purge, while the level's own
// pictures wait decoded for the battle.
TEST_F(LoadingTest, ThePurgeDropsWhatTheMenusDecodedAheadAndNeverLoaded) {
    const char* menusOnly = "res/cui/newui/qitauijiemian.png";
    const char* bossBeams = "res/enemy/laser/e_laser.png";
    auto& textures = engine::TextureCache::instance();
    game.start();
    ASSERT_LT(stepUntil([&] { return textures.isPreloading(menusOnly); }, 300), 300);
    MyApp::enterLoadingScene(51, 1200);
    ASSERT_LT(stepUntil([&] { return battles > 0; }), 2000);
    EXPECT_FALSE(textures.isPreloading(menusOnly));
    EXPECT_EQ(textures.getTextureForKey(menusOnly), nullptr);
    EXPECT_TRUE(textures.isPreloading(bossBeams)) << "taken only when the boss fires them";
}

// A picture decoded ahead and never taken stays decoded for the whole battle: the tip's preview plane
// only while the tip is to come, the bosses' beams only where a boss fires them.
TEST_F(LoadingTest, PicturesAreDecodedAheadOnlyForABattleThatTakesThem) {
    struct Case {
        int level, fightingGuide;
        bool plane, beams;
    };
    for (Case c : {Case{51, 1, true, true}, Case{51, 0, false, true}, Case{1, 0, false, false}}) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " tip " + std::to_string(c.fightingGuide));
        engine::services().settings->setInt("FightingGuide", c.fightingGuide);
        const auto pictures = LoadingLayer::levelPictures(c.level);
        auto has = [&](const char* p) { return std::find(pictures.begin(), pictures.end(), p) != pictures.end(); };
        EXPECT_EQ(has("res/player/plane0.png"), c.plane);
        EXPECT_EQ(has("res/enemy/laser/e_laser.png"), c.beams);
        EXPECT_TRUE(has("res/guide/guideRes.png"));
    }
}

TEST_F(LoadingTest, AMissingBossFileIsReportedAndTheLoadGoesOn) {
    testing::internal::CaptureStdout();
    EXPECT_FALSE(LoadingLayer::loadBossArt(77));
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("res/boss/b77"), std::string::npos) << out;
    EXPECT_TRUE(LoadingLayer::loadBossArt(2));
    EXPECT_NE(engine::ArmatureDataManager::instance().getArmatureData("b2"), nullptr);
}

} // namespace
