// Leaving a battle by any road takes everything it shows with it: while the next screen fades in, the
// battle fading out behind it still plays, and what blows up or shakes there must stay there.
#include "app/MyApp.h"
#include "app/battle/BattleNames.h"
#include "app/layers/LoadingLayer.h"
#include "app/layers/MainLayer.h"
#include "app/sprites/Enemy.h"
#include "app/sprites/Player.h"
#include "app/tables/dataLevel.h"
#include "configofgame.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/Events.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/ui/Lookup.h"
#include "engine/ui/Widget.h"
#include "support/BattleBot.h"
#include "support/GameHarness.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

enum class Road { Escape, PauseQuit, Win, Loss };
struct LeaveCase {
    const char* name;
    Road road;
};
void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

int countNamed(const engine::Node& n, const std::string& name) {
    int count = n.getName() == name;
    for (const auto& c : n.getChildren())
        count += countNamed(*c, name);
    return count;
}

class LeaveBattle : public ::testing::TestWithParam<LeaveCase> {
  protected:
    void SetUp() override { startWithTipsSeen(game); }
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
    void tapWidget(const std::string& path) {
        auto* w = engine::ui::seekWidgetByPath(game.scene(), path);
        ASSERT_NE(w, nullptr) << path;
        const engine::Size s = w->getContentSize();
        const engine::Vec2 p = w->convertToWorldSpace({s.width / 2, s.height / 2});
        game.tap(p.x, p.y);
        game.step(2);
    }
    // Everything on the field blows up, and the plane is hit (it shakes its scene while invulnerable).
    static void blowUp(MainLayer& b, const WaveEntry& spawn) {
        if (auto e = Enemy::newEnemy(spawn.enemyID, spawn.positionID)) b.enemyLayer()->addChild(e, 1000);
        for (const auto& n : std::vector<engine::NodePtr>(b.enemyLayer()->getChildren()))
            static_cast<Enemy&>(*n).byHit(1e12);
        if (b.plane()->hp > 0) b.plane()->byHit(1);
    }

    // Enters level 2's battle and plays 200 frames of it.
    MainLayer* enterBattle() {
        MyApp::enterLoadingScene(2, dataLevel::getLevelInfo(2)->enemyPower);
        for (int i = 0; i < 600 && !battle(); ++i)
            game.step(1);
        game.step(40);
        MainLayer* b = battle();
        if (!b) return nullptr;
        // A field in full play: enemies, bullets, the plane hit now and then.
        for (int f = 0; f < 200; ++f) {
            b->plane()->hp = 1e9;
            game.step(1);
        }
        return b;
    }
    // Takes the case's road out of the battle.
    void leave(MainLayer& b) {
        switch (GetParam().road) {
        case Road::Escape:
            game.key(engine::KeyCode::Back);
            break;
        case Road::PauseQuit:
            tapWidget("Button_3");
            game.step(30); // past the pause dialog's guard against a double tap
            tapWidget("Panel_1/Button_2");
            break;
        case Road::Win:
            for (int f = 0; f < 60 * 60 && !b.levelOver(); ++f) {
                for (const auto& n : std::vector<engine::NodePtr>(b.enemyLayer()->getChildren()))
                    static_cast<Enemy&>(*n).byHit(1e12);
                game.step(1);
            }
            ASSERT_TRUE(b.levelOver());
            break;
        case Road::Loss:
            b.plane()->hp = 1;
            b.plane()->byHit(1e12);
            game.step(2);
            command("dead");
            break;
        }
    }

    GameHarness game;
};

TEST_P(LeaveBattle, NothingOfTheBattleShowsOnTheNextScreen) {
    MainLayer* b = enterBattle();
    ASSERT_NE(b, nullptr);
    const WaveEntry spawn = dataLevel::getLevel(2)->wave(1).entries.front();
    leave(*b);

    std::weak_ptr<MainLayer> leaving = std::static_pointer_cast<MainLayer>(b->shared_from_this());
    int fadingFrames = 0;
    for (int f = 0; f < 60 * 10 && (leaving.lock() || game.sceneName() != "IndexScene"); ++f) {
        game.step(1);
        if (game.sceneName() != "IndexScene") continue;
        if (auto old = leaving.lock()) {
            ++fadingFrames;
            blowUp(*old, spawn);
        }
        EXPECT_EQ(countNamed(*game.scene(), "explosion"), 0) << "frame " << f;
        EXPECT_EQ(game.scene()->getPositionX(), 0) << "the next screen shook, frame " << f;
    }
    ASSERT_EQ(game.sceneName(), "IndexScene");
    EXPECT_GT(fadingFrames, 0) << "the battle never faded out behind the next screen";
    EXPECT_FALSE(leaving.lock()) << "the battle outlived its road";
    game.step(60);
    EXPECT_EQ(countNamed(*game.scene(), "explosion"), 0);
}

