#include "engine/Application.h"

#include "engine/Director.h"

#include "engine/Action.h"
#include "engine/Renderer.h"
#include "engine/Services.h"
#include "engine/TextureCache.h"
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <thread>

namespace engine {
namespace {

// The wall clock of a scripted run: starts at the given time and moves one second every 60 frames, so
// a replay sees the same times whatever the machine's speed.
class FrameClock : public Clock {
  public:
    explicit FrameClock(DateTime start) : start_(start.epochSeconds()) {}
    DateTime now() const override {
        return DateTime::fromEpochSeconds(start_ +
                                          std::int64_t(Director::instance().frame() / FRAMES_PER_SECOND));
    }

  private:
    std::int64_t start_;
};

std::string ensureSlash(std::string d) {
    if (!d.empty() && d.back() != '/') d += '/';
    return d;
}

bool saveShot(Renderer& r, const std::string& path) {
    std::string err;
    if (!r.savePng(path, &err)) {
        std::fprintf(stderr, "screenshot %s failed: %s\n", path.c_str(), err.c_str());
        return false;
    }
    std::printf("screenshot written: %s (frame %llu)\n", path.c_str(),
                static_cast<unsigned long long>(Director::instance().frame()));
    return true;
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
    return true;
}

int runApplication(const AppOptions& o, const AppConfig& config, const std::function<void()>& startGame) {
    SDL_Window* window = nullptr;
    std::unique_ptr<Renderer> renderer;
    if (SDL_Init(SDL_INIT_TIMER) != 0) {
        std::fprintf(stderr, "cannot start SDL: %s\n", SDL_GetError());
        return 1;
    }
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (TTF_Init() != 0) std::fprintf(stderr, "text rendering is unavailable: %s\n", TTF_GetError());
    if (o.headless) {
        renderer = Renderer::createHeadless(o.windowWidth, o.windowHeight);
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            std::fprintf(stderr, "cannot start the video system: %s\n", SDL_GetError());
            return 1;
        }
        window =
            SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             o.windowWidth, o.windowHeight, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!window) {
            std::fprintf(stderr, "cannot open a window: %s\n", SDL_GetError());
            return 1;
        }
        renderer = Renderer::createForWindow(window);
    }
    if (!renderer) {
        std::fprintf(stderr, "cannot create a renderer: %s\n", SDL_GetError());
        return 1;
    }
    setVisibleSize(renderer->designSize());

    std::vector<ScriptedInput> script;
    if (!o.inputFile.empty()) {
        auto text = FileUtils::readFile(o.inputFile);
        if (!text) {
            std::fprintf(stderr, "cannot read the input file '%s'\n", o.inputFile.c_str());
            return 1;
        }
        std::string err;
        auto parsed = parseInputScript(*text, err);
        if (!parsed) {
            std::fprintf(stderr, "%s: %s\n", o.inputFile.c_str(), err.c_str());
            return 1;
        }
        script = std::move(*parsed);
    }
    std::multimap<int, std::string> shots;
    for (auto& [f, p] : o.screenshots)
        shots.emplace(f, p);

    startGame();

    Director& director = Director::instance();
    const int lastFrame = o.frames >= 0 ? o.frames : (o.headless ? 600 : -1);
    std::size_t nextInput = 0;
    bool ok = true;
    bool mouseDown = false;
    using clock = std::chrono::steady_clock;
    auto nextDeadline = clock::now();
    const auto framePeriod = std::chrono::nanoseconds(1'000'000'000 / FRAMES_PER_SECOND);

    while (!director.isEnding() && (lastFrame < 0 || int(director.frame()) < lastFrame)) {
        const int frame = int(director.frame()) + 1;
        if (window) {
            SDL_Event ev;
            while (SDL_PollEvent(&ev)) {
                switch (ev.type) {
                case SDL_QUIT:
                    director.end();
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    if (ev.button.button == SDL_BUTTON_LEFT) {
                        mouseDown = true;
                        director.queueInput(
                            {InputKind::TouchBegan, 0, renderer->windowToDesign(ev.button.x, ev.button.y)});
                    }
                    break;
                case SDL_MOUSEMOTION:
                    if (mouseDown)
                        director.queueInput(
                            {InputKind::TouchMoved, 0, renderer->windowToDesign(ev.motion.x, ev.motion.y)});
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (ev.button.button == SDL_BUTTON_LEFT && mouseDown) {
                        mouseDown = false;
                        director.queueInput(
                            {InputKind::TouchEnded, 0, renderer->windowToDesign(ev.button.x, ev.button.y)});
                    }
                    break;
                case SDL_KEYDOWN:
                case SDL_KEYUP:
                    // The desktop's Escape is the phone's back key.
                    if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK)
                        director.queueInput(
                            {ev.type == SDL_KEYUP ? InputKind::KeyReleased : InputKind::KeyPressed, 6, {}});
                    break;
                default:
                    break;
                }
            }
        }
        while (nextInput < script.size() && script[nextInput].frame <= frame)
            director.queueInput(script[nextInput++].event);

        director.stepFrame();

        auto range = shots.equal_range(frame);
        bool drawNow = window != nullptr || range.first != range.second;
        if (drawNow) director.drawScene(*renderer);
        for (auto it = range.first; it != range.second; ++it)
            ok = saveShot(*renderer, it->second) && ok;
        if (window) {
            renderer->present();
            nextDeadline += framePeriod;
            auto now = clock::now();
            if (nextDeadline > now) {
                std::this_thread::sleep_for(nextDeadline - now);
            } else if (now - nextDeadline > framePeriod * 4) {
                nextDeadline = now; // fell far behind (a breakpoint, a stall): don't rush to catch up
            }
        }
    }
    director.reset();
    services().http.reset(); // a request still running is abandoned, not waited for
    TextureCache::instance().removeAllTextures();
    renderer.reset();
    if (window) SDL_DestroyWindow(window);
    services().audio.reset();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    return ok ? 0 : 1;
}

} // namespace engine
