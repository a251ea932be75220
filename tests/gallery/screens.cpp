// The screen gallery: boots the game headless at one window size and writes a picture of every screen and
// dialog into a folder, so a layout change can be looked at on every window at once (tools/screens.sh).
//
//   screens OUT_DIR WxH [WxH ...]
//
// Each picture is named <window>-<nn>-<screen>.png. The records are small: a new player for the splash and
// the first start, the tour's record (support/ScreenTour.h) for the menus; the boss level is played by
// the test bot, on the harness's fixed clock and seed, so every run draws the same pictures.
#include "support/BattleBot.h"
#include "support/GameHarness.h"
#include "support/ScreenTour.h"

#include "app/MyApp.h"
#include "app/ScreenRegistry.h"
#include "app/battle/BattleNames.h"
#include "app/layers/MainLayer.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/scenes/IndexScene.h"
#include "app/sprites/Boss.h"
#include "app/tables/dataLevel.h"
#include "app/tables/dataUser.h"
#include "engine/Director.h"
#include "engine/EventCustom.h"
#include "engine/Events.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

namespace {

engine::Scene* scene() {
    return engine::Director::instance().getRunningScene();
}

void overHome(const engine::NodePtr& node, int z = 1000) {
    if (scene() && node) scene()->addChild(node, z);
}

bool isBossUnder(engine::Node* n) {
    if (dynamic_cast<Boss*>(n)) return true;
    for (auto& c : n->getChildren())
        if (isBossUnder(c.get())) return true;
    return false;
}

class Gallery {
  public:
    Gallery(std::string dir, int w, int h) : dir_(std::move(dir)), w_(w), h_(h) {}

    bool run() {
        splashAndHome();
        menus();
        battles();
        return ok_;
    }

  private:
    void snap(GameHarness& game, const std::string& name) {
        char prefix[64];
        std::snprintf(prefix, sizeof prefix, "%dx%d-%02d-", w_, h_, ++count_);
        const std::string path = dir_ + "/" + prefix + name + ".png";
        if (!game.screenshot(path)) ok_ = false;
    }

    // A new player: the splash and the home screen with its first tutorial step.
    void splashAndHome() {
        GameHarness game(w_, h_);
        dataUser::load();
        game.start();
        game.step(100);
        snap(game, "splash");
        game.tap(320, 500);
        game.step(120);
        snap(game, "home-first-start");
    }

    void menus() {
        GameHarness game(w_, h_);
        screenTour::startWithRecord(game);
        for (const auto& s : screenTour::menus()) {
            screenTour::enterHome(game);
            s.open(game);
            game.step(60);
            snap(game, s.name);
        }
    }

    void battles() {
        GameHarness game(w_, h_);
        startWithTipsSeen(game);
        GuideProgress::store(GuideProgress::DONE);
        BattleBot bot(game);
        MyApp::enterLoadingScene(3, dataLevel::getLevelInfo(3)->enemyPower);
        game.step(40);
        snap(game, "loading");
        bool boss = false, warned = false, fought = false;
        for (int f = 0; f < 60 * 240 && !boss; ++f) {
            bot.play();
            game.step(1);
            if (!scene()) continue;
            if (!fought && bot.battle() && f > 600) {
                snap(game, "battle");
                fought = true;
                // The bomb's flash as it grows and as it fades.
                engine::EventCustom e(MainLayer::CHANNEL, battle::command::BOMB);
                engine::eventDispatcher().dispatchCustomEvent(e);
                game.step(6);
                snap(game, "battle-bomb-early");
                game.step(60);
                snap(game, "battle-bomb-late");
            }
            if (!warned && game.findByName("WarningLayer")) {
                game.step(60);
                snap(game, "battle-warning");
                warned = true;
            }
            if (bot.battle() && isBossUnder(scene())) {
                game.step(240);
                snap(game, "battle-boss");
                boss = true;
            }
        }
        if (!boss) std::fprintf(stderr, "screens: no boss came in level 3 at %dx%d\n", w_, h_);
        if (bot.battle()) {
            overHome(makeScreen(ScreenId::PauseDialog), 100000);
            game.step(30);
            snap(game, "battle-pause");
        }
    }

    std::string dir_;
    int w_, h_;
    int count_ = 0;
    bool ok_ = true;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT_DIR WxH [WxH ...]\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        int w = 0, h = 0;
        if (std::sscanf(argv[i], "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
            std::fprintf(stderr, "screens: %s is not a window size like 540x960\n", argv[i]);
            return 2;
        }
        ok = Gallery(dir, w, h).run() && ok;
    }
    return ok ? 0 : 1;
}
