// Whole battles played by the headless bot from a new record: levels won, and the record afterwards.
#include "app/MyApp.h"
#include "app/layers/MainLayer.h"
#include "app/scenes/IndexScene.h"
#include "app/tables/dataLevel.h"
#include "app/tables/dataUser.h"
#include "configofgame.h"
#include "engine/Services.h"
#include "engine/SpriteFrameCache.h"
#include "engine/UserSettings.h"
#include "support/BattleBot.h"
#include "support/GameHarness.h"
#include "support/PowerLoadout.h"
#include <filesystem>

#include <gtest/gtest.h>

namespace {

struct Outcome {
    bool won = false;
    bool finished = false;
    int frames = 0;
};

Outcome playLevel(GameHarness& game, int level, int maxFrames = 60 * 60 * 6) {
    BattleBot bot(game);
    MyApp::enterLoadingScene(level, dataLevel::getLevelInfo(level)->enemyPower);
    Outcome o;
    bool seenBattle = false;
    for (; o.frames < maxFrames; ++o.frames) {
        bot.play();
        game.step(1);
        if (game.sceneName() == "MainScene") seenBattle = true;
        if (seenBattle && game.sceneName() == "IndexScene") {
            o.finished = true;
            break;
        }
    }
    // The home scene settles a win once its loading animation and preload are over.
    for (int i = 0; i < 600 && o.finished && !game.scene()->getChildByTag(IndexScene::TAG_CONTENT); ++i)
        game.step(1);
    o.won = o.finished && dataUser::getLevels().find(level) && dataUser::getLevels().find(level)->star > 0;
    return o;
}

TEST(BattlePlay, TheBotWinsTheFirstFourLevelsFromANewRecord) {
    GameHarness game;
    dataUser::load();
    game.start();
    game.step(200);
    game.tap(320, 400); // past the splash
    game.step(120);
    const int energy = dataUser::getEnergy();
    int spent = 0;
    for (int level = 1; level <= 4; ++level) {
        const int coins = dataUser::getCoins();
        Outcome o = playLevel(game, level);
        ASSERT_TRUE(o.finished) << "level " << level << " did not end in " << o.frames << " frames";
        ASSERT_TRUE(o.won) << "level " << level << " was lost";
        const LevelProgress* e = dataUser::getLevels().find(level);
        EXPECT_GE(e->star, 1) << level;
        EXPECT_EQ(e->time, 1) << level;
        EXPECT_EQ(e->total, 1) << level;
        EXPECT_GE(dataUser::getCoins(), coins) << level;
        spent += dataLevel::getLevelInfo(level)->engine;
        EXPECT_EQ(dataUser::getEnergy(), energy - spent) << level;
    }
    const TaskState& t = dataUser::getTask();
    EXPECT_EQ(t.task51.num, 3); // levels 1, 2, 3
    EXPECT_EQ(t.task53.num, 1); // level 4, a boss level by the win screen's list
    // What the record holds is in the save file.
    dataUser::load();
    EXPECT_EQ(dataUser::getLevels().find(4)->total, 1);
}

} // namespace

namespace {

// Pictures of a battle in play, for looking at: mid-battle with its bullets, and the boss with its HUD.
TEST(BattlePlay, ScreenshotsOfABattleAndItsBoss) {
    GameHarness game;
    startLevelWithPlaneOfItsPower(game, 24);
    BattleBot bot(game);
    const std::string dir = std::string(HALVORINTH_GEN_DIR) + "/shots";
    std::filesystem::create_directories(dir);
    bool midShot = false, bossShot = false;
    int bossFrames = 0;
    for (int f = 0; f < 60 * 60 * 5 && !(midShot && bossShot); ++f) {
        bot.play();
        game.step(1);
        MainLayer* b = bot.battle();
        if (!b) continue;
        if (!midShot && b->enemyBullets().size() + b->playerBullets().size() > 120) {
            EXPECT_TRUE(game.screenshot(dir + "/battle_mid.png"));
            midShot = true;
        }
        bool boss = false;
        for (const auto& n : b->enemyLayer()->getChildren())
            boss = boss || static_cast<Enemy&>(*n).isBoss;
        if (boss && ++bossFrames == 400) {
            EXPECT_TRUE(game.screenshot(dir + "/battle_boss.png"));
            bossShot = true;
        }
    }
    EXPECT_TRUE(midShot);
    EXPECT_TRUE(bossShot);
}

} // namespace
