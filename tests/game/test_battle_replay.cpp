// Golden replays: a recorded finger plays a level from the splash to its end with a fixed seed and clock,
// and the battle's state, hashed every 300 frames, comes out the same as when it was recorded, whether
// every frame is drawn or none is.
#include "app/MyApp.h"
#include "app/layers/MainLayer.h"
#include "app/layers/MapLayer.h"
#include "app/layers/guide/TextGuideLayer.h"
#include "app/scenes/IndexScene.h"
#include "app/tables/dataLevel.h"
#include "app/tables/dataUser.h"
#include "engine/Action.h"
#include "engine/AppOptions.h"
#include "engine/Director.h"
#include "engine/Services.h"
#include "engine/ui/Lookup.h"
#include "engine/ui/Widget.h"
#include "support/BattleBot.h"
#include "support/GameHarness.h"

#include "configofgame.h"
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr const char* START_TIME = "2026-12-27T12:00:00";
constexpr std::uint64_t SEED = 7;
constexpr int SPLASH_TAP_FRAME = 150;   // the splash has preloaded by then
constexpr int ENTER_BATTLE_FRAME = 300; // levels other than 1: the level is entered from the test
constexpr int HASH_EVERY = 300;
constexpr int MAX_FRAMES = 60 * 60 * 5;
constexpr int DRAW_EVERY = 3; // often enough that any effect of drawing on the play would show

struct Replay {
    std::vector<std::uint64_t> hashes;
    int frames = 0;
    bool won = false; // the win screen settled the level
    int coins = 0;
};

std::string scriptPath(int level) {
    return std::string(TEST_DATA_DIR) + "/replays/level" + std::to_string(level) + ".txt";
}

engine::Node* shown(GameHarness& game, const std::string& name) {
    engine::Node* n = game.findByName(name);
    return n && n->isVisibleInTree() ? n : nullptr;
}

// The road a new player takes to the first battle, as taps the bot records: the home screen's text box,
// its start button, level 1 on the map, the level info's start. Each waits a second for its screen.
void walkToLevelOne(GameHarness& game, BattleBot& bot, int& wait) {
    if (game.sceneName() == "SplashScene" || ++wait % 60 != 0) return;
    auto centre = [](engine::Node* n) { return n->getParent()->convertToWorldSpace(n->getPosition()); };
    engine::Scene* scene = game.scene();
    if (!scene || game.sceneName() != "IndexScene") return;
    if (scene->getChildByTag(TextGuideLayer::TAG_HOME_TEXT)) {
        bot.tapAt({320, 300});
    } else if (auto* info = scene->getChildByTag(MapLayer::TAG_LEVEL_DIALOG)) {
        if (auto* start = engine::ui::seekWidget<engine::ui::Widget>(info, "Panel_1/Panel_2/Button_2"))
            bot.tapAt(centre(start));
    } else if (auto* node = shown(game, "level1")) {
        bot.tapAt(centre(node));
    } else if (auto* start = shown(game, "btn_start")) {
        bot.tapAt(centre(start));
    }
}

// Plays one level: either the bot (recording into `lines`) or the script's events; `draw` renders every
// third frame into the headless surface.
Replay play(int level, const std::vector<engine::ScriptedInput>* script, std::vector<std::string>* lines,
            bool draw) {
    GameHarness game;
    engine::services().clock = std::make_unique<engine::FrameClock>(*engine::DateTime::parseIso(START_TIME));
    engine::services().random.seed(SEED);
    dataUser::load();
    game.start();
    BattleBot bot(game);
    bot.record(lines);
    std::multimap<int, engine::InputEvent> events;
    if (script)
        for (const auto& s : *script)
            events.emplace(s.frame, s.event);
    Replay r;
    bool seenBattle = false;
    int walkWait = 0;
    for (int f = 1; f <= MAX_FRAMES; ++f) {
        const auto next = static_cast<int>(game.frame()) + 1;
        if (!script && next == SPLASH_TAP_FRAME) bot.tapAt({320, 500});
        if (level != 1 && next == ENTER_BATTLE_FRAME)
            MyApp::enterLoadingScene(level, dataLevel::getLevelInfo(level)->enemyPower);
        if (!script && level == 1 && !seenBattle) walkToLevelOne(game, bot, walkWait);
        if (script) {
            auto [a, b] = events.equal_range(next);
            for (auto it = a; it != b; ++it)
                engine::Director::instance().queueInput(it->second);
        } else {
            bot.play();
        }
        game.step(1);
        if (draw && f % DRAW_EVERY == 0) game.draw();
        MainLayer* battle = bot.battle();
        if (battle) seenBattle = true;
        if (battle && game.frame() % HASH_EVERY == 0) r.hashes.push_back(battle->stateHash());
        // Past the battle, on to the win screen and its settlement.
        if (seenBattle && !battle && game.scene() && game.scene()->getChildByTag(IndexScene::TAG_CONTENT)) {
            r.won = dataUser::getLevels().find(level) && dataUser::getLevels().find(level)->star > 0;
            r.coins = dataUser::getCoins();
            break;
        }
        r.frames = f;
    }
    return r;
}

