// The world map: progress and unlock state from small records, the first-pass animation, a locked tap,
// drags and flings with their clamps, and a moved touch that opens nothing.
#include "HomeTestEnv.h"

#include "app/layers/MapLayer.h"
#include "app/layers/guide/GuidLayer.h"
#include "app/tables/dataLevel.h"
#include "display.h"
#include "engine/Sprite.h"
#include "engine/Renderer.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include <SDL.h>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>

namespace {

class MapTest : public HomeTest {
  protected:
    // Levels 1..stars.size() as the record holds them.
    static void setProgress(const std::vector<int>& stars) {
        LevelList& levels = dataUser::getLevels();
        levels.clear();
        for (int s : stars)
            levels.append(LevelProgress{s, 0, s > 0 ? 1 : 0, std::nullopt});
    }
    void enterMap(const std::vector<int>& stars, bool firstPass = false) {
        enterHome();
        game.step(20);
        setProgress(stars);
        dataUser::setIsFirstPass(firstPass);
        MyApp::enterMapScene();
        game.step(1);
    }
    engine::Node* map() const { return game.findByName("MapLayer"); }
    engine::Node* layer(int tag) const { return map()->getChildByTag(tag); }
    engine::Node* node(int level) const { return game.findByName("level" + std::to_string(level)); }
    bool shows(int level, const std::string& frame) const {
        auto* s = dynamic_cast<engine::Sprite*>(node(level));
        return s && s->getSpriteFrame() &&
               s->getSpriteFrame() == engine::SpriteFrameCache::instance().getSpriteFrameByName(frame);
    }
    engine::Vec2 centre(int level) const {
        engine::Node* n = node(level);
        return n->getParent()->convertToWorldSpace(n->getPosition());
    }
    engine::Node* dialog() const { return game.scene()->getChildByTag(MapLayer::TAG_LEVEL_DIALOG); }
    float levelsY() const { return layer(MapLayer::TAG_LEVELS)->getPositionY(); }
};

TEST(MapProgress, ClearedCountAndStarsFromTheRecord) {
    struct Case {
        std::vector<int> stars;
        int cleared, total;
    };
    const Case cases[] = {{{}, 0, 0}, {{0}, 0, 0}, {{2}, 1, 2}, {{3, 1, 0}, 2, 4}, {{3, 3, 2}, 3, 8}};
    for (const Case& c : cases) {
        LevelList levels;
        for (int s : c.stars)
            levels.append(LevelProgress{s, 0, 0, std::nullopt});
        const MapLayer::MapProgress p = MapLayer::countProgress(levels);
        EXPECT_EQ(p.cleared, c.cleared) << c.stars.size();
        EXPECT_EQ(p.stars, c.total) << c.stars.size();
    }
}

TEST(MapPositions, LevelsBeyond51RepeatTheLayoutOf11To51HigherUp) {
    EXPECT_EQ(MapLayer::levelPosition(1), (engine::Vec2{500, 190}));
    EXPECT_EQ(MapLayer::levelPosition(51), (engine::Vec2{320, 8350}));
    EXPECT_EQ(MapLayer::levelPosition(52), (engine::Vec2{350, 8540}));
    EXPECT_EQ(MapLayer::levelPosition(92), (engine::Vec2{320, 15400}));
    // There is nothing below level 1: ids under it sit where it does.
    for (int id : {0, -1, -40, INT_MIN})
        EXPECT_EQ(MapLayer::levelPosition(id), MapLayer::levelPosition(1)) << id;
}

TEST(MapClamp, TheLowerBoundNeverRisesAboveTheTop) {
    // 51 levels at 960: the top level can be brought down to 576.
    EXPECT_FLOAT_EQ(MapLayer::lowerBound(8350, 960, 4), 960 - 960 - (8350 - 576));
    // Few levels, or a window taller than the map: the range shrinks to 0 instead of turning over.
    EXPECT_FLOAT_EQ(MapLayer::lowerBound(190, 960, 4), 0);
    EXPECT_FLOAT_EQ(MapLayer::lowerBound(2000, 4000, 1), 0);
}

TEST_F(MapTest, LooksFollowTheRecordAndALockedLevelAnswersWithTheStarNotice) {
    // Three levels cleared at one star each: level 4, which asks for no star, is current.
    enterMap({1, 1, 1});
    EXPECT_NE(node(1)->getChildByName("number"), nullptr); // cleared, with its number
    ASSERT_NE(node(4), nullptr);
    EXPECT_TRUE(node(4)->getChildByName("glow")) << "current and unlocked";
    EXPECT_EQ(node(6)->getChildrenCount(), 0u); // later: no number, no stars

    // A record whose stars fall short of the current level's condition.
    int locked = 5;
    while (dataLevel::getLevelInfo(locked)->condition <= locked - 1)
        ++locked;
    std::vector<int> ones(std::size_t(locked - 1), 1);
    enterMap(ones);
    EXPECT_NE(node(locked)->getChildByName("lock"), nullptr);
    EXPECT_EQ(node(locked)->getChildByName("glow"), nullptr);
    game.tap(centre(locked).x, centre(locked).y);
    game.step(2);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_TRUE(showsText(dialog(), std::string(GAME_MSG_TEXT.TEXT_7) +
                                        std::to_string(dataLevel::getLevelInfo(locked)->condition)));
    EXPECT_EQ(game.findByName("LevelInfo"), nullptr);
}

TEST_F(MapTest, AFirstPassDrawsThePathDotByDotThenBurstsAndUnlocks) {
    enterMap({2}, true);
    const engine::Vec2 a = MapLayer::levelPosition(1), b = MapLayer::levelPosition(2);
    const int n = int(std::floor(std::hypot(b.x - a.x, b.y - a.y) / 11));
    engine::Node* levels = layer(MapLayer::TAG_LEVELS);
    EXPECT_EQ(node(2)->getChildByName("glow"), nullptr);
    // One dot every 4 frames.
    std::vector<int> dotFrames;
    std::size_t count = levels->getChildrenCount();
    for (int f = 0; f < 4 * 6 && dotFrames.size() < 5; ++f) {
        game.step(1);
        if (levels->getChildrenCount() > count) dotFrames.push_back(f);
        count = levels->getChildrenCount();
    }
    ASSERT_EQ(dotFrames.size(), 5u);
    for (std::size_t i = 1; i < dotFrames.size(); ++i)
        EXPECT_EQ(dotFrames[i] - dotFrames[i - 1], 4);
    EXPECT_TRUE(dataUser::getIsFirstPass());
    // Once dot n-1 stands the pending unlock is cleared and the burst starts.
    int frames = 0;
    while (dataUser::getIsFirstPass() && frames < 1000) {
        game.step(1);
        ++frames;
    }
    // Frames are counted from 0: dot 1 came in frame dotFrames[0], dot n-1 four frames per dot later.
    EXPECT_EQ(dotFrames.back() + frames, dotFrames.front() + 4 * (n - 2));
    // The burst plays its six frames for 0.08 s each, once; level 2 lights up only when it has ended.
    std::vector<std::string> shown;
    std::vector<int> firstFrameOf;
    int lit = -1;
    for (int f = 0; f < 60 && lit < 0; ++f) {
        auto* burst = dynamic_cast<engine::Sprite*>(game.findByName("unlockBurst"));
        if (burst) {
            ASSERT_NE(burst->getSpriteFrame(), nullptr);
            std::string name = "<unknown>";
            for (int i = 1; i <= 6; ++i) {
                const std::string candidate = "item_start" + std::to_string(i) + ".png";
                if (burst->getSpriteFrame() == engine::SpriteFrameCache::instance().getSpriteFrameByName(candidate))
                    name = candidate;
            }
            if (shown.empty() || shown.back() != name) {
                shown.push_back(name);
                firstFrameOf.push_back(f);
            }
            EXPECT_EQ(node(2)->getChildByName("glow"), nullptr) << "lit during the burst, frame " << f;
        } else if (node(2)->getChildByName("glow")) {
            lit = f;
        }
        game.step(1);
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"item_start1.png", "item_start2.png", "item_start3.png",
                                                "item_start4.png", "item_start5.png", "item_start6.png"}));
    for (std::size_t i = 1; i < firstFrameOf.size(); ++i)
        EXPECT_NEAR(firstFrameOf[i] - firstFrameOf[i - 1], 0.08 * 60, 1) << shown[i];
    // Six frames of 0.08 s: about 29 frames from the burst's start to the active look.
    EXPECT_NEAR(lit, 6 * 0.08 * 60, 2);
    EXPECT_EQ(game.findByName("unlockBurst"), nullptr);
    EXPECT_TRUE(node(2)->getChildByName("glow"));
    // Its tap answers at once on the touch's beginning.
    game.touchDown(centre(2).x - 20, centre(2).y - 20);
    game.step(1);
    EXPECT_NE(game.findByName("LevelInfo"), nullptr);
    game.touchUp(centre(2).x - 20, centre(2).y - 20);
    game.step(1);
}

