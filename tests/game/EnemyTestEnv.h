// A bare battle field for enemies and bosses: the game booted headless on a 640 × 960 screen, the enemy
// and explosion atlases and the "burn" animation loaded as the loading screen leaves them, and one layer
// standing in for the battle's enemy layer. Also a listener for the HUD channel.
#pragma once
#include "app/sprites/Boss.h"
#include "app/sprites/Enemy.h"
#include "app/sprites/Turret.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Animation.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/Events.h"
#include "engine/Scene.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

struct HudReport {
    std::string type;
    double data;
};

class EnemyField : public ::testing::Test {
  protected:
    void SetUp() override {
        game.start();
        display::addSpriteFramesWithFile(GAME_IMAGE.ENEMY_PLANE_FILE, GAME_IMAGE.ENEMY_PLANE_IMAGE);
        display::addSpriteFramesWithFile(GAME_IMAGE.ANIMATION_BURN_FILE, GAME_IMAGE.ANIMATION_BURN_IMAGE);
        auto burn = engine::Animation::create({}, 0.05f);
        for (int i = 1; i <= 6; ++i)
            ASSERT_TRUE(burn->addSpriteFrameWithName("burn" + std::to_string(i) + ".png"));
        engine::AnimationCache::instance().addAnimation(burn, "burn");

        auto scene = engine::Scene::create();
        layer = engine::Layer::create();
        scene->addChild(layer);
        engine::Director::instance().replaceScene(scene);
        game.step(2);
        ASSERT_EQ(game.scene(), scene.get());

        hud = engine::EventListenerCustom::create("MainLayerUI", [this](engine::EventCustom& e) {
            reports.push_back({e.type, e.data.get<double>()});
        });
        engine::eventDispatcher().addEventListenerWithFixedPriority(hud, 1);
    }
    void TearDown() override { engine::eventDispatcher().removeEventListener(hud); }

    // Explosion sprites on the scene now.
    std::vector<engine::Node*> explosions() const {
        std::vector<engine::Node*> out;
        for (const auto& child : game.scene()->getChildren())
            if (child->getName() == "explosion") out.push_back(child.get());
        return out;
    }

    // Beside the game binary in the build folder, wherever the tests run from.
    static std::filesystem::path shotFolder() {
        auto folder = std::filesystem::path(GAME_BINARY).parent_path() / "enemy-screens";
        std::filesystem::create_directories(folder);
        return folder;
    }

    GameHarness game{640, 960};
    engine::LayerPtr layer;
    std::shared_ptr<engine::EventListenerCustom> hud;
    std::vector<HudReport> reports;
};
