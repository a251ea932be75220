// Records the three roads that bench/roads.sh plays through the game binary with --frame-times, headless
// and in a window: a new player's first minutes (the recorded level-1 script), a returning player's rounds
// of the menus and a level-51 battle played by the bot. For each road it writes, into OUT-DIR:
//   <road>.txt     the input script (taps, keys and the bot's finger), for --input
//   <road>.data/   the data folder the road starts from (empty for the new player), copied for each run
//   <road>.marks   "<frame> <screen>" at every change of screen: the frames from there on are that screen's
//   <road>.frames  how many frames to run
//   level51.bullets  "<frame> <live bullets>" for each frame of the battle, to find its most crowded part
// The roads are played here, in the tests' harness with the binary's seed and clock, so the marks say
// what the binary shows at each frame.
// Usage: roads OUT-DIR
#include "app/MyApp.h"
#include "app/layers/MainLayer.h"
#include "app/layers/MapLayer.h"
#include "app/layers/guide/GuideProgress.h"
#include "app/layers/newIndex.h"
#include "app/scenes/IndexScene.h"
#include "app/sprites/Player.h"
#include "app/tables/dataLevel.h"
#include "app/tables/dataUser.h"
#include "engine/Action.h"
#include "engine/AppOptions.h"
#include "engine/Director.h"
#include "engine/Services.h"
#include "engine/UserSettings.h"
#include "engine/ui/Lookup.h"
#include "engine/ui/Widget.h"
#include "support/BattleBot.h"
#include "support/GameHarness.h"
#include "support/PowerLoadout.h"
#include "support/ScreenTour.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The flags bench/roads.sh gives the binary.
constexpr const char* START_TIME = "2026-12-27T12:00:00";
constexpr std::uint64_t SEED = 7;
constexpr int SPLASH_TAP_FRAME = 150; // the splash has preloaded by then
constexpr int BATTLE_LEVEL = 51;
constexpr int ROUNDS = 3;

[[noreturn]] void fail(const std::string& why) {
    throw std::runtime_error(why);
}

// The harness on a data folder of its own, as the binary would be given with --data-dir, with the
// binary's clock and seed.
void useDataDir(GameHarness&, const std::string& dir) {
    fs::create_directories(dir);
    engine::Services& s = engine::services();
    s.files.setWritablePath(dir + "/");
    s.settings = std::make_unique<engine::JsonUserSettings>(dir + "/UserDefault.json");
    s.clock = std::make_unique<engine::FrameClock>(*engine::DateTime::parseIso(START_TIME));
    s.random.seed(SEED);
}

// A player who has been at it for weeks: levels 1 to 50 won with three stars, every equipment row in the
// depot, money, a plane strong enough for level 51 and every tip seen. With `depotFull` the depot holds
// exactly its capacity, so starting a level offers the way to the depot.
void writeReturningRecord(const std::string& dir, bool depotFull) {
    GameHarness game;
    useDataDir(game, dir);
    fs::copy_file(std::string(TEST_DATA_DIR) + "/screens/midgame.dat", dir + "/data5.dat",
                  fs::copy_options::overwrite_existing);
    dataUser::load();
    GuideProgress::store(GuideProgress::DONE);
    screenTour::addLateGameHangar();
    for (int level = 1; level < BATTLE_LEVEL; ++level) {
        LevelProgress won;
        won.star = 3;
        won.total = 1;
        won.state = true;
        if (dataUser::getLevels().has(level))
            *dataUser::getLevels().find(level) = won;
        else
            dataUser::insertLevel(level, won);
    }
    const double need = dataLevel::getLevelInfo(BATTLE_LEVEL)->enemyPower;
    equipPlaneOfPower(need * 1.15);
    if (getPlayerPower(equippedLoadout()) < need)
        fail("the returning player's plane is too weak for level 51");
    UserData& u = dataUser::user_data();
    u.energy = 100;
    u.depotCapacity = dataUser::getPropCount() + (depotFull ? 0 : 40);
    auto& settings = *engine::services().settings;
    for (const char* tip : {"FightingGuide", "ProtectTip", "BombTip", "BaoZouTip"})
        settings.setInt(tip, 0);
    saveData();
    if (!writePlayerData2File() || !settings.flush())
        fail("cannot write the returning player's record in " + dir);
}

