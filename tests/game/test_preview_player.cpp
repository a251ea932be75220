// The menus' preview plane: which body it shows, the rows' own bullets, and when its beam changes.
#include "app/sprites/Bullet.h"
#include "app/sprites/Player.h"

#include "BattleObjectsEnv.h"
#include "engine/Texture.h"

namespace {

// Looks at the direct children only and compares the end of the texture key, so a search path in
// front of "res/..." does no harm. Children that are no sprite or have no texture are passed over.
bool showsImage(engine::Node* node, const std::string& ending) {
    for (const auto& c : node->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(c.get()))
            if (s->getTexture() && s->getTexture()->key().ends_with(ending)) return true;
    return false;
}

} // namespace

TEST_F(BattleObjectsTest, ThePreviewOfTheExtraLineFiresBody37sOwnRows) {
    auto plane = showPlayer(4);
    scene->addChild(plane);
    EXPECT_EQ(plane->bodyId(), 37);
    EXPECT_TRUE(showsImage(plane.get(), "res/player/plane4.png"));
    EXPECT_TRUE(showsImage(plane.get(), "res/player/bottom/p_bottom3.png"));
    EXPECT_FALSE(plane->laser.body);
    auto rows = dataPlayer::getBody(37);
    ASSERT_TRUE(rows);
    auto bullets = BulletLayer::create();
    std::size_t fired = 0;
    // The count is summed over sixty frames, as one frame alone may fire nothing.
    for (int f = 0; f < 60; ++f)
        fired += plane->fire(*bullets);
    // Stops here when nothing was fired, since at(0) below needs a bullet.
    ASSERT_GT(fired, 0u);
    EXPECT_EQ(bullets->at(0).attack, rows->level(1).entries.front().bulletType.attack); // unpriced
    // Powerful mode switches the bullets to level 5 at once.
    plane->powerful();
    // Drops the level 1 bullets, so at(0) below is one fired after the switch.
    bullets->clear();
    for (int f = 0; f < 60; ++f)
        plane->fire(*bullets);
    ASSERT_GT(bullets->size(), 0u);
    EXPECT_EQ(bullets->at(0).attack, rows->level(5).entries.front().bulletType.attack);
}

TEST_F(BattleObjectsTest, ABeamPreviewChangesItsBeamOnlyOnSetLevelAndAtTheModesEnd) {
    auto plane = showPlayer(2); // body 4 fires beams
    scene->addChild(plane);
    EXPECT_EQ(plane->bodyId(), 4);
    ASSERT_TRUE(plane->laser.body);
    auto bullets = BulletLayer::create();
    for (int f = 0; f < 60; ++f)
        EXPECT_EQ(plane->fire(*bullets), 0u);
    // Entry 0 is a filler that lets the level serve as the index.
    const float widths[6] = {0, 0.3f, 0.4f, 0.5f, 0.6f, 0.9f}; // the body beams' widths by level
    EXPECT_FLOAT_EQ(plane->laser.body->getScaleX(), widths[1]);
    plane->powerful();
    EXPECT_FLOAT_EQ(plane->laser.body->getScaleX(), widths[1]); // not yet
    // During the mode setLevel(2) redraws the beam at level 5's width; level 2 shows once the mode
    // has ended.
    plane->setLevel(2);
    EXPECT_FLOAT_EQ(plane->laser.body->getScaleX(), widths[5]);
    for (int f = 0; f < PreviewPlayer::POWERFUL_FRAMES; ++f)
        plane->run();
    EXPECT_TRUE(plane->isPowerful());
    plane->run();
    EXPECT_FALSE(plane->isPowerful());
    EXPECT_FLOAT_EQ(plane->laser.body->getScaleX(), widths[2]);
}
