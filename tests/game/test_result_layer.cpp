// The win and lose screens: the settlement of a won level into the player record (stars, coins with the
// three-star rule, energy, the day's wins and task counters, drops), what both screens show, and their
// tutorial steps.
#include "HomeTestEnv.h"

#include "AudioUtil.h"
#include "app/ScreenRegistry.h"
#include "app/layers/EnergyRegen.h"
#include "app/layers/PlaneLayer.h"
#include "app/layers/ResultLayer.h"
#include "app/layers/guide/GuidLayer.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/layers/guide/TextGuideLayer.h"
#include "app/scenes/IndexScene.h"
#include "app/tables/dataLevel.h"
#include "app/tables/UserRecordJson.h"
#include "app/tables/dataProp.h"
#include "engine/FileUtils.h"
#include "engine/Director.h"
#include "engine/ui/Lookup.h"
#include "engine/ui/Widget.h"

#include <filesystem>
#include <set>

namespace {

struct StarCase {
    const char* name;
    double hp;
    int stars;
};
void PrintTo(const StarCase& c, std::ostream* os) {
    *os << c.name;
}
const StarCase STAR_CASES[] = {
    {"Full", 100, 3},  {"Eighty", 80, 3}, {"JustBelowEighty", 79.9, 2}, {"JustAboveThirty", 30.5, 2},
    {"Thirty", 30, 1}, {"Low", 0.5, 1},   {"AboveFull", 100.5, 1},
};
class StarsFromHp : public ::testing::TestWithParam<StarCase> {};
TEST_P(StarsFromHp, FollowTheHitPointsLeft) {
    EXPECT_EQ(ResultLayer::starsForHp(GetParam().hp), GetParam().stars);
}
INSTANTIATE_TEST_SUITE_P(Cases, StarsFromHp, ::testing::ValuesIn(STAR_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelClass, TheWinScreenKeepsItsOwnListsOfEliteAndBossLevels) {
    using ResultLayer::LevelClass;
    EXPECT_EQ(ResultLayer::levelClass(3), LevelClass::Normal);
    EXPECT_EQ(ResultLayer::levelClass(4), LevelClass::Boss);
    EXPECT_EQ(ResultLayer::levelClass(8), LevelClass::Elite);
    EXPECT_EQ(ResultLayer::levelClass(51), LevelClass::Boss);
    EXPECT_EQ(ResultLayer::levelClass(48), LevelClass::Elite);
}

int qualityOf(int itemId) {
    if (itemId > 30) return dataProp::getPlayerEquip(itemId - 30)->quality;
    return dataProp::getProp(itemId)->quality;
}

// Over every level and many draws: never more than the level's limit or the four slots, only items of
// the level's list, highest quality first.
TEST(RollDrops, StayWithinTheLimitAndComeHighestQualityFirst) {
    engine::installTestServices();
    for (int level = 1; level <= 51; ++level) {
        auto info = dataLevel::getLevelInfo(level);
        ASSERT_TRUE(info) << level;
        std::set<int> listed;
        for (const auto& p : info->prop)
            listed.insert(p.propID);
        for (int seed = 1; seed <= 40; ++seed) {
            engine::services().random.seed(std::uint64_t(seed));
            const auto drops = ResultLayer::rollDrops(level);
            EXPECT_LE(int(drops.size()), std::min(info->leaveLimit, ResultLayer::MAX_DROPS)) << level;
            for (std::size_t i = 0; i < drops.size(); ++i) {
                EXPECT_TRUE(listed.count(drops[i])) << level << " drop " << drops[i];
                if (i > 0) {
                    EXPECT_GE(qualityOf(drops[i - 1]), qualityOf(drops[i])) << level;
                }
            }
        }
    }
}

class ResultTest : public HomeTest {
  protected:
    void SetUp() override {
        HomeTest::SetUp();
        setCurrencies(100, 0, 1000);
        LevelList& levels = dataUser::getLevels();
        levels.clear();
        levels.append(LevelProgress{});
        flushJson();
    }
    void showResult(const BattleResult& r) {
        MyApp::enterIndexScene(r);
        game.step(200);
        ASSERT_EQ(game.sceneName(), "IndexScene");
    }
    engine::Node* content() const {
        return game.scene() ? game.scene()->getChildByTag(IndexScene::TAG_CONTENT) : nullptr;
    }
    engine::ui::Widget* widget(const std::string& path) const {
        return content() ? engine::ui::seekWidgetByPath(content(), path) : nullptr;
    }
    static const LevelProgress& entry(int level) { return *dataUser::getLevels().find(level); }
    static int energyCost(int level) { return dataLevel::getLevelInfo(level)->engine; }
};

TEST_F(ResultTest, AWinSettlesStarsCoinsEnergyAndTheDaysCounterOnce) {
    GuideProgress::store(GuideProgress::DONE);
    showResult({100, 57, 1});
    ASSERT_NE(content(), nullptr);
    EXPECT_TRUE(showsText(widget("Label_10"), "57"));
    EXPECT_EQ(entry(1).star, 3);
    EXPECT_EQ(entry(1).time, 1);
    EXPECT_EQ(entry(1).total, 1);
    EXPECT_TRUE(entry(1).state.value_or(false));
    EXPECT_EQ(dataUser::getCoins(), 1057);
    EXPECT_EQ(dataUser::getEnergy(), 100 - energyCost(1));
    EXPECT_EQ(dataUser::getTask().task51.num, 1);
    for (const char* star : {"Image_13", "Image_14", "Image_15"})
        EXPECT_TRUE(widget(star)->isVisible()) << star;

    // A second three-star win pays nothing; a two-star one pays its points.
    showResult({90, 40, 1});
    EXPECT_EQ(dataUser::getCoins(), 1057);
    EXPECT_EQ(entry(1).time, 2);
    showResult({50, 40, 1});
    EXPECT_EQ(dataUser::getCoins(), 1097);
    EXPECT_EQ(entry(1).star, 3) << "a worse win keeps the best stars";
    EXPECT_TRUE(widget("Image_13")->isVisible());
    EXPECT_TRUE(widget("Image_14")->isVisible());
    EXPECT_FALSE(widget("Image_15")->isVisible());
    EXPECT_EQ(dataUser::getTask().task51.num, 3);

    // What was settled is in the save file, not only in memory.
    dataUser::load();
    EXPECT_EQ(entry(1).time, 3);
    EXPECT_EQ(dataUser::getTask().task51.num, 3);
}

TEST_F(ResultTest, BossAndEliteWinsRaiseTheirOwnCountersAndAMissingEntryIsOpened) {
    GuideProgress::store(GuideProgress::DONE);
    showResult({100, 0, 4});
    EXPECT_EQ(dataUser::getTask().task53.num, 1);
    EXPECT_EQ(entry(4).star, 3) << "the win is kept although the record had no entry for level 4";
    showResult({100, 0, 8});
    EXPECT_EQ(dataUser::getTask().task52.num, 1);
    EXPECT_EQ(dataUser::getTask().task51.num, 0);
}

TEST_F(ResultTest, TheTopBarShowsTheNewCoinsHalfASecondAfterTheWin) {
    GuideProgress::store(GuideProgress::DONE);
    MyApp::enterIndexScene(BattleResult{100, 250, 1});
    // Step until the win screen is there, then watch the top bar's coin label.
    for (int i = 0; i < 400 && !content(); ++i)
        game.step();
    ASSERT_NE(content(), nullptr);
    auto* bar = game.scene()->getChildByTag(IndexScene::TAG_TOP_BAR);
    ASSERT_NE(bar, nullptr);
    EXPECT_FALSE(showsText(bar, "1250"));
    game.step(31);
    EXPECT_TRUE(showsText(bar, "1250"));
}

// The home scene spreads the win screen's work over the frames of its preload: the top bar first (its
// energy regeneration), then the settlement, then the screen. Whatever frame each lands on, the
// regeneration comes before the level's energy is spent, the win is in the save file by the frame its
// screen first shows, and it is settled once.
TEST_F(ResultTest, TheWinIsSavedBeforeItsScreenShowsAndAfterTheTopBarsRegeneration) {
    GuideProgress::store(GuideProgress::DONE);
    setCurrencies(98, 0, 1000);
    dataUser::user_data().energyUpdate = EnergyRegen::toStamp(at("2026-01-01T11:10:00"));
    flushJson();
    setClock("2026-01-01T12:00:00"); // 50 minutes: 10 energy, capped at 100, and then the cost of 6
    ASSERT_EQ(energyCost(1), 6);
    MyApp::enterIndexScene(BattleResult{100, 57, 1});
    const auto file = std::filesystem::path(engine::services().files.writablePath()) / "data5.dat";
    for (int i = 0; i < 400 && !content(); ++i)
        game.step();
    ASSERT_NE(content(), nullptr);

    UserData saved;
    std::vector<std::string> repairs;
    mergeUserData(nlohmann::json::parse(engine::FileUtils::readFile(file.string()).value_or("{}")), saved,
                  repairs);
    ASSERT_NE(saved.levels.find(1), nullptr);
    EXPECT_EQ(saved.levels.find(1)->star, 3);
    EXPECT_EQ(saved.levels.find(1)->total, 1);
    EXPECT_EQ(dataUser::getEnergy(), 94) << "98 + 10 capped at 100, then 6 spent";
    EXPECT_EQ(dataUser::getCoins(), 1057);
    game.step(60);
    EXPECT_EQ(entry(1).total, 1) << "settled once";
    EXPECT_EQ(dataUser::getCoins(), 1057);
}

// The home scene builds the win screen in a frame before the one that shows it: shown, it draws the same
// pixels as one built in its own frame, and the menu music starts only as it shows.
TEST_F(ResultTest, AWinScreenBuiltAheadShowsWhatOneBuiltAsItShowsShows) {
    GuideProgress::store(GuideProgress::DONE);
    const BattleResult won{85, 120, 2};
    const std::vector<int> drops = ResultLayer::settleWin(won);
    ASSERT_FALSE(drops.empty());
    auto& audio = dynamic_cast<engine::RecordingAudio&>(*engine::services().audio);
    const std::string dir = std::string(HALVORINTH_GEN_DIR) + "/shots";
    std::filesystem::create_directories(dir);

    // Each from a fresh home scene and the same random numbers, the screen shown on the same frame.
    auto shotOf = [&](bool ahead, const std::string& name) {
        engine::services().random.seed(3);
        MyApp::enterIndexScene();
        game.step(90);
        engine::NodePtr built = ahead ? ResultLayer::buildWinLayer(won, drops) : nullptr;
        game.step();
        AudioUtil::reset();
        audio.stopMusic();
        ASSERT_EQ(audio.currentMusic, "");
        MyApp::toLayer(makeScreen(ScreenId::WinLayer, SettledWin{won, drops, built}));
        EXPECT_NE(audio.currentMusic, "") << name << ": the menu music starts as the screen shows";
        game.step(40);
        ASSERT_TRUE(game.screenshot(dir + "/" + name));
    };
    shotOf(false, "win_built_as_shown.png");
    shotOf(true, "win_built_ahead.png");
    const auto atOnce = engine::FileUtils::readFile(dir + "/win_built_as_shown.png");
    const auto ahead = engine::FileUtils::readFile(dir + "/win_built_ahead.png");
    ASSERT_TRUE(atOnce && ahead);
    EXPECT_TRUE(*atOnce == *ahead) << "the two win screens differ";
}

TEST_F(ResultTest, ALossSettlesNothing) {
    GuideProgress::store(GuideProgress::DONE);
    showResult({0, 80, 1});
    EXPECT_EQ(entry(1).star, 0);
    EXPECT_EQ(entry(1).total, 0);
    EXPECT_EQ(dataUser::getCoins(), 1000);
    EXPECT_EQ(dataUser::getEnergy(), 100);
    EXPECT_TRUE(showsText(content(), GAME_MSG_TEXT.TEXT_23));
    EXPECT_FALSE(widget("Label_10")->isVisible());
}

struct GuideCase {
    const char* name;
    bool won;
    int tag;
};
void PrintTo(const GuideCase& c, std::ostream* os) {
    *os << c.name;
}
const GuideCase GUIDE_CASES[] = {{"Win", true, ResultLayer::WIN_GUIDE_TAG},
                                 {"Lose", false, ResultLayer::LOSE_GUIDE_TAG}};
class ResultGuide : public ResultTest, public ::testing::WithParamInterface<GuideCase> {};

// Step 2 (and an unset value, which these screens read as 2) points at the map button, and the map
// button takes the pointer with it.
TEST_P(ResultGuide, StepTwoPointsAtTheMapButton) {
    const GuideCase& c = GetParam();
    showResult({c.won ? 100.0 : 0.0, 0, 1});
    auto* guide = dynamic_cast<GuidLayer*>(game.scene()->getChildByTag(c.tag));
    ASSERT_NE(guide, nullptr);
    auto* map = widget("Button_2");
    const engine::Vec2 centre = map->getParent()->convertToWorldSpace(map->getPosition());
    EXPECT_TRUE(guide->holeRect().containsPoint(centre));
    // Its arrow leaves the screen's words readable ("Upgrade your plane and try again").
    auto box = [](const engine::Node* n) {
        const engine::Rect b = n->getBoundingBox();
        const engine::Vec2 a = n->getParent()->convertToWorldSpace({b.minX(), b.minY()});
        const engine::Vec2 z = n->getParent()->convertToWorldSpace({b.maxX(), b.maxY()});
        return engine::Rect{std::min(a.x, z.x), std::min(a.y, z.y), std::abs(z.x - a.x), std::abs(z.y - a.y)};
    };
    std::vector<const engine::Node*> texts;
    std::function<void(const engine::Node*)> walk = [&](const engine::Node* n) {
        if (!n->isVisible()) return;
        if (!textsUnder(n).empty() && n->getChildren().empty()) texts.push_back(n);
        for (auto& child : n->getChildren())
            walk(child.get());
    };
    walk(content());
    ASSERT_FALSE(texts.empty());
    for (int f = 0; f < 40; ++f) {
        game.step();
        for (const engine::Node* t : texts)
            ASSERT_FALSE(box(guide->arrow()).intersectsRect(box(t))) << textsUnder(t).front() << ", frame " << f;
    }
    std::weak_ptr<engine::Node> pointer = guide->shared_from_this();
    game.tap(centre.x, centre.y);
    game.step(2);
    // The map that opens may show a pointer of its own under the same tag; this one is gone.
    EXPECT_TRUE(pointer.expired());
}

// The tutorial's battle step moves on to the map with the win itself, saved with it; a loss leaves it.
TEST_P(ResultGuide, TheBattleStepMovesToTheMapStepOnlyWithAWin) {
    const GuideCase& c = GetParam();
    GuideProgress::store(1);
    showResult({c.won ? 100.0 : 0.0, 0, 1});
    EXPECT_EQ(GuideProgress::read(-1), c.won ? 2 : 1);
    EXPECT_EQ(dynamic_cast<GuidLayer*>(game.scene()->getChildByTag(c.tag)) != nullptr, c.won)
        << "step 2 points at the map button";
}

// Step 3 explains the plane screen; closing the box goes there.
TEST_P(ResultGuide, StepThreeExplainsThePlaneScreenAndClosingGoesThere) {
    const GuideCase& c = GetParam();
    GuideProgress::store(3);
    showResult({c.won ? 100.0 : 0.0, 0, 1});
    auto* box = dynamic_cast<TextGuideLayer*>(game.scene()->getChildByTag(c.tag));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(showsText(box, GAME_GUIDE_TEXT.TEXT_5));
    game.tap(320, 100);
    game.step(2);
    // The box is gone (the plane screen's own pointer of step 3 may carry the same tag).
    for (auto& child : game.scene()->getChildren())
        EXPECT_NE(child.get(), box);
    auto* screen = game.scene()->getChildByTag(IndexScene::TAG_CONTENT);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getName(), PlaneLayer::NODE_NAME);
}
INSTANTIATE_TEST_SUITE_P(Screens, ResultGuide, ::testing::ValuesIn(GUIDE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultTest, ScreenshotsOfTheWinAndTheLoseScreen) {
    GuideProgress::store(GuideProgress::DONE);
    const std::string dir = std::string(HALVORINTH_GEN_DIR) + "/shots";
    std::filesystem::create_directories(dir);
    engine::services().random.seed(3);
    showResult({85, 120, 2});
    EXPECT_TRUE(game.screenshot(dir + "/win_screen.png"));
    showResult({0, 0, 2});
    EXPECT_TRUE(game.screenshot(dir + "/lose_screen.png"));
}

} // namespace