engine::Node* shown(GameHarness& game, const std::string& name) {
    engine::Node* n = game.findByName(name);
    return n && n->isVisibleInTree() ? n : nullptr;
}

engine::Vec2 centreOf(engine::Node* n) {
    const engine::Size s = n->getContentSize();
    // A node without a size (a map marker) is tapped at its position.
    if (s.width <= 0 || s.height <= 0) return n->getParent()->convertToWorldSpace(n->getPosition());
    return n->convertToWorldSpace({s.width / 2, s.height / 2});
}

// A road being played: the harness, the bot, the script lines and the screen marks.
class Road {
  public:
    explicit Road(const std::string& dataDir) : bot_(game_) {
        useDataDir(game_, dataDir);
        dataUser::load();
        bot_.record(&lines_);
        game_.start();
    }

    GameHarness& game() { return game_; }
    BattleBot& bot() { return bot_; }
    std::vector<std::string>& lines() { return lines_; }

    // The screen the frames from the next one on show.
    void mark(const std::string& screen) {
        if (!marks_.empty() && marks_.back().second == screen) return;
        if (!marks_.empty() && marks_.back().first == int(game_.frame()) + 1) marks_.pop_back();
        marks_.emplace_back(int(game_.frame()) + 1, screen);
    }
    // The screen the frame just stepped showed.
    void shows(const std::string& screen) {
        const int frame = std::max(1, int(game_.frame()));
        if (!marks_.empty() && marks_.back().second == screen) return;
        if (!marks_.empty() && marks_.back().first == frame) marks_.pop_back();
        marks_.emplace_back(frame, screen);
    }
    // Called after every frame stepped from now on.
    void afterEachFrame(std::function<void()> f) { after_ = std::move(f); }
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            bot_.play();
            game_.step(1);
            if (after_) after_();
        }
    }
    void tapAt(engine::Vec2 p) {
        bot_.tapAt(p);
        if (after_) after_();
    }
    void tap(const std::string& name) {
        engine::Node* n = shown(game_, name);
        if (!n) fail("no '" + name + "' to tap at frame " + std::to_string(game_.frame()));
        tapAt(centreOf(n));
    }
    void tapIn(engine::Node* root, const std::string& path) {
        engine::Node* n = root ? engine::ui::seekWidget<engine::ui::Widget>(root, path) : nullptr;
        if (!n) {
            std::string on;
            if (game_.scene())
                for (const auto& c : game_.scene()->getChildren())
                    on += " " + c->getName() + "#" + std::to_string(c->getTag());
            fail("no '" + path + "' to tap at frame " + std::to_string(game_.frame()) + " (" +
                 game_.sceneName() + " holds" + on + ")");
        }
        tapAt(centreOf(n));
    }
    void back() {
        lines_.push_back(std::to_string(game_.frame() + 1) + " key back");
        game_.key(engine::KeyCode::Back);
        if (after_) after_();
    }
    // Steps until `done` holds, at most `limit` frames.
    void until(const std::function<bool()>& done, int limit, const char* what) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return;
            step();
        }
        fail(std::string("no ") + what + " by frame " + std::to_string(game_.frame()));
    }

    void write(const std::string& out, const std::string& name, const std::string& comment) const {
        std::ofstream script(out + "/" + name + ".txt");
        script << "# " << comment << "\n";
        for (const auto& l : lines_)
            script << l << "\n";
        std::ofstream marks(out + "/" + name + ".marks");
        for (const auto& [frame, screen] : marks_)
            marks << frame << " " << screen << "\n";
        std::ofstream(out + "/" + name + ".frames") << game_.frame() << "\n";
        if (!script || !marks) fail("cannot write the " + name + " road into " + out);
    }

  private:
    GameHarness game_;
    BattleBot bot_;
    std::vector<std::string> lines_;
    std::vector<std::pair<int, std::string>> marks_;
    std::function<void()> after_;
};

