// Pictures of the battle's objects in motion, written to the build folder to be looked at: the plane on
// each fire-power level, beams of both kinds, every pickup and the shield. Each also checks the one
// property of its picture that a broken look would lose.
#include "app/sprites/Bullet.h"
#include "app/sprites/EnemyLaser.h"
#include "app/sprites/Player.h"
#include "app/sprites/Reward.h"

#include "BattleObjectsEnv.h"
#include "configofgame.h"
#include <SDL_image.h>

namespace {

EquipmentInfo item(int id, int type, int quality, double attack) {
    EquipmentInfo e;
    e.id = id;
    e.type = type;
    e.quality = quality;
    e.attack = attack;
    return e;
}

class BattleScreens : public BattleObjectsTest {
  protected:
    void SetUp() override {
        BattleObjectsTest::SetUp();
        display::addSpriteFramesWithFile(GAME_IMAGE.PLAYER_BULLET_FILE, GAME_IMAGE.PLAYER_BULLET_IMAGE);
        display::addSpriteFramesWithFile(GAME_IMAGE.REWARD_FILE, GAME_IMAGE.REWARD_IMAGE);
        BulletLayer::refreshLooks();
        auto sky = display::newSprite(std::string("res/scenes/bg1.jpg"));
        sky->setAnchorPoint({0, 0});
        scene->addChild(sky, -10);
        bullets = BulletLayer::create();
        scene->addChild(bullets, 5);
    }

    // Frames of firing as a menu screen drives it: fire, move, look, sweep.
    template <class Plane> void fly(Plane& plane, int frames) {
        const engine::Size visible{display::width, display::height};
        for (int f = 0; f < frames; ++f) {
            plane.run();
            if constexpr (std::is_same_v<Plane, Player>)
                plane.fire(std::nullopt, *bullets);
            else
                plane.fire(*bullets);
            for (LaserPtr beam :
                 {plane.laser.body, plane.laser.wingmanLeft, plane.laser.wingmanRight, plane.laser.weapons})
                if (beam) beam->update();
            bullets->runAll(visible);
            bullets->stepLooks();
            bullets->sweep();
            game.step();
        }
    }

    // The design point's colour in a screenshot of the 540-wide default window.
    static SDL_Color pixelAt(const std::string& path, engine::Vec2 design) {
        SDL_Surface* raw = IMG_Load(path.c_str());
        EXPECT_NE(raw, nullptr) << path;
        if (!raw) return {};
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        const float k = float(s->w) / 640;
        const int x = int(design.x * k), y = int((display::height - design.y) * k);
        const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        SDL_Color c{p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(s);
        return c;
    }
    static int brightness(SDL_Color c) { return c.r + c.g + c.b; }

    std::shared_ptr<BulletLayer> bullets;
};

} // namespace

TEST_F(BattleScreens, ThePlaneOnEachFirePowerLevel) {
    // Body 7 of the third line, the wingman 25 and the weapon 13, so that all four slots fire bullets.
    PlayerLoadout items{item(7, 3, 3, 1500), item(31, 2, 2, 3000), item(25, 3, 3, 600), item(13, 2, 2, 700)};
    for (int level = 1; level <= 5; ++level) {
        SCOPED_TRACE(level);
        bullets->clear();
        auto plane = createPlayer(items, std::nullopt);
        scene->addChild(plane);
        plane->setPosition(320, 260);
        if (level == 5) {
            plane->setLevel(4);
            plane->powerful();
        } else {
            plane->setLevel(level);
        }
        fly(*plane, 90);
        EXPECT_GT(bullets->size(), 0u);
        const std::string path = shotPath("plane-level-" + std::to_string(level));
        ASSERT_TRUE(game.screenshot(path));
        // Something is drawn at the plane and at each wingman.
        const SDL_Color sky = pixelAt(path, {40, 60});
        for (float x : {320.0f, 220.0f, 420.0f})
            EXPECT_NE(brightness(pixelAt(path, {x, 230})), brightness(sky)) << x;
        plane->removeFromParent();
    }
}

TEST_F(BattleScreens, BeamsOfThePlaneAndOfAnEnemy) {
    // The beam body 4 and the beam wingman 22, cut at an enemy 420 px above the plane.
    PlayerLoadout items{item(4, 2, 2, 1500), item(31, 2, 2, 3000), item(22, 2, 2, 600), item(13, 2, 2, 700)};
    auto plane = createPlayer(items, std::nullopt);
    scene->addChild(plane);
    plane->setPosition(320, 220);
    plane->setLevel(3);
    ASSERT_TRUE(plane->laser.body && plane->laser.wingmanLeft && plane->laser.wingmanRight);
    for (int f = 0; f < 40; ++f) {
        for (LaserPtr beam : {plane->laser.body, plane->laser.wingmanLeft, plane->laser.wingmanRight})
            beam->setLength(beam == plane->laser.body ? 420 : Laser::MAX_LENGTH);
        fly(*plane, 1);
    }
    auto holder = engine::Node::create();
    holder->setPosition(470, 1000);
    scene->addChild(holder, 6);
    auto set = std::make_shared<WeaponSet>();
    LaserEntry e{1, "l4", 2, 0.8, 0, 0, 5, 0, 100, 200};
    auto enemyBeam = EnemyLaser::newLaser(e, set);
    holder->addChild(enemyBeam);
    for (int f = 0; f < 130; ++f) {
        enemyBeam->update();
        game.step();
    }
    ASSERT_TRUE(enemyBeam->isFiring());
    const std::string path = shotPath("beams");
    ASSERT_TRUE(game.screenshot(path));
    // Additive: the body beam brightens the sky below its end and leaves it alone above.
    const SDL_Color sky = pixelAt(path, {80, 400});
    EXPECT_GT(brightness(pixelAt(path, {320, 500})), brightness(sky) + 60);
    EXPECT_LT(brightness(pixelAt(path, {320, 760})), brightness(pixelAt(path, {320, 600})) - 200);
    EXPECT_GT(brightness(pixelAt(path, {enemyBeam->getBox().midX(), 500})), brightness(sky) + 60);
}

TEST_F(BattleScreens, EveryPickupAndTheShield) {
    auto layer = RewardLayer::create();
    scene->addChild(layer, 4);
    for (int kind = R_STAR1; kind <= R_HP_UP; ++kind)
        createReward(*layer, 80.0f * float(kind), 700, kind);
    game.step(20); // mid-animation, the rings turned
    auto plane = createPlayer(
        PlayerLoadout{item(1, 1, 1, 1000), item(28, 1, 1, 2000), item(19, 1, 1, 400), item(10, 1, 1, 500)},
        std::nullopt);
    scene->addChild(plane);
    plane->setPosition(320, 300);
    plane->getReward(R_PROTECT);
    fly(*plane, 30);
    const std::string path = shotPath("pickups-and-shield");
    ASSERT_TRUE(game.screenshot(path));
    const SDL_Color sky = pixelAt(path, {40, 900});
    for (int kind = R_STAR1; kind <= R_HP_UP; ++kind)
        EXPECT_NE(brightness(pixelAt(path, layer->at(std::size_t(kind - 1)).position)), brightness(sky))
            << kind;
    // The shield covers the plane's 150 × 150 box.
    EXPECT_NE(brightness(pixelAt(path, {320 + 60, 300})), brightness(pixelAt(path, {320 + 160, 300})));
}
