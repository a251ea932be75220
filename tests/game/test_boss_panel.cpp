// The boss panel in a boss fight: the boss fills the top of the screen, so its name and hp bar keep to the
// bottom, between the bomb and shield buttons, on every boss.
#include "app/MyApp.h"
#include "app/layers/MainLayer.h"
#include "app/sprites/Enemy.h"
#include "app/tables/dataLevel.h"
#include "engine/ui/Lookup.h"
#include "support/BattleBot.h"
#include "support/GameHarness.h"
#include "support/PowerLoadout.h"
#include <gtest/gtest.h>
#include <set>

namespace {

// A node's bounding box is in its parent's coordinates, so two opposite corners go through the
// parent's transform. Taking the minimum and the absolute difference keeps width and height
// positive even if an axis is flipped. The node must have a parent.
engine::Rect screenBox(const engine::Node* n) {
    const engine::Rect b = n->getBoundingBox();
    const engine::Vec2 a = n->getParent()->convertToWorldSpace({b.minX(), b.minY()});
    const engine::Vec2 c = n->getParent()->convertToWorldSpace({b.maxX(), b.maxY()});
    return {std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x), std::abs(c.y - a.y)};
}

TEST(BossPanel, TheBossesNameAndBarStayClearOfEveryBoss) {
    std::set<std::string> bosses;
    for (int level = 1; level <= dataLevel::getLevelCnt() && bosses.size() < 5; ++level) {
        const auto info = dataLevel::getLevelInfo(level);
        // insert runs last, so a level without a boss adds nothing, and its false result skips a
        // boss already fought at a lower level.
        if (!info || !info->bossTexture || !bosses.insert(*info->bossTexture).second) continue;
        SCOPED_TRACE("level " + std::to_string(level));
        GameHarness game;
        startLevelWithPlaneOfItsPower(game, level);
        BattleBot bot(game);
        int fightFrames = 0;
        // At most 18000 frames are played, so a battle that never reaches its boss still ends.
        for (int f = 0; f < 60 * 60 * 5 && fightFrames < 300; ++f) {
            bot.play();
            game.step(1);
            MainLayer* battle = bot.battle();
            if (!battle) continue;
            const Enemy* boss = nullptr;
            for (const auto& n : battle->enemyLayer()->getChildren())
                if (static_cast<Enemy&>(*n).isBoss) boss = static_cast<Enemy*>(n.get());
            engine::Node* panel = engine::ui::seekWidgetByName(game.scene(), "Panel_7");
            // Frames without both a boss and a visible panel are not counted, so the count below
            // proves that the checks really ran.
            if (!boss || !panel || !panel->isVisible()) continue;
            ++fightFrames;
            const engine::Rect p = screenBox(panel), b = boss->getBox();
            // Heights grow upwards: the panel's top must be lower than the boss's bottom.
            ASSERT_LT(p.maxY(), b.minY()) << "the boss panel under the boss, frame " << f;
            for (const char* button : {"Button_1", "Button_2"})
                ASSERT_FALSE(p.intersectsRect(screenBox(engine::ui::seekWidgetByName(game.scene(), button))))
                    << button;
            ASSERT_GE(p.minY(), 0);
        }
        EXPECT_GE(fightFrames, 300) << "no boss fight seen";
    }
    EXPECT_EQ(bosses.size(), 5u);
}

} // namespace
