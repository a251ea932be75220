// The bot plays every level with a plane of the power the level asks and writes the outcome, one row a
// level, as the difficulty curve (docs/difficulty.md by default, or the path given).
#include "app/MyApp.h"
#include "app/layers/MainLayer.h"
#include "app/scenes/IndexScene.h"
#include "app/tables/dataLevel.h"
#include "app/tables/dataUser.h"
#include "engine/Services.h"
#include "support/BattleBot.h"
#include "support/GameHarness.h"
#include "support/PowerLoadout.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

struct Row {
    int level = 0;
    int asked = 0;
    double power = 0;
    bool won = false;
    double hpLeft = 0; // percent
    double seconds = 0;
    int revives = 0;
};

Row play(int level) {
    GameHarness game;
    startWithTipsSeen(game);
    dataUser::user_data().diamond = 0; // no revives: a loss is a loss
    Row r;
    r.level = level;
    r.asked = dataLevel::getLevelInfo(level)->enemyPower;
    r.power = equipPlaneOfPower(r.asked);
    BattleBot bot(game);
    MyApp::enterLoadingScene(level, r.asked);
    int frames = 0;
    bool seen = false;
    for (int f = 0; f < 60 * 60 * 15; ++f) {
        bot.play();
        game.step(1);
        if (MainLayer* b = bot.battle()) {
            seen = true;
            ++frames;
            if (b->plane()->maxHp() > 0) r.hpLeft = std::max(0.0, b->plane()->hp / b->plane()->maxHp() * 100);
        } else if (seen) {
            break;
        }
    }
    for (int i = 0; i < 600 && !(game.scene() && game.scene()->getChildByTag(IndexScene::TAG_CONTENT)); ++i)
        game.step(1);
    const LevelProgress* e = dataUser::getLevels().find(level);
    r.won = e && e->total > 0;
    if (!r.won) r.hpLeft = 0;
    r.seconds = frames / 60.0;
    return r;
}

} // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : std::string(HALVORINTH_SOURCE_DIR) + "/docs/difficulty.md";
    std::ofstream out(path);
    out << "# Difficulty curve\n\n"
           "The headless bot (tests/support/BattleBot) plays each level once, from its start to its end, "
           "with a\n"
           "plane of about the power the level asks (`enemyPower`), no revives and the tutorial done. "
           "Written by\n"
           "`build/bench/difficulty_curve`; the bot is a fixed, simple player, so the curve shows how hard "
           "the\n"
           "levels are against each other more than how hard they are for a person.\n\n"
           "| level | power asked | plane's power | outcome | hp left | time (s) |\n"
           "|---:|---:|---:|---|---:|---:|\n";
    int won = 0;
    for (int level = 1; level <= dataLevel::getLevelCnt(); ++level) {
        const Row r = play(level);
        won += r.won;
        char line[200];
        std::snprintf(line, sizeof line, "| %d | %d | %.0f | %s | %.0f %% | %.0f |\n", r.level, r.asked,
                      r.power, r.won ? "won" : "lost", r.hpLeft, r.seconds);
        out << line;
        std::printf("%s", line);
        std::fflush(stdout);
    }
    out << "\n" << won << " of " << dataLevel::getLevelCnt() << " levels won.\n";
    std::printf("%d levels won; written to %s\n", won, path.c_str());
    return 0;
}
