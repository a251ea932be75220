// The player beam: the sharp skill's lock and ramp, the cadence at which it shows a new length and
// picture, the length's bounds, and its box.
#include "app/sprites/Laser.h"

#include "BattleObjectsEnv.h"
#include "app/tables/dataPlayer.h"
#include "engine/Texture.h"
#include "engine/TextureCache.h"
#include <vector>

namespace {

LaserEntry bodyBeam() {
    LaserEntry e;
    e.id = 1;
    e.texture = "l1";
    e.quantity = 4;
    e.scaleX = 0.5;
    e.attack = 10;
    return e;
}

// The battle's order on a frame: the hit deals the current attack, then the target, length and update.
std::vector<double> dealtOver(Laser& beam, int frames, const std::vector<int>& tagOnFrame) {
    std::vector<double> dealt(1);
    for (int f = 1; f <= frames; ++f) {
        const int tag = tagOnFrame[std::size_t(f)];
        dealt.push_back(tag < 0 ? 0 : beam.attack);
        if (tag >= 0) beam.targetTag1 = tag;
        beam.setLength(tag < 0 ? Laser::MAX_LENGTH : 500);
        beam.update();
    }
    return dealt;
}

LaserEntry wingBeam(const char* texture) {
    LaserEntry e;
    e.id = 16;
    e.texture = texture;
    e.quantity = 2;
    e.scaleX = 1;
    e.y = -20;
    e.attack = 10;
    return e;
}

} // namespace

// A beam keeps only the level it shows: the one it left goes from the cache unless another beam shows
// it, and waits decoded ahead for the plane to come back to it without a decode on the game thread.
TEST_F(BattleObjectsTest, ABeamLetsTheLevelItLeftGoAndComesBackToItDecodedAhead) {
    auto& textures = engine::TextureCache::instance();
    const std::string l4 = "res/player/laser/l4_1.jpg", l5 = "res/player/laser/l5_1.jpg";
    auto left = Laser::newLaser(wingBeam("l4"));
    auto right = Laser::newLaser(wingBeam("l4"));
    ASSERT_TRUE(textures.getTextureForKey(l4));

    left->reset(wingBeam("l5"));
    EXPECT_TRUE(textures.getTextureForKey(l4)) << "the other wingman still shows it";
    right->reset(wingBeam("l5"));
    EXPECT_FALSE(textures.getTextureForKey(l4));
    EXPECT_TRUE(textures.isPreloading(l4));
    ASSERT_TRUE(textures.getTextureForKey(l5));

    const std::size_t decodes = textures.gameThreadDecodes();
    left->reset(wingBeam("l4"));
    right->reset(wingBeam("l4"));
    EXPECT_EQ(textures.gameThreadDecodes(), decodes);
    ASSERT_TRUE(textures.getTextureForKey(l4));
    EXPECT_EQ(left->image()->getTexture(), textures.getTextureForKey(l4));
    EXPECT_FALSE(textures.getTextureForKey(l5));

    // The same level again keeps its pictures.
    left->reset(wingBeam("l4"));
    EXPECT_EQ(left->image()->getTexture(), textures.getTextureForKey(l4));
}

TEST_F(BattleObjectsTest, ASharpBeamLocksOnItsEnemyRampsToItsCapAndResetsOnASwitch) {
    auto beam = Laser::newLaser(bodyBeam());
    beam->skill = dataPlayer::getSkill(1); // sharp 1: +3 % a step, at most +15 %
    ASSERT_TRUE(beam->skill);
    std::vector<int> tags(601, 7);
    for (int f = 451; f <= 500; ++f)
        tags[std::size_t(f)] = 8; // another enemy
    for (int f = 501; f <= 600; ++f)
        tags[std::size_t(f)] = -1; // nothing in the way
    tags[521] = 8;
    tags[522] = 8;
    const auto dealt = dealtOver(*beam, 600, tags);
    for (int f = 1; f <= 63; ++f)
        EXPECT_DOUBLE_EQ(dealt[std::size_t(f)], 10) << f;
    EXPECT_DOUBLE_EQ(dealt[64], 10.3);
    EXPECT_DOUBLE_EQ(dealt[125], 10.3);
    EXPECT_DOUBLE_EQ(dealt[126], 10.6);
    EXPECT_NEAR(dealt[311], 11.2, 1e-9);
    EXPECT_NEAR(dealt[312], 11.5, 1e-9); // five steps: the cap
    EXPECT_NEAR(dealt[450], 11.5, 1e-9); // and no further
    EXPECT_DOUBLE_EQ(dealt[451], 11.5);  // dealt before the switch is seen
    EXPECT_DOUBLE_EQ(dealt[452], 10);    // the switch resets at once
    // Nothing hit: unlocked at its base; back on an enemy it locks again from the second frame.
    EXPECT_EQ(beam->targetTag2, -1);
    EXPECT_DOUBLE_EQ(dealt[522], 10);
    EXPECT_DOUBLE_EQ(beam->attack, 10);

    // Without a sharp skill the beam never ramps.
    auto plain = Laser::newLaser(bodyBeam());
    plain->skill = dataPlayer::getSkill(4); // a Crit skill acts only in bullets
    const auto flat = dealtOver(*plain, 400, std::vector<int>(401, 7));
    EXPECT_DOUBLE_EQ(flat[400], 10);
}

