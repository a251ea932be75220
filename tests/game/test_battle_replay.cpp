// Golden replays: a recorded finger plays a level from the splash to its end with a fixed seed and clock,
// and the battle's state, hashed every 300 frames, comes out the same as when it was recorded, whether
// every frame is drawn or none is.
#include "app/MyApp.h"
#include "app/layers/MainLayer.h"
#include "app/tables/dataLevel.h"
#include "app/tables/dataUser.h"
#include "engine/AppOptions.h"
#include "engine/Director.h"
#include "engine/Services.h"
#include "support/BattleBot.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int SPLASH_TAP_FRAME = 150;   // the splash has preloaded by then
constexpr int ENTER_BATTLE_FRAME = 300; // the home scene stands; the level is entered from there
constexpr int HASH_EVERY = 300;
constexpr int MAX_FRAMES = 60 * 60 * 5;
constexpr int DRAW_EVERY = 3; // often enough that any effect of drawing on the play would show

struct Replay {
    std::vector<std::uint64_t> hashes;
    int frames = 0;
};

std::string scriptPath(int level) {
    return std::string(TEST_DATA_DIR) + "/replays/level" + std::to_string(level) + ".txt";
}

// Plays one level: either the bot (recording into `lines`) or the script's events; `draw` renders every
// third frame into the headless surface.
Replay play(int level, const std::vector<engine::ScriptedInput>* script, std::vector<std::string>* lines,
            bool draw) {
    GameHarness game;
    auto& clock = static_cast<engine::FixedClock&>(*engine::services().clock);
    clock.set(*engine::DateTime::parseIso("2026-12-27T12:00:00"));
    engine::services().random.seed(7);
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
    for (int f = 1; f <= MAX_FRAMES; ++f) {
        const auto next = static_cast<int>(game.frame()) + 1;
        if (next == SPLASH_TAP_FRAME) game.tap(320, 500);
        if (next == ENTER_BATTLE_FRAME)
            MyApp::enterLoadingScene(level, dataLevel::getLevelInfo(level)->enemyPower);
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
        if (seenBattle && !battle) break;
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
     {10679965100452895348ull, 1151183407467583069ull, 14066987919171748172ull, 5878795964766907657ull,
      4351079125030093664ull, 14006496599683806092ull, 16260730957334741732ull, 14598849576943115489ull,
      17817360263380997123ull, 6263908202282971952ull, 15087628683056565958ull, 10598676692783912979ull,
      1543977994391798216ull, 2272720322948907071ull, 16247781140905954898ull, 11529528068655413850ull,
      15894423061024996170ull, 2735911479267836335ull}},
    {"BossLevel3",
     3,
     {14012959015564257168ull, 11623876949162184801ull, 3311768960995697589ull, 17300463992219790984ull,
      10939844273838075479ull, 16852141622622519851ull, 940138153925117671ull, 4902961373217839128ull,
      1237458702683632336ull, 17724763552637055542ull, 14176108939032042365ull, 18281063084510230453ull,
      5248202329752104918ull}},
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
        out << "# The bot's finger playing level " << c.level << " from the splash (tap at frame "
            << SPLASH_TAP_FRAME << ", the level entered at frame " << ENTER_BATTLE_FRAME << ").\n";
        for (const auto& l : lines)
            out << l << "\n";
        std::printf("%s: %d frames, hashes {", c.name, r.frames);
        for (std::size_t i = 0; i < r.hashes.size(); ++i)
            std::printf("%s%lluull", i ? ", " : "", static_cast<unsigned long long>(r.hashes[i]));
        std::printf("}\n");
    }
}

} // namespace