// Steps until the map shows the level and, on the first visit after a win, the way to it has been drawn
// dot by dot and its unlock burst has played.
void untilLevelOpen(Road& road, int level) {
    GameHarness& game = road.game();
    const std::string name = "level" + std::to_string(level);
    road.until([&] { return shown(game, name) != nullptr; }, 300, "the level on the map");
    if (!dataUser::getIsFirstPass()) return;
    road.until([&] { return shown(game, "unlockBurst") != nullptr; }, 900, "the level's unlock on the map");
    road.until([&] { return shown(game, "unlockBurst") == nullptr; }, 300, "the end of the level's unlock");
}

bool onHome(GameHarness& game) {
    engine::Scene* s = game.scene();
    return game.sceneName() == "IndexScene" && s && shown(game, "btn_start") && !shown(game, "MapLayer");
}

// What a battle road shows, by scene and the layers on it.
std::string screenOf(GameHarness& game, const BattleBot& bot, bool afterBattle) {
    const std::string scene = game.sceneName();
    if (scene == "SplashScene") return "splash";
    if (scene == "LoadingScene") return "loading";
    if (scene == "MainScene") return bot.battle() && !shown(game, "WinLayer") ? "battle" : "result";
    if (scene != "IndexScene") return scene;
    if (afterBattle) return "win-screen"; // over the home screen, till it is closed
    if (game.scene()->getChildByTag(MapLayer::TAG_LEVEL_DIALOG)) return "level-info";
    if (shown(game, "MapLayer")) return "map";
    return "home";
}

void past(Road& road, int frame) {
    while (int(road.game().frame()) + 1 < frame)
        road.step();
}

// The new player's road: the recorded script from a fresh record, the screens noted as it plays.
void newPlayer(const std::string& out) {
    const std::string data = out + "/new.data";
    fs::remove_all(data);
    fs::create_directories(data);
    const std::string scriptPath = std::string(TEST_DATA_DIR) + "/replays/level1.txt";
    std::ifstream in(scriptPath);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    auto script = engine::parseInputScript(text.str(), error);
    if (!script) fail(scriptPath + ": " + error);
    std::multimap<int, engine::InputEvent> events;
    for (const auto& s : *script)
        events.emplace(s.frame, s.event);
    const std::string scratch = out + "/new.play";
    fs::remove_all(scratch);
    Road road(scratch);
    bool seenBattle = false;
    int afterBattle = 0;
    for (int f = 0; f < 60 * 60 * 5 && afterBattle < 240; ++f) {
        auto [a, b] = events.equal_range(int(road.game().frame()) + 1);
        for (auto it = a; it != b; ++it)
            engine::Director::instance().queueInput(it->second);
        road.game().step(1);
        if (road.bot().battle()) seenBattle = true;
        road.shows(screenOf(road.game(), road.bot(), seenBattle && !road.bot().battle()));
        if (seenBattle && !road.bot().battle()) ++afterBattle;
    }
    if (!seenBattle) fail("the new player's script never reached its battle");
    road.write(out, "new", "a new player's first minutes: tests/data/replays/level1.txt");
    // The script itself, as recorded.
    fs::copy_file(scriptPath, out + "/new.txt", fs::copy_options::overwrite_existing);
    fs::remove_all(scratch);
}

