#include "app/GameStart.h"

#include "app/MyApp.h"
#include "app/ScreenRegistry.h"
#include "app/tables/dataEnemy.h"
#include "app/tables/dataUser.h"
#include "app/tables/validateTables.h"
#include "config.h"
#include "display.h"
#include "engine/Scene.h"
#include "engine/Services.h"

#ifndef HALVORINTH_SOURCE_DIR
#define HALVORINTH_SOURCE_DIR "."
#endif
#ifndef HALVORINTH_GEN_DIR
#define HALVORINTH_GEN_DIR "build"
#endif

engine::AppConfig gameAppConfig() {
    engine::AppConfig c;
    c.title = "Halvorinth";
    c.organisation = "Halvorinth";
    c.settingsFile = "UserDefault.json";
    return c;
}

void prepareGame(int w, int h) {
    auto& files = engine::services().files;
    files.setPopupNotify(false);
    // Game paths start with "res/": hand-written resources live in the source tree, drawn ones in the build.
    const std::string src = std::string(HALVORINTH_SOURCE_DIR) + "/";
    const std::string gen = std::string(HALVORINTH_GEN_DIR) + "/";
    files.setSearchPaths({src + "src/", src + "res/", src, gen});

    VisibleSize vs = applyDesignResolution(w, h);
    display::setVisibleSize(vs.width, vs.height);
    // Spawn points and regions are fractions of the screen: fix them for this screen's height.
    dataEnemy::load();
    registerScreens();
}

void startGame(int w, int h) {
    prepareGame(w, h);
    // A broken design table would only show up mid-battle; refuse to start with it instead.
    TableErrors errors = validateTables();
    if (!errors.empty()) throw StartupError("the design tables are inconsistent:\n" + errors.text());
    dataUser::load();
    MyApp::run();
}