// The loading animation's pictures leave once the battle has replaced the loading screen, and are decoded
// ahead again on every road that ends in the home scene's loading screen, which then shows them without a
// decode on the game thread.
TEST_P(LeaveBattle, TheLoadingAnimationWaitsOutTheBattleUndecoded) {
    auto& textures = engine::TextureCache::instance();
    MainLayer* b = enterBattle();
    ASSERT_NE(b, nullptr);
    for (const std::string& p : LoadingLayer::animationPictures()) {
        EXPECT_EQ(textures.getTextureForKey(p), nullptr) << p;
        EXPECT_FALSE(textures.isPreloading(p)) << p;
    }
    leave(*b);
    if (GetParam().road == Road::Escape) return; // the home scene without a loading screen
    auto ready = [&] {
        for (const std::string& p : LoadingLayer::animationPictures())
            if (!textures.isPreloading(p) && !textures.getTextureForKey(p)) return false;
        return true;
    };
    for (int f = 0; f < 60 * 10 && game.sceneName() != "IndexScene"; ++f) {
        const bool wasReady = ready();
        const std::size_t decodes = textures.gameThreadDecodes();
        game.step(1);
        if (game.sceneName() != "IndexScene") continue;
        EXPECT_TRUE(wasReady) << "frame " << f;
        EXPECT_EQ(textures.gameThreadDecodes(), decodes);
        for (const std::string& p : LoadingLayer::animationPictures())
            EXPECT_NE(textures.getTextureForKey(p), nullptr) << p;
    }
    EXPECT_EQ(game.sceneName(), "IndexScene");
}

// Level 2's battle, 40 frames in, on a fresh start with the tips seen.
MainLayer* enterLevel2(GameHarness& game) {
    startWithTipsSeen(game);
    MyApp::enterLoadingScene(2, dataLevel::getLevelInfo(2)->enemyPower);
    BattleBot bot(game);
    for (int i = 0; i < 600 && !bot.battle(); ++i)
        game.step(1);
    game.step(40);
    return bot.battle();
}

// Clears the field until the level is over (its end counts down to the win).
void clearTheField(GameHarness& game, MainLayer& b) {
    for (int f = 0; f < 60 * 60 && !b.levelOver(); ++f) {
        for (const auto& n : std::vector<engine::NodePtr>(b.enemyLayer()->getChildren()))
            static_cast<Enemy&>(*n).byHit(1e12);
        game.step(1);
    }
}

// The end banners' atlas does not wait decoded through the battle: it is decoded when the field is
// cleared (the win comes MainLayer::LEVEL_END_FRAMES later; the enemies' atlas leaves first) or the plane
// goes down (the revive offer opens first), and the banner then shows it without a decode on the game
// thread.
TEST(EndBanner, IsDecodedOnlyAsTheBattleEnds) {
    for (const bool win : {true, false}) {
        SCOPED_TRACE(win ? "win" : "loss");
        GameHarness game;
        auto& textures = engine::TextureCache::instance();
        MainLayer* b = enterLevel2(game);
        ASSERT_NE(b, nullptr);
        auto decodedAhead = [&] {
            return textures.isPreloading(GAME_IMAGE.GAME_OVER_IMAGE) ||
                   textures.getTextureForKey(GAME_IMAGE.GAME_OVER_IMAGE);
        };
        for (int f = 0; f < 100; ++f) {
            EXPECT_FALSE(decodedAhead()) << "frame " << f;
            game.step(1);
        }
        if (win) {
            ASSERT_NE(textures.getTextureForKey(GAME_IMAGE.ENEMY_PLANE_IMAGE), nullptr);
            clearTheField(game, *b);
            ASSERT_TRUE(b->levelOver());
            // No enemy comes again: their atlas makes room for the banner's, decoded a moment later.
            EXPECT_EQ(textures.getTextureForKey(GAME_IMAGE.ENEMY_PLANE_IMAGE), nullptr);
            EXPECT_FALSE(decodedAhead());
            game.step(int(MainLayer::HAND_BACK_DELAY * 60) + 2);
        } else {
            // Any hit downs it; the enemies' fire comes to the unmoving plane.
            for (int f = 0; f < 60 * 60 && b->plane()->hp > 0; ++f) {
                if (b->plane()->hp > 1) b->plane()->hp = 1;
                game.step(1);
            }
            ASSERT_LE(b->plane()->hp, 0);
        }
        EXPECT_TRUE(decodedAhead());
        const std::size_t decodes = textures.gameThreadDecodes();
        if (win) {
            game.step(MainLayer::LEVEL_END_FRAMES + 10);
        } else {
            game.step(30); // the revive offer, refused
            engine::EventCustom e(MainLayer::CHANNEL, battle::command::LOSE);
            engine::eventDispatcher().dispatchCustomEvent(e);
            game.step(2);
        }
        EXPECT_NE(textures.getTextureForKey(GAME_IMAGE.GAME_OVER_IMAGE), nullptr) << "the banner shows";
        EXPECT_EQ(textures.gameThreadDecodes(), decodes);
    }
}

