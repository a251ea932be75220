#include "app/GameStart.h"

#include "app/MyApp.h"
#include "app/ScreenRegistry.h"
#include "app/layers/SaveNotices.h"
#include "app/tables/dataEnemy.h"
#include "app/tables/dataUser.h"
#include "app/tables/validateTables.h"
#include "config.h"
#include "configofgame.h"
#include "display.h"
#include "engine/Director.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/TextureCache.h"

engine::AppConfig gameAppConfig() {
    engine::AppConfig c;
    c.title = "Halvorinth";
    c.organisation = "Halvorinth";
    c.settingsFile = "UserDefault.json";
    // A quit from outside (the window closed, Ctrl-C, a kill) keeps the record as the quit dialog does.
    c.onQuit = [] {
        writePlayerData2File();
        engine::Director::instance().end();
    };
    return c;
}

void prepareGame(int w, int h, const std::vector<std::string>& resourceRoots) {
    auto& files = engine::services().files;
    files.setPopupNotify(false);
    // Game paths start with "res/"; a root's res/ folder is searched too, for names without it.
    std::vector<std::string> paths;
    for (const std::string& root : resourceRoots) {
        paths.push_back(root + "res/");
        paths.push_back(root);
    }
    files.setSearchPaths(paths);
    // Bullets turn their pictures from the atlases' pixels while drawing: those keep their pixels.
    engine::TextureCache::instance().keepPixelsOf(
        {GAME_IMAGE.PLAYER_BULLET_IMAGE, GAME_IMAGE.ENEMY_BULLET_IMAGE});

    VisibleSize vs = applyDesignResolution(w, h);
    display::setVisibleSize(vs.width, vs.height);
    // Spawn points and regions are fractions of the screen: fix them for this screen's height.
    dataEnemy::load();
    registerScreens();
}

void startGame(int w, int h, const std::vector<std::string>& resourceRoots) {
    prepareGame(w, h, resourceRoots);
    // A broken design table would only show up mid-battle; refuse to start with it instead.
    TableErrors errors = validateTables();
    if (!errors.empty()) throw StartupError("the design tables are inconsistent:\n" + errors.text());
    dataUser::load();
    SaveNotices::reset();
    engine::Director::instance().setDisplayStats(CC_SHOW_FPS);
    MyApp::run();
}