std::vector<engine::ScriptedInput> loadScript(int level) {
    std::ifstream in(scriptPath(level));
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto parsed = engine::parseInputScript(text.str(), error);
    EXPECT_TRUE(parsed) << scriptPath(level) << ": " << error;
    return parsed.value_or(std::vector<engine::ScriptedInput>{});
}

struct GoldenCase {
    const char* name;
    int level;
    std::vector<std::uint64_t> hashes; // as recorded
};
void PrintTo(const GoldenCase& c, std::ostream* os) {
    *os << c.name;
}

const GoldenCase GOLDEN[] = {
    {"Level1",
     1,
     {7534710321789284551ull, 17692798628396221875ull, 2838648165761553933ull, 11738384415186021153ull,
      16754125324063890817ull, 6551521986409712789ull, 7843651805266389200ull, 4321976289541289192ull,
      8042853103408141201ull, 269552592385828392ull, 3303245241357107436ull, 9873087262338112999ull,
      16173133154985862879ull, 7836533057896762018ull, 3905486920536602271ull, 5150831176623320655ull,
      11983648991525034613ull, 9742477863126800212ull}},
    {"BossLevel3",
     3,
     {7980413644240832472ull, 4059867822678375531ull, 15109147346904429716ull, 17870613910518878395ull,
      16764285183554048797ull, 5063036694881046226ull, 4054051251781769690ull, 12489476214490314875ull,
      2409890658947158493ull, 17132683142777011475ull, 10057715343233439649ull, 1336582243739218801ull,
      4893571354307018503ull}},
};

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, TheRecordedPlayComesOutTheSameDrawnOrNot) {
    const GoldenCase& c = GetParam();
    const auto script = loadScript(c.level);
    ASSERT_FALSE(script.empty());
    const Replay quiet = play(c.level, &script, nullptr, false);
    const Replay drawn = play(c.level, &script, nullptr, true);
    EXPECT_EQ(quiet.hashes, c.hashes);
    EXPECT_EQ(drawn.hashes, quiet.hashes);
    EXPECT_GT(quiet.hashes.size(), 3u);
    EXPECT_TRUE(quiet.won);
    EXPECT_TRUE(drawn.won);
}
// The game binary, given the same script, seed and clock, plays the same game: the level is won with the
// same coins in the same number of frames.
TEST(GoldenBinary, TheGameItselfReplaysLevelOneFromTheSplash) {
    const auto script = loadScript(1);
    const Replay r = play(1, &script, nullptr, false);
    ASSERT_TRUE(r.won);
    const std::filesystem::path dir =
        std::filesystem::path(testing::TempDir()) / ("replay-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + GAME_BINARY + "' --headless --frames " +
                            std::to_string(r.frames + 60) + " --seed " + std::to_string(SEED) + " --clock " +
                            START_TIME + " --data-dir '" + dir.string() + "' --input '" + scriptPath(1) +
                            "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream settingsFile(dir / "UserDefault.json"), saveFile(dir / "data5.dat");
    const auto settings = nlohmann::json::parse(settingsFile, nullptr, false);
    const auto save = nlohmann::json::parse(saveFile, nullptr, false);
    ASSERT_FALSE(settings.is_discarded());
    ASSERT_FALSE(save.is_discarded());
    EXPECT_EQ(settings.value(GAME_KEY.COINS_NUM, -1), r.coins);
    ASSERT_TRUE(save.contains("levels") && !save["levels"].empty());
    EXPECT_GT(save["levels"][0].value("star", 0), 0);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Replays, Golden, ::testing::ValuesIn(GOLDEN),
                         [](const auto& info) { return std::string(info.param.name); });

// Records the scripts and prints their hashes: run by hand after a change to the battle's rules,
// with --gtest_also_run_disabled_tests, then paste the hashes above.
TEST(GoldenRecord, DISABLED_RecordTheScripts) {
    for (const GoldenCase& c : GOLDEN) {
        std::vector<std::string> lines;
        const Replay r = play(c.level, nullptr, &lines, false);
        std::ofstream out(scriptPath(c.level));
        if (c.level == 1)
            out << "# A new player from the splash through the home screen, the map and the level info into "
                   "level\n"
                   "# 1, played by the bot to the win screen. Watch it: ./play.sh --seed "
                << SEED << " --clock " << START_TIME << " --data-dir \"$(mktemp -d)\" --input "
                << "tests/data/replays/level1.txt\n";
        else
            out << "# The bot's finger playing level " << c.level << " from the splash (tap at frame "
                << SPLASH_TAP_FRAME << ", the level entered from the test at frame " << ENTER_BATTLE_FRAME
                << ").\n";
        for (const auto& l : lines)
            out << l << "\n";
        std::printf("%s: %d frames, hashes {", c.name, r.frames);
        for (std::size_t i = 0; i < r.hashes.size(); ++i)
            std::printf("%s%lluull", i ? ", " : "", static_cast<unsigned long long>(r.hashes[i]));
        std::printf("}\n");
    }
}

} // namespace
