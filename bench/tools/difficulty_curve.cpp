// The bot plays every level with the plane a player who spends no diamonds has built by then (the
// economy simulation's loadout on the level's first win), at several battle seeds, and writes the
// outcome, one row a level, as the difficulty curve.
// Usage: difficulty_curve [path (docs/difficulty.md)] [first level] [last level] [seeds (4)]
#include "app/MyApp.h"
#include "app/layers/MainLayer.h"
#include "app/scenes/IndexScene.h"
#include "app/tables/dataLevel.h"
#include "app/tables/dataUser.h"
#include "engine/Services.h"
#include "support/BattleBot.h"
#include "support/Economy.h"
#include "support/GameHarness.h"
#include "support/PowerLoadout.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Both ends are inclusive and the last band holds eleven levels. main cuts each band to the levels
// it was asked to play before taking the mean.
constexpr std::pair<int, int> BANDS[] = {{1, 10}, {11, 20}, {21, 30}, {31, 40}, {41, 51}};

struct Row {
    int level = 0;
    int asked = 0;
    double power = 0;
    bool won = false;
    double hpLeft = 0; // percent
    double seconds = 0;
    int revives = 0;
};

// Each call builds its own GameHarness, equips the plane, then lets the bot fly until the battle
// has come and gone. The result is read from the player's level record, not from the battle
// itself.
Row play(int level, const std::array<EconomyItem, 4>& plane, unsigned seed) {
    GameHarness game;
    startWithTipsSeen(game);
    dataUser::user_data().diamond = 0; // no revives: a loss is a loss
    Row r;
    r.level = level;
    r.asked = dataLevel::getLevelInfo(level)->enemyPower;
    r.power = equipPlane(plane);
    // Seeded after the setup, so random numbers drawn while starting the game or equipping the
    // plane cannot shift the battle's sequence.
    engine::services().random.seed(seed);
    BattleBot bot(game);
    MyApp::enterLoadingScene(level, r.asked);
    int frames = 0;
    // bot.battle() is null both before the battle loads and after it ends; this flag tells the two
    // apart.
    bool seen = false;
    // At most 54,000 frames, which is 15 minutes at 60 frames a second, with loading included, so
    // a battle that never ends cannot hang the tool.
    for (int f = 0; f < 60 * 60 * 15; ++f) {
        bot.play();
        game.step(1);
        if (MainLayer* b = bot.battle()) {
            seen = true;
            ++frames;
            // Overwritten on each battle frame, so the last frame's value stays: 150 hp of 600
            // gives 25. A hit that takes hp below zero counts as 0.
            if (b->plane()->maxHp() > 0) r.hpLeft = std::max(0.0, b->plane()->hp / b->plane()->maxHp() * 100);
        } else if (seen) {
            break;
        }
    }
    // Gives the game up to 600 more frames to get back to the index scene's content before the
    // level record is read.
    for (int i = 0; i < 600 && !(game.scene() && game.scene()->getChildByTag(IndexScene::TAG_CONTENT)); ++i)
        game.step(1);
    // A level with no record, or with a total of 0, counts as lost.
    const LevelProgress* e = dataUser::getLevels().find(level);
    r.won = e && e->total > 0;
    // A battle cut off by the frame limit can still have hp, but without a win it counts as 0.
    if (!r.won) r.hpLeft = 0;
    // Only frames with a live battle are counted, so loading and the way home add nothing; 1800
    // frames give 30 s.
    r.seconds = frames / 60.0;
    return r;
}

} // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : std::string(HALVORINTH_SOURCE_DIR) + "/docs/difficulty.md";
    const int first = argc > 2 ? std::atoi(argv[2]) : 1;
    const int last = argc > 3 ? std::atoi(argv[3]) : dataLevel::getLevelCnt();
    const int seeds = argc > 4 ? std::atoi(argv[4]) : 4;
    const EconomyRun run = simulateEconomy();
    std::ofstream out(path);
    out << "# Difficulty curve\n\n"
           "The headless bot (tests/support/BattleBot) plays each level from its start to its end, no "
           "revives and the\ntutorial done, with the plane that a player who spends no diamonds has "
           "built when they first win it\n(the economy simulation's loadout, tests/support/Economy, drop "
           "seed 1), at battle seeds 1-"
        << seeds
        << ". Written by\n`build/bench/difficulty_curve`; the "
           "bot is a fixed, simple player, so the curve shows how hard the\nlevels are against each "
           "other more than how hard they are for a person.\n\n"
           "| level | power asked | plane's power | plane (body, armor, wingman, weapon: id Lv) | wins | "
           "mean hp "
           "left | mean time (s) |\n|---:|---:|---:|---|---:|---:|---:|\n";
    int won = 0, played = 0;
    // Indexed by the level number itself, hence the extra element; slot 0 stays unused.
    std::vector<double> hpByLevel(std::size_t(last) + 1);
    for (int level = first; level <= last; ++level) {
        // A level the player never reaches is flown with the plane they were stuck with.
        int reached = level;
        // A body id of 0 marks a level without a plane. If levels 40 and up have none, level 42
        // walks back to 39 and borrows that plane.
        while (reached > 1 && run.levels[std::size_t(reached - 1)].plane[0].id == 0)
            --reached;
        // A copy, so the plane can be replaced while the power asked stays that of the level being
        // played.
        LevelEconomy e = run.levels[std::size_t(level - 1)];
        e.plane = run.levels[std::size_t(reached - 1)].plane;
        int wins = 0;
        double hp = 0, seconds = 0, power = 0;
        for (int seed = 1; seed <= seeds; ++seed) {
            const Row r = play(level, e.plane, unsigned(seed));
            wins += r.won;
            // Each seed adds its share of the mean: 80, 60, 0 and 40 over four seeds give 20 + 15
            // + 0 + 10 = 45. Losses therefore pull the mean down.
            hp += r.hpLeft / seeds;
            seconds += r.seconds / seeds;
            // Overwritten rather than averaged, since the seeds of a level all fly the same plane.
            power = r.power;
        }
        won += wins, played += seeds;
        hpByLevel[std::size_t(level)] = hp;
        char line[300];
        std::snprintf(line, sizeof line,
                      "| %d | %d | %.0f | %d Lv%d, %d Lv%d, %d Lv%d, %d Lv%d | %d/%d | %.0f %% | %.0f |\n",
                      level, e.asked, power, e.plane[0].id, e.plane[0].level, e.plane[1].id, e.plane[1].level,
                      e.plane[2].id, e.plane[2].level, e.plane[3].id, e.plane[3].level, wins, seeds, hp,
                      seconds);
        out << line;
        std::printf("%s", line);
        std::fflush(stdout);
    }
    out << "\n" << won << " of " << played << " battles won. Mean hp left by band:";
    for (const auto& [a, b] : BANDS) {
        double sum = 0;
        int n = 0;
        // n counts only levels that were played. For levels 5 to 12, the first band averages six
        // levels, the second two, and the others stay at n = 0 and are left out.
        for (int l = std::max(a, first); l <= std::min(b, last); ++l, ++n)
            sum += hpByLevel[std::size_t(l)];
        if (n)
            out << " " << a << "-" << b << ": " << int(std::lround(sum / n)) << " %"
                << (b < last ? "," : ".");
    }
    out << "\n";
    std::printf("%d of %d battles won; written to %s\n", won, played, path.c_str());
    return 0;
}