// Once the battle is won no bomb can go off: the bomb's atlas (the largest of the battle's) leaves while
// the win plays, as soon as no flash holds it; a flash begun just before the win plays out whole first.
TEST(WonBattle, LetsTheBombsAtlasGoOnceNoFlashPlays) {
    for (const bool bombed : {false, true}) {
        SCOPED_TRACE(bombed ? "a bomb just before the win" : "no bomb");
        GameHarness game;
        auto& textures = engine::TextureCache::instance();
        MainLayer* b = enterLevel2(game);
        ASSERT_NE(b, nullptr);
        ASSERT_NE(textures.getTextureForKey(GAME_IMAGE.BB_ANIM_IMAGE), nullptr);
        clearTheField(game, *b);
        ASSERT_TRUE(b->levelOver());
        // The win begins MainLayer::LEVEL_END_FRAMES after the field is cleared.
        game.step(MainLayer::LEVEL_END_FRAMES - 10);
        if (bombed) {
            engine::EventCustom e(MainLayer::CHANNEL, battle::command::BOMB);
            engine::eventDispatcher().dispatchCustomEvent(e);
        }
        game.step(12);
        ASSERT_EQ(b->plane()->state, P_STATE_BURN) << "the win has begun";
        EXPECT_EQ(engine::AnimationCache::instance().getAnimation("bb2"), nullptr);
        EXPECT_EQ(engine::SpriteFrameCache::instance().getSpriteFrameByName("bb2_1.png"), nullptr);
        if (!bombed) {
            EXPECT_EQ(textures.getTextureForKey(GAME_IMAGE.BB_ANIM_IMAGE), nullptr);
            continue;
        }
        // The flash (21 pictures at 0.1 s) shows every picture to its end, then its atlas goes.
        auto flashing = [&]() -> const engine::Sprite* {
            for (const auto& c : b->getChildren())
                if (auto* s = dynamic_cast<const engine::Sprite*>(c.get());
                    s && s->getTexture() && s->getTexture()->key().find("bb_anim") != std::string::npos)
                    return s;
            return nullptr;
        };
        ASSERT_NE(flashing(), nullptr);
        int frames = 0;
        for (; flashing() && frames < 300; ++frames) {
            EXPECT_NE(textures.getTextureForKey(GAME_IMAGE.BB_ANIM_IMAGE), nullptr) << "frame " << frames;
            game.step(1);
        }
        EXPECT_GT(frames, 100);
        EXPECT_LT(frames, 300);
        game.step(1);
        EXPECT_EQ(textures.getTextureForKey(GAME_IMAGE.BB_ANIM_IMAGE), nullptr);
        EXPECT_EQ(game.sceneName(), "MainScene") << "gone while the win still plays";
    }
}

// Every road home takes what only the battle showed with it once the battle has faded out: the bomb's
// atlas, the largest, and the bullets' hit spark stand for them all (the back key builds the home at once,
// without a loading screen).
TEST_P(LeaveBattle, WhatOnlyTheBattleShowedLeavesOnceItHasFadedOut) {
    auto& textures = engine::TextureCache::instance();
    MainLayer* b = enterBattle();
    ASSERT_NE(b, nullptr);
    ASSERT_NE(textures.getTextureForKey(GAME_IMAGE.BB_ANIM_IMAGE), nullptr);
    ASSERT_NE(textures.getTextureForKey(GAME_IMAGE.ANIMATION_HIT_IMAGE), nullptr);
    std::weak_ptr<MainLayer> leaving = std::static_pointer_cast<MainLayer>(b->shared_from_this());
    leave(*b);
    for (int f = 0; f < 60 * 10 && (leaving.lock() || engine::Director::instance().isInTransition()); ++f)
        game.step(1);
    ASSERT_FALSE(leaving.lock());
    game.step(2);
    EXPECT_EQ(game.sceneName(), "IndexScene");
    EXPECT_EQ(textures.getTextureForKey(GAME_IMAGE.BB_ANIM_IMAGE), nullptr);
    EXPECT_EQ(engine::AnimationCache::instance().getAnimation("burn"), nullptr);
    // The bullets' hit spark, looked up by the battle's first hit, goes too.
    EXPECT_EQ(textures.getTextureForKey(GAME_IMAGE.ANIMATION_HIT_IMAGE), nullptr);
}

const LeaveCase ROADS[] = {
    {"Escape", Road::Escape}, {"PauseQuit", Road::PauseQuit}, {"Win", Road::Win}, {"Loss", Road::Loss}};
INSTANTIATE_TEST_SUITE_P(Roads, LeaveBattle, ::testing::ValuesIn(ROADS),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
