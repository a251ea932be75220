// Frame animations in whole frames: which picture shows on which frame, loops, restoring, leftovers.
#include "engine/Actions.h"
#include "engine/Animate.h"
#include "engine/Services.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include <gtest/gtest.h>

using namespace engine;

namespace {

// Steps animation actions by hand, with start and step instead of a scheduler, and checks which
// sprite frame the sprite shows after a given number of frames. The fixture loads two frame lists
// into the shared cache and starts each test with a sprite showing turn.png, the picture that
// restoring must bring back.
class AnimateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        services().files.setSearchPaths({TEST_DATA_DIR "/"});
        // Both caches live as long as the process, so they are emptied to keep frames loaded by an
        // earlier test from answering for these files.
        SpriteFrameCache::instance().removeAllSpriteFrames();
        TextureCache::instance().removeAllTextures();
        ASSERT_TRUE(frames.addSpriteFramesWithFile("frames/good.plist"));
        ASSERT_TRUE(frames.addSpriteFramesWithFile("frames/rotated.plist"));
        sprite = Sprite::createWithSpriteFrameName("turn.png");
        ASSERT_TRUE(sprite);
    }
    // red, trim, grey at 0.1 s (6 frames) each.
    AnimationPtr threeFrames(int loops = 1) {
        // The list starts empty and is filled by name. EXPECT is used because ASSERT cannot leave
        // a function that returns a value.
        auto a = Animation::create({}, 0.1f, loops);
        for (const char* n : {"red.png", "trim.png", "grey.png"})
            EXPECT_TRUE(a->addSpriteFrameWithName(n));
        return a;
    }
    SpriteFramePtr frame(const char* name) { return frames.getSpriteFrameByName(name); }

    SpriteFrameCache& frames = SpriteFrameCache::instance();
    SpritePtr sprite;
};

TEST_F(AnimateTest, EachPictureShowsForItsWholeFramesAndTheLastStays) {
    ActionPtr a = Animate(threeFrames());
    EXPECT_EQ(a->durationFrames(), 18);
    a->start(sprite.get());
    // The first picture shows as soon as the action starts, before a single step.
    EXPECT_EQ(sprite->getSpriteFrame(), frame("red.png"));
    struct Step {
        int frames;
        const char* shows;
        int leftover;
        bool done;
    };
    // The steps add up to 5, 6, 12, 17 and 21 frames. The last one needs only 1 of its 4 frames to
    // reach 18, so step returns the other 3, which a sequence can pass to its next action.
    for (Step s : {Step{5, "red.png", 0, false}, Step{1, "trim.png", 0, false}, Step{6, "grey.png", 0, false},
                   Step{5, "grey.png", 0, false}, Step{4, "grey.png", 3, true}}) {
        EXPECT_EQ(a->step(s.frames), s.leftover);
        EXPECT_EQ(a->isDone(), s.done);
        EXPECT_EQ(sprite->getSpriteFrame(), frame(s.shows)) << s.shows;
    }
    // The content size follows the picture's untrimmed size.
    EXPECT_EQ(sprite->getContentSize(), (Size{8, 8}));
}

TEST_F(AnimateTest, LoopsReplayTheListAndRestoringBringsBackTheFirstPicture) {
    auto anim = threeFrames(2);
    anim->setRestoreOriginalFrame(true);
    ActionPtr a = Animate(anim);
    // Three pictures of 6 frames each, played twice.
    EXPECT_EQ(a->durationFrames(), 36);
    a->start(sprite.get());
    // Frame 18 is already the start of the second loop, so red shows again rather than grey.
    a->step(18);
    EXPECT_EQ(sprite->getSpriteFrame(), frame("red.png"));
    a->step(18);
    EXPECT_TRUE(a->isDone());
    EXPECT_EQ(sprite->getSpriteFrame(), frame("turn.png"));

    // Stopped midway it restores as well.
    ActionPtr b = Animate(anim);
    b->start(sprite.get());
    // Seven frames are one past the first picture's 6, so trim is showing when the action is
    // stopped.
    b->step(7);
    EXPECT_EQ(sprite->getSpriteFrame(), frame("trim.png"));
    b->stop();
    EXPECT_EQ(sprite->getSpriteFrame(), frame("turn.png"));
}

TEST_F(AnimateTest, ASequenceGoesOnInTheFrameTheAnimationEnds) {
    int calls = 0;
    ActionPtr seq = Sequence({Animate(threeFrames()), CallFunc([&] { ++calls; })});
    seq->start(sprite.get());
    // One frame short of the animation's 18, so the call must still be waiting.
    seq->step(17);
    EXPECT_EQ(calls, 0);
    seq->step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(seq->isDone());
}

TEST_F(AnimateTest, DelaysRoundToWholeFramesAndNeverToNone) {
    struct Case {
        float delay;
        int perFrame;
    };
    // At 60 frames a second, 0.05 s is 3 frames and 1/12 s is 5. 0.001 s is 0.06 frames and is
    // raised to 1, as is 0, so no picture is skipped.
    for (Case c : {Case{0.05f, 3}, Case{1.0f / 12, 5}, Case{0.001f, 1}, Case{0, 1}}) {
        auto anim = Animation::create({frame("red.png"), frame("grey.png")}, c.delay);
        EXPECT_EQ(Animate(anim)->durationFrames(), 2 * c.perFrame) << c.delay;
    }
}

TEST_F(AnimateTest, TheCacheKeepsAnimationsByName) {
    auto& cache = AnimationCache::instance();
    auto anim = threeFrames();
    cache.addAnimation(anim, "boom");
    EXPECT_EQ(cache.getAnimation("boom"), anim);
    EXPECT_FALSE(cache.getAnimation("bang"));
    cache.removeAnimation("boom");
    EXPECT_FALSE(cache.getAnimation("boom"));
    // An unknown name is refused and leaves the list at its three pictures.
    EXPECT_FALSE(anim->addSpriteFrameWithName("nope.png"));
    EXPECT_EQ(anim->getFrames().size(), 3u);
}

} // namespace