// A returning player goes round the menus: hangar, strengthen, shop, tasks, lottery, the map, a level's
// info, and from its start (the depot is full) the depot; each screen is looked at for a second or two.
void menus(const std::string& out) {
    const std::string data = out + "/menus.data";
    fs::remove_all(data);
    writeReturningRecord(data, true);
    const std::string scratch = out + "/menus.play";
    fs::remove_all(scratch);
    fs::copy(data, scratch);
    Road road(scratch);
    GameHarness& game = road.game();
    road.mark("splash");
    past(road, SPLASH_TAP_FRAME);
    road.tapAt({320, 500});
    road.until([&] { return onHome(game); }, 600, "home screen after the splash");
    road.mark("home");
    road.step(90);
    constexpr int LOOK = 90, SETTLE = 40;
    for (int round = 0; round < ROUNDS; ++round) {
        road.mark("hangar");
        road.tap("btn_mission");
        road.step(LOOK);
        road.mark("home");
        road.back();
        road.step(LOOK);

        road.mark("slot-dialog");
        road.tap("btn_weapon");
        road.step(SETTLE);
        road.mark("strengthen");
        road.tapIn(game.scene()->getChildByTag(newIndex::TAG_SLOT_DIALOG), "Image_11/Button_2");
        road.step(LOOK);
        road.mark("home");
        road.back();
        road.step(LOOK);

        road.mark("shop");
        road.tapIn(game.findByName("bar_btn"), "btn_shop");
        road.step(LOOK);
        road.mark("home");
        road.back();
        road.step(LOOK);

        road.mark("tasks");
        road.tapIn(game.findByName("bar_btn"), "btn_task");
        road.step(LOOK);
        road.mark("home");
        road.back();
        road.step(LOOK);

        road.mark("lottery");
        road.tap("btn_mode");
        road.step(LOOK);
        road.mark("home");
        road.tap("Button_11");
        road.until([&] { return onHome(game); }, 300, "home screen after the lottery");
        road.step(LOOK);

        road.mark("map");
        road.tap("btn_start");
        untilLevelOpen(road, BATTLE_LEVEL);
        road.step(LOOK);
        road.mark("level-info");
        road.tap("level" + std::to_string(BATTLE_LEVEL));
        road.step(LOOK);
        road.mark("depot-full");
        road.tapIn(game.scene()->getChildByTag(MapLayer::TAG_LEVEL_DIALOG), "Panel_1/Panel_2/Button_2");
        road.step(SETTLE);
        road.mark("depot");
        road.tap("Button_2");
        road.step(LOOK);
        road.mark("map");
        road.back();
        road.step(LOOK);
        road.mark("home");
        road.back();
        road.until([&] { return onHome(game); }, 300, "home screen after the map");
        road.step(LOOK);
    }
    road.write(out, "menus", "a returning player's rounds of the menus, recorded by bench/tools/roads.cpp");
    fs::remove_all(scratch);
}

// A level-51 battle from the returning player's home screen: the map, the level info, the battle played
// by the bot, its result and the way home.
void levelBattle(const std::string& out) {
    const std::string data = out + "/level51.data";
    fs::remove_all(data);
    writeReturningRecord(data, false);
    const std::string scratch = out + "/level51.play";
    fs::remove_all(scratch);
    fs::copy(data, scratch);
    Road road(scratch);
    GameHarness& game = road.game();
    bool seenBattle = false;
    std::ofstream bullets(out + "/level51.bullets");
    road.afterEachFrame([&] {
        if (MainLayer* b = road.bot().battle()) {
            seenBattle = true;
            bullets << game.frame() << " " << b->enemyBullets().size() + b->playerBullets().size() << "\n";
        }
        road.shows(screenOf(game, road.bot(), seenBattle && !road.bot().battle()));
    });
    past(road, SPLASH_TAP_FRAME);
    road.tapAt({320, 500});
    road.until([&] { return onHome(game); }, 600, "home screen after the splash");
    road.step(60);
    road.tap("btn_start");
    const std::string level = "level" + std::to_string(BATTLE_LEVEL);
    untilLevelOpen(road, BATTLE_LEVEL);
    road.step(60);
    road.tap(level);
    road.step(60);
    road.tapIn(game.scene()->getChildByTag(MapLayer::TAG_LEVEL_DIALOG), "Panel_1/Panel_2/Button_2");
    road.until([&] { return road.bot().battle() != nullptr; }, 600, "level 51's battle");
    road.until([&] { return road.bot().battle() == nullptr; }, 60 * 60 * 6, "end of level 51's battle");
    road.step(300);
    road.write(out, "level51",
               "level 51 from a returning player's home screen, the battle played by the bot");
    fs::remove_all(scratch);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT-DIR\n", argv[0]);
        return 2;
    }
    const std::string out = fs::absolute(argv[1]).string();
    try {
        fs::create_directories(out);
        newPlayer(out);
        menus(out);
        levelBattle(out);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "roads: %s\n", e.what());
        return 1;
    }
    return 0;
}