TEST_F(BattleObjectsTest, APlayerBeamShowsANewLengthAndPictureOnEveryFifthFrameWithinItsBounds) {
    auto beam = Laser::newLaser(bodyBeam());
    scene->addChild(beam);
    const float imageHeight = float(beam->image()->getTexture()->height());
    EXPECT_EQ(beam->drawnLength(), imageHeight); // a menu beam, never given a length
    ASSERT_NE(beam->spark(), nullptr);

    struct Step {
        float given;
        float drawn; // after the next five frames
    };
    const Step steps[] = {
        {300, 300},
        {-40, 0},                  // an enemy overlapping the slot
        {5000, Laser::MAX_LENGTH}, // never beyond the battle's height
        {Laser::MAX_LENGTH, Laser::MAX_LENGTH},
    };
    std::vector<const engine::Texture*> pictures;
    float before = beam->drawnLength();
    for (const Step& s : steps) {
        SCOPED_TRACE(s.given);
        beam->setLength(s.given);
        EXPECT_GE(beam->length(), 0);
        EXPECT_LE(beam->length(), Laser::MAX_LENGTH);
        for (int i = 1; i <= 4; ++i) {
            beam->update();
            EXPECT_EQ(beam->drawnLength(), before); // between cadence frames nothing changes
        }
        beam->update();
        EXPECT_EQ(beam->drawnLength(), std::min(s.drawn, imageHeight));
        EXPECT_EQ(beam->image()->getTextureRect().size.height, beam->drawnLength());
        // The top of the picture is cut away, and the spark sits at the drawn top.
        EXPECT_EQ(beam->image()->getTextureRect().maxY(), imageHeight);
        EXPECT_EQ(beam->spark()->getPositionY(), beam->drawnLength());
        pictures.push_back(beam->image()->getTexture().get());
        before = beam->drawnLength();
    }
    // Frames 1, 2, 3, 4 of "l1" in turn.
    ASSERT_EQ(pictures.size(), 4u);
    for (std::size_t i = 1; i < pictures.size(); ++i)
        EXPECT_NE(pictures[i], pictures[i - 1]);
    beam->update(), beam->update(), beam->update(), beam->update(), beam->update();
    EXPECT_EQ(beam->image()->getTexture().get(), pictures[0]); // and back to 1
    EXPECT_EQ(beam->image()->getBlendMode(), engine::BlendMode::Additive);
}

// The box starts at the beam node's own position, not at the image's offset: a wingman beam, whose image
// hangs 20 px below its node, stops 20 px short of what it hits instead of reaching 20 px into it.
TEST_F(BattleObjectsTest, APlayerBeamsBoxIsAQuarterOfItsScaledWidthOverItsWholeImage) {
    auto holder = engine::Node::create();
    holder->setPosition(200, 100);
    scene->addChild(holder);
    LaserEntry wing = bodyBeam();
    wing.texture = "l4";
    wing.quantity = 2;
    wing.y = -20;
    auto beam = Laser::newLaser(wing);
    holder->addChild(beam);
    EXPECT_EQ(beam->spark(), nullptr); // only the body beams carry a spark
    beam->setLength(100);
    for (int i = 0; i < 5; ++i)
        beam->update();
    const auto* picture = beam->image()->getTexture().get();
    const engine::Rect box = beam->getBox();
    EXPECT_FLOAT_EQ(box.size.width, float(picture->width()) * 0.5f / 4);
    EXPECT_FLOAT_EQ(box.midX(), 200);
    EXPECT_FLOAT_EQ(box.minY(), 100);
    EXPECT_FLOAT_EQ(box.size.height, float(picture->height())); // whatever is drawn
    // An enemy whose box bottom is at 250: the battle's length is measured from the box's bottom.
    beam->setLength(250 - box.minY());
    for (int i = 0; i < 5; ++i)
        beam->update();
    const engine::Vec2 top = beam->convertToWorldSpace(
        {0, beam->image()->getPositionY() + beam->image()->getTextureRect().size.height});
    EXPECT_FLOAT_EQ(top.y, 230);
}
