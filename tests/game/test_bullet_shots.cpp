// Pictures of volleys drawn from the generated bullet art: an enemy volley of each of the five shapes and
// the plane's guns on one fire-power level, written to build/shots/bullets/ to be looked at.
#include "app/sprites/Bullet.h"
#include "app/sprites/Fire.h"
#include "app/tables/dataPlayer.h"
#include "app/tables/datas/EBullets.h"
#include "engine/Renderer.h"
#include "engine/Services.h"
#include "engine/SpriteFrameCache.h"
#include <SDL.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr engine::Color4B BACKGROUND{12, 16, 34, 255};

struct Shooter {
    std::vector<WeaponSet> sets;
    engine::Vec2 at;
    std::optional<engine::Vec2> target;
};

class BulletShots : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::installTestServices();
        engine::services().files.setSearchPaths({std::string(HALVORINTH_GEN_DIR) + "/"});
        auto& frames = engine::SpriteFrameCache::instance();
        for (const char* plist :
             {"res/enemy/bullet.plist", "res/player/bullet.plist", "res/animation/hit.plist"})
            ASSERT_TRUE(frames.addSpriteFramesWithFile(plist)) << plist;
        BulletLayer::refreshLooks();
        renderer = engine::Renderer::createHeadless(540, 960);
        ASSERT_TRUE(renderer);
    }

    // Fires until the first bullets appear, then `frames` more frames, moving the bullets as the battle
    // does; returns how many are on show.
    std::size_t play(Shooter& s, int frames) {
        const engine::Size visible = renderer->designSize();
        int after = -1;
        for (int f = 0; f < 600 && after < frames; ++f) {
            for (WeaponSet& set : s.sets)
                fire(set, s.at.x, s.at.y, s.target, *layer);
            for (std::size_t i = 0; i < layer->size(); ++i)
                layer->at(i).run(visible);
            layer->stepLooks();
            layer->sweep();
            if (after >= 0 || layer->size() > 0) ++after;
        }
        return layer->size();
    }

    // Draws the pool, writes it under `name`, and checks that it shows bullets in more than one colour.
    void shoot(const std::string& name) {
        renderer->beginFrame(BACKGROUND);
        layer->visit(*renderer, {});
        renderer->present();
        const auto folder = std::filesystem::path(HALVORINTH_GEN_DIR) / "shots" / "bullets";
        std::filesystem::create_directories(folder);
        std::string error;
        ASSERT_TRUE(renderer->savePng((folder / (name + ".png")).string(), &error)) << error;

        auto pixels = renderer->readPixels();
        ASSERT_TRUE(pixels);
        std::size_t painted = 0;
        std::set<std::uint32_t> colours;
        for (int y = 0; y < pixels->h; ++y) {
            const auto* row = static_cast<const std::uint8_t*>(pixels->pixels) + y * pixels->pitch;
            for (int x = 0; x < pixels->w; ++x) {
                const std::uint8_t* p = row + 4 * x;
                if (p[0] == BACKGROUND.r && p[1] == BACKGROUND.g && p[2] == BACKGROUND.b) continue;
                ++painted;
                colours.insert(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
            }
        }
        EXPECT_GT(painted, 500u) << name << ": the bullets are barely visible";
        EXPECT_GT(colours.size(), 20u) << name << ": the bullets are flat colour";
    }

    static WeaponSet enemySet(int weaponId) {
        WeaponSet set;
        set.entries = {EBullets.at(weaponId)};
        return set;
    }

    std::unique_ptr<engine::Renderer> renderer;
    BulletLayerPtr layer = BulletLayer::create();
};

TEST_F(BulletShots, EnemyVolleyOfEachShape) {
    struct Case {
        const char* name;
        int weaponId;
        int frames; // after the first volley
        std::size_t atLeast;
    };
    const Case cases[] = {
        {"enemy_line_aimed", 623, 60, 4}, {"enemy_row", 2226, 100, 10},        {"enemy_fan", 2220, 60, 14},
        {"enemy_ring", 2222, 70, 32},     {"enemy_random_disc", 2225, 90, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        layer->clear();
        Shooter s{{enemySet(c.weaponId)}, {320, 820}, engine::Vec2{220, 150}};
        EXPECT_GE(play(s, c.frames), c.atLeast);
        shoot(c.name);
    }
}

TEST_F(BulletShots, PlaneGunsOnOneLevel) {
    auto body = dataPlayer::getWeapon(1), weapon = dataPlayer::getWeapon(10);
    ASSERT_TRUE(body && weapon);
    Shooter s{{body->level(4), weapon->level(4)}, {320, 200}, engine::Vec2{420, 900}};
    s.sets[1].angle2up = true; // the missiles of weapons 10-12
    EXPECT_GE(play(s, 45), 20u);
    shoot("player_body1_weapon10_level4");
}

} // namespace