// While the tutorial points somewhere on the map, the current level's marker stays hidden: one arrow at
// a time, also after the first win, when the pointer shows the way back and level 2 unlocks.
TEST_F(MapTest, TheTutorialsPointerIsTheOnlyArrowOnTheMap) {
    struct Case {
        const char* name;
        int step;
        std::vector<int> stars;
        bool firstPass;
        int current;
        bool marker;
    };
    const Case cases[] = {
        {"NewPlayer", 1, {}, false, 1, false},
        {"AfterTheFirstWin", 2, {2}, true, 2, false},
        {"BackAfterTheFirstWin", 2, {2}, false, 2, false},
        {"ToLevel2", 3, {2}, false, 2, false},
        {"TutorialDone", 0, {2}, true, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        enterHome();
        game.scene()->removeChildByTag(GuidLayer::TAG_SCREEN_POINTER); // the case before's
        setProgress(c.stars);
        dataUser::setIsFirstPass(c.firstPass);
        GuideProgress::store(c.step); // after the home screen, whose own step would cover it
        MyApp::enterMapScene();
        game.step(200); // past a first pass's burst
        int pointers = 0;
        for (auto& child : game.scene()->getChildren())
            pointers += dynamic_cast<GuidLayer*>(child.get()) && child->isVisible();
        EXPECT_EQ(pointers, c.marker ? 0 : 1);
        ASSERT_NE(node(c.current)->getChildByName("glow"), nullptr) << "the level is active";
        engine::Node* marker = node(c.current)->getChildByName("marker");
        ASSERT_NE(marker, nullptr);
        EXPECT_EQ(marker->isVisible(), c.marker);
    }
}

TEST_F(MapTest, ADragMovesTheLayersByTheirFactorsAndAFlingSlowsWithinTheClamps) {
    std::vector<int> many(20, 3);
    enterMap(many);
    const float start = levelsY();
    const float bg = layer(MapLayer::TAG_BACKGROUND)->getPositionY();
    // 100 px up in 10 frames, lifted in the 10th: 10 px a frame, 0.2 less each frame after.
    game.touchDown(320, 400);
    game.step(1);
    for (int i = 1; i <= 10; ++i) {
        game.touchMove(320, 400 + 10.0f * i);
        game.step(1);
    }
    EXPECT_FLOAT_EQ(layer(MapLayer::TAG_BACKGROUND)->getPositionY(), std::min(0.0f, bg + 25));
    game.touchUp(320, 500);
    game.step(1);
    const float afterUp = levelsY();
    game.step(1);
    EXPECT_GT(levelsY(), afterUp);
    game.step(200);
    EXPECT_LE(levelsY(), 0);
    EXPECT_GT(levelsY(), start);
    // A long drag far down never goes below the lower bound.
    game.touchDown(320, 900);
    game.step(1);
    for (int i = 1; i <= 60; ++i) {
        game.touchMove(320, 900 - 300.0f * i);
        game.step(1);
    }
    game.touchUp(320, 900 - 300.0f * 60);
    game.step(5);
    const float top = MapLayer::levelPosition(dataLevel::getLevelCnt()).y;
    EXPECT_FLOAT_EQ(levelsY(), MapLayer::lowerBound(top, display::height, 4));
}

TEST_F(MapTest, ATouchThatMovesMoreThanTenPixelsOpensNothing) {
    enterMap({3, 3});
    const engine::Vec2 c = centre(1);
    game.touchDown(c.x, c.y);
    game.step(1);
    game.touchMove(c.x, c.y + 30);
    game.step(1);
    game.touchUp(c.x, c.y + 30);
    game.step(2);
    EXPECT_EQ(dialog(), nullptr);
    game.tap(centre(1).x, centre(1).y);
    game.step(2);
    EXPECT_NE(game.findByName("LevelInfo"), nullptr);
    // Modal: a second tap beneath it opens no second level info.
    engine::Node* first = dialog();
    game.tap(centre(2).x, centre(2).y);
    game.step(2);
    EXPECT_EQ(dialog(), first);
}

TEST_F(MapTest, ScreenshotsOfTheMapAtTheStartMidwayCompleteAndUnlocking) {
    const std::string dir = std::string(HALVORINTH_GEN_DIR) + "/shots";
    std::filesystem::create_directories(dir);
    enterMap({});
    game.step(30);
    EXPECT_TRUE(game.screenshot(dir + "/map_start.png"));
    enterMap(std::vector<int>(19, 2));
    game.step(30);
    EXPECT_TRUE(game.screenshot(dir + "/map_level20.png"));
    enterMap(std::vector<int>(std::size_t(dataLevel::getLevelCnt()), 3));
    game.step(30);
    EXPECT_TRUE(game.screenshot(dir + "/map_complete.png"));
    enterMap({3, 2}, true);
    game.step(4 * 12);
    EXPECT_TRUE(game.screenshot(dir + "/map_unlocking.png"));
}

// The home scene loads the map's pictures over its frames once its content is built, so that the frame
// that builds the map finds them all uploaded and its frame lists read; it takes one a frame, so that no
// home frame uploads them all.
TEST_F(MapTest, TheHomeSceneUploadsTheMapsPicturesAheadOneAFrame) {
    GuideProgress::store(GuideProgress::DONE);
    MyApp::enterIndexScene();
    for (int i = 0; i < 200 && !game.findByName("btn_start"); ++i) {
        game.step();
        game.draw();
    }
    ASSERT_NE(game.findByName("btn_start"), nullptr);
    auto& cache = engine::TextureCache::instance();
    const std::vector<std::string> pictures = MapLayer::pictures();
    auto loaded = [&] {
        int n = 0;
        for (const std::string& p : pictures)
            n += cache.getTextureForKey(p) != nullptr;
        return n;
    };
    int before = loaded();
    EXPECT_LT(before, int(pictures.size()) - 1) << "the map's pictures were loaded with the content";
    for (int i = 0; i < 30; ++i) {
        game.step();
        game.draw();
        const int now = loaded();
        EXPECT_LE(now - before, 1) << "frame " << i << " loaded more than one of the map's pictures";
        before = now;
    }
    for (const std::string& p : pictures) {
        engine::TexturePtr t = cache.getTextureForKey(p);
        ASSERT_NE(t, nullptr) << p << " was not loaded ahead";
        EXPECT_FALSE(t->holdsPixels()) << p << " was not uploaded ahead";
    }
    const std::size_t textures = cache.size(), decodes = cache.gameThreadDecodes();
    // Frames of each of the map's lists: the map takes them as they are rather than reading the lists again.
    auto& frames = engine::SpriteFrameCache::instance();
    const char* names[] = {"jihuolan.png", "load.png", "earth.png", "fireBall (1).png", "item_select1.png"};
    std::vector<engine::SpriteFramePtr> aheadFrames;
    for (const char* n : names)
        aheadFrames.push_back(frames.getSpriteFrameByName(n));
    tapNode(game.findByName("btn_start"));
    game.draw();
    ASSERT_NE(map(), nullptr);
    EXPECT_EQ(cache.size(), textures) << "the frame that builds the map loaded pictures";
    EXPECT_EQ(cache.gameThreadDecodes(), decodes);
    for (std::size_t i = 0; i < aheadFrames.size(); ++i) {
        EXPECT_NE(aheadFrames[i], nullptr) << names[i];
        EXPECT_EQ(frames.getSpriteFrameByName(names[i]), aheadFrames[i]) << names[i] << "'s list was read again";
    }
}

// A returning player's home scene drawn frame by frame until its content is built and `framesAtHome` more,
// then Start: the map's first frame. Without `ahead` the map's load ahead is stopped as it begins, so the
// map loads every picture itself.
engine::SurfacePtr firstMapFrame(bool ahead, int framesAtHome, std::size_t& gameThreadDecodes) {
    GameHarness game;
    dataUser::load();
    GuideProgress::store(GuideProgress::DONE);
    MyApp::enterIndexScene();
    for (int i = 0; i < 200 && !game.findByName("btn_start"); ++i) {
        game.step();
        game.draw();
    }
    if (!ahead) game.scene()->unschedule(MapLayer::LOAD_AHEAD_KEY);
    for (int i = 0; i < framesAtHome; ++i) {
        game.step();
        game.draw();
    }
    const std::size_t decodes = engine::TextureCache::instance().gameThreadDecodes();
    engine::Node* start = game.findByName("btn_start");
    if (!start) return nullptr;
    const engine::Vec2 p = start->getParent()->convertToWorldSpace(start->getPosition());
    game.tap(p.x, p.y);
    game.draw();
    gameThreadDecodes = engine::TextureCache::instance().gameThreadDecodes() - decodes;
    if (!game.findByName("MapLayer")) return nullptr;
    return game.renderer().readPixels();
}

// Opened before the load ahead begins, while it is under way or after it, the map's first frame is the one
// it draws when it loads everything itself, and decodes nothing on the game thread.
TEST(MapAhead, TheMapsFirstFrameIsTheSameWhereverTheLoadAheadStands) {
    for (int framesAtHome : {1, 4, 30}) {
        std::size_t decodesAhead = 0, decodesAlone = 0;
        engine::SurfacePtr alone = firstMapFrame(false, framesAtHome, decodesAlone);
        engine::SurfacePtr ahead = firstMapFrame(true, framesAtHome, decodesAhead);
        ASSERT_TRUE(alone && ahead) << framesAtHome;
        ASSERT_EQ(alone->h, ahead->h);
        int rows = 0;
        for (int y = 0; y < alone->h; ++y)
            rows += std::memcmp(static_cast<const Uint8*>(alone->pixels) + y * alone->pitch,
                                static_cast<const Uint8*>(ahead->pixels) + y * ahead->pitch,
                                std::size_t(alone->w) * 4) != 0;
        EXPECT_EQ(rows, 0) << "rows that differ, the map opened " << framesAtHome << " frames after home";
        EXPECT_EQ(decodesAhead, 0u) << framesAtHome;
        EXPECT_EQ(decodesAlone, 0u) << framesAtHome;
    }
}

} // namespace
