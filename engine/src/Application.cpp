#include "engine/Application.h"

#include "AppOutput.h"
#include "FramePacer.h"
#include "FrameStats.h"
#include "InputReplay.h"
#include "QuitSignals.h"
#include "Screenshots.h"
#include "SdlSession.h"
#include "WindowEvents.h"
#include "engine/Action.h"
#include "engine/BackgroundWrites.h"
#include "engine/Director.h"
#include "engine/DirectoryLock.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Services.h"
#include "engine/TextureCache.h"
#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace engine {
namespace {

std::string ensureSlash(std::string d) {
    if (!d.empty() && d.back() != '/') d += '/';
    return d;
}

} // namespace

bool installDesktopServices(const AppOptions& o, const AppConfig& config, std::string& error) {
    Services& s = services();
    std::string dir = o.dataDir;
    if (dir.empty()) {
        char* pref = SDL_GetPrefPath(config.organisation.c_str(), config.title.c_str());
        if (!pref) {
            error = std::string("no writable folder: ") + SDL_GetError();
            return false;
        }
        dir = pref;
        SDL_free(pref);
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (!std::filesystem::is_directory(dir)) {
        error = "cannot use the data folder '" + dir + "'" + (ec ? ": " + ec.message() : "");
        return false;
    }
    dir = ensureSlash(dir);
    // One process per data folder: a second would write its own save and settings over the first's.
    static std::unique_ptr<DirectoryLock> lock;
    lock.reset();
    lock = DirectoryLock::acquire(dir, error);
    if (!lock) return false;
    s.files.setWritablePath(dir);
    s.settings = std::make_unique<JsonUserSettings>(dir + config.settingsFile);
    if (o.clockIso) {
        s.clock = std::make_unique<FrameClock>(*DateTime::parseIso(*o.clockIso));
    } else {
        s.clock = std::make_unique<SystemClock>();
    }
    s.random.seed(o.seed ? *o.seed : static_cast<std::uint64_t>(std::time(nullptr)));
    s.uuid = std::make_unique<SystemUuidSource>();
    s.platform = parsePlatform(o.platform).value_or(TargetPlatform::Linux);
    s.native = std::make_unique<DesktopNativeHost>();
    s.http = makeHttpClient();
    s.audio = std::make_unique<SdlAudio>();
    // The save and settings are written off the main thread; the run waits for them before it ends.
    BackgroundWrites::instance().setQueued(true);
    return true;
}

namespace {

// What the game set up during the run, undone on every way out before SDL shuts down.
struct RunTeardown {
    RunTeardown() = default;
    RunTeardown(const RunTeardown&) = delete;
    RunTeardown& operator=(const RunTeardown&) = delete;
    ~RunTeardown() {
        Director::instance().reset();
        services().http.reset(); // a request still running is abandoned, not waited for
        TextureCache::instance().cancelPendingLoads();
        TextureCache::instance().removeAllTextures();
        Label::closeFonts();
        services().audio.reset();
        // Whatever the game saved on its way out is on disk before the process ends.
        BackgroundWrites::instance().flush();
    }
};

} // namespace

int runApplication(const AppOptions& o, const AppConfig& config, const std::function<void()>& startGame) {
    // Ours in the window too, installed before SDL would put its own.
    QuitSignals signals;
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SdlSession sdl;
    if (!sdl.ok()) return 1;
    RunTeardown teardown;
    std::string error;
    std::unique_ptr<AppOutput> output = AppOutput::open(o, config.title, error);
    if (!output) {
        logError("%s", error.c_str());
        return 1;
    }
    Renderer& renderer = output->renderer();
    setVisibleSize(renderer.designSize());
    std::optional<InputReplay> replay = InputReplay::load(o.inputFile, error);
    if (!replay) {
        logError("%s", error.c_str());
        return 1;
    }
    const Screenshots shots(o.screenshots);
    std::unique_ptr<FrameStats> stats = FrameStats::open(o.frameTimesFile, error);
    if (!stats) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    WindowEvents events;
    FramePacer pacer;

    startGame();

    Director& director = Director::instance();
    auto quit = [&] {
        if (config.onQuit)
            config.onQuit();
        else
            director.end();
    };
    const int lastFrame = o.lastFrame();
    bool ok = true;
    while (!director.isEnding() && (lastFrame < 0 || int(director.frame()) < lastFrame)) {
        if (const int s = signals.take()) {
            logInfo("%s: quitting", s == SIGINT ? "interrupted" : "terminated");
            quit();
            break;
        }
        const int frame = int(director.frame()) + 1;
        if (output->hasWindow() && events.pump(director, renderer)) {
            quit();
            break;
        }
        replay->feed(frame, director);
        const auto t0 = std::chrono::steady_clock::now();
        director.stepFrame();
        const auto t1 = std::chrono::steady_clock::now();
        // Headless draws only the frames it pictures, unless their drawing is timed.
        const bool draw = output->hasWindow() || shots.dueAt(frame) || stats->writesFile();
        if (draw) director.drawScene(renderer);
        const auto t2 = std::chrono::steady_clock::now();
        ok = shots.writeDue(frame, renderer) && ok;
        // A window's drawing is done when it is presented: the graphics driver may hold the work till then.
        auto t3 = t2;
        if (output->hasWindow()) {
            // After the screenshot, so pictures of the window never show it either.
            if (director.isDisplayStats()) stats->drawDisplay(renderer);
            renderer.present();
            t3 = std::chrono::steady_clock::now();
        }
        using Ms = std::chrono::duration<double, std::milli>;
        stats->record(frame, Ms(t1 - t0).count(), draw ? Ms(t2 - t1).count() + Ms(t3 - t2).count() : 0);
        if (output->hasWindow()) pacer.waitForNextFrame();
    }
    // Pictures asked for after the frame the game quit at never came: the run did not do what it was asked.
    ok = shots.reportUnreached(int(director.frame())) && ok;
    return ok ? 0 : 1;
}

} // namespace engine
