// The game binary as a shell sees it: exit codes, messages, screenshots and replayed input.
#include "engine/DirectoryLock.h"
#include <SDL.h>
#include <SDL_image.h>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct GameRun {
    int code;
    std::string output;
};

GameRun runGame(const std::string& args, const std::string& env = "") {
    std::string cmd = env + " SDL_AUDIODRIVER=dummy '" + GAME_BINARY + "' " + args + " 2>&1";
    GameRun r{-1, {}};
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    char buf[4096];
    while (std::size_t n = fread(buf, 1, sizeof buf, p))
        r.output.append(buf, n);
    int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string fresh(const std::string& name) {
    // One folder per process: other test runs on the machine use the same temporary folder.
    auto dir = std::filesystem::path(testing::TempDir()) / ("cli-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Number of distinct colours among a grid of samples: a real picture has many, a flat fill one.
int sampledColours(const std::string& png) {
    SDL_Surface* s = IMG_Load(png.c_str());
    if (!s) return 0;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < rgba->h; y += 17)
        for (int x = 0; x < rgba->w; x += 13)
            colours.insert(static_cast<std::uint32_t*>(rgba->pixels)[y * rgba->pitch / 4 + x]);
    SDL_FreeSurface(rgba);
    return int(colours.size());
}

// Two instances on one data folder would write their saves over each other: the second says so and
// exits before it reads or writes anything there.
TEST(Cli, ASecondInstanceOnTheSameDataFolderSaysSoAndExits) {
    const std::string dir = fresh("locked") + "/";
    std::string error;
    auto first = engine::DirectoryLock::acquire(dir, error); // stands for the instance already running
    ASSERT_TRUE(first) << error;
    GameRun r = runGame("--headless --frames 5 --data-dir '" + dir + "'");
    EXPECT_EQ(r.code, 1) << r.output;
    EXPECT_NE(r.output.find("another instance of the game is using the data folder"), std::string::npos)
        << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir + "data5.dat"));
    first.reset();
    r = runGame("--headless --frames 5 --data-dir '" + dir + "'");
    EXPECT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(std::filesystem::exists(dir + "data5.dat"));
}

TEST(Cli, BadArgumentsAndStartupFailuresEndWithAMessageAndAnExitCode) {
    struct Case {
        std::string args;
        int code;
        std::string message;
    };
    const std::string dir = fresh("bad");
    std::ofstream(dir + "/not-a-folder") << "x";
    std::ofstream(dir + "/bad-input.txt") << "10 tap 1 2\n20 wiggle 3 4\n";
    const Case cases[] = {
        {"--frames many", 2, "--frames wants a whole number"},
        {"--screenshot-at 10", 2, "--screenshot-at wants FRAME:PATH"},
        {"--nonsense", 2, "unknown option '--nonsense'"},
        {"--headless --frames 1 --data-dir '" + dir + "/not-a-folder/sub'", 1,
         "start-up failed: cannot use the data folder"},
        {"--headless --frames 30 --data-dir '" + dir + "/d' --input '" + dir + "/bad-input.txt'", 1,
         "input line 2: unknown verb 'wiggle'"},
        {"--headless --frames 30 --data-dir '" + dir + "/d' --input '" + dir + "/missing.txt'", 1,
         "cannot read the input file"},
        {"--help", 0, "usage: halvorinth"},
        // Screenshots that would never come are refused before the run, in any order of the options.
        {"--headless --screenshot-at 0:'" + dir + "/s.png'", 2, "FRAME >= 1"},
        {"--screenshot-at 6:'" + dir + "/s.png' --frames 5", 2, "comes after the last frame (5)"},
        {"--headless --screenshot-at 601:'" + dir + "/s.png'", 2, "comes after the last frame (600)"},
        // A picture that cannot be written whole fails the run.
        {"--headless --frames 2 --data-dir '" + dir + "/d' --screenshot-at 1:/dev/full", 1,
         "cannot write /dev/full: No space left on device"},
        {"--headless --frames 2 --data-dir '" + dir + "/d' --frame-times '" + dir + "/no/such/times.txt'", 1,
         "cannot write the frame times to"},
        {"--headless --frames 2 --data-dir '" + dir + "/d' --screenshot-at 1:'" + dir + "/no/such/s.png'", 1,
         "screenshot " + dir + "/no/such/s.png failed"},
        // The visible height follows the window's ratio; one far taller than wide would take gigabytes.
        {"--headless --frames 1 --window 64x8192", 2, "would make the screen 81920 design pixels tall"},
        {"--headless --frames 1 --window 640x2561", 2, "at most 2560"},
        {"--headless --frames 1 --window 640x2560 --data-dir '" + dir + "/d'", 0, ""},
        // The suite runs on the dummy video driver: a window there would be seen by nobody.
        {"--frames 2 --data-dir '" + dir + "/d'", 1, "no window can be shown"},
    };
    for (const auto& c : cases) {
        GameRun r = runGame(c.args);
        EXPECT_EQ(r.code, c.code) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
        EXPECT_EQ(r.output.find("screenshot written"), std::string::npos) << c.args << "\n" << r.output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/s.png"));
}

TEST(Cli, HeadlessScreenshotsAreRealPicturesAndRepeatExactly) {
    const std::string dir = fresh("shots");
    std::ofstream(dir + "/tap.txt") << "# tap after the preload\n40 tap 320 500\n75 tap 320 500\n";
    auto run = [&](const std::string& tag) {
        std::string data = dir + "/data-" + tag;
        return runGame("--headless --frames 200 --seed 7 --clock 2026-03-04T10:00:00 --data-dir '" + data +
                       "' --input '" + dir + "/tap.txt' --screenshot-at 60:'" + dir + "/splash-" + tag +
                       ".png' --screenshot-at 199:'" + dir + "/home-" + tag + ".png'");
    };
    GameRun a = run("a"), b = run("b");
    ASSERT_EQ(a.code, 0) << a.output;
    ASSERT_EQ(b.code, 0) << b.output;
    for (const char* shot : {"splash", "home"}) {
        std::string pa = dir + "/" + shot + "-a.png", pb = dir + "/" + shot + "-b.png";
        EXPECT_GT(sampledColours(pa), 50) << shot << " looks like a flat colour";
        EXPECT_EQ(readBytes(pa), readBytes(pb)) << shot << " differs between identical runs";
    }
    // The tap at frame 40 came during the preload and did nothing; the one at 75 left the splash.
    EXPECT_NE(readBytes(dir + "/splash-a.png"), readBytes(dir + "/home-a.png"));
    EXPECT_TRUE(std::filesystem::exists(dir + "/data-a/data5.dat"));
}

// Every line the game prints goes through its logger: switched off, a run through the splash to the home
// screen, with a screenshot, prints nothing at all; switched on, the same run speaks.
TEST(Cli, LoggingOffSilencesTheWholeRun) {
    const std::string dir = fresh("quiet");
    std::ofstream(dir + "/tap.txt") << "75 tap 320 500\n";
    const std::string args = "--headless --frames 200 --seed 7 --clock 2026-03-04T10:00:00 --data-dir '" + dir +
                             "/data-%' --input '" + dir + "/tap.txt' --screenshot-at 199:'" + dir + "/home-%.png'";
    auto with = [&](const std::string& tag) {
        std::string a = args;
        for (std::size_t at; (at = a.find('%')) != std::string::npos;)
            a.replace(at, 1, tag);
        return a;
    };
    GameRun quiet = runGame(with("off"), "HALVORINTH_LOG=off");
    EXPECT_EQ(quiet.code, 0);
    EXPECT_EQ(quiet.output, "");
    EXPECT_TRUE(std::filesystem::exists(dir + "/home-off.png"));
    GameRun loud = runGame(with("on"), "HALVORINTH_LOG=debug");
    EXPECT_EQ(loud.code, 0) << loud.output;
    EXPECT_NE(loud.output.find("device frame 540x960"), std::string::npos) << loud.output;
    EXPECT_NE(loud.output.find("screenshot written"), std::string::npos) << loud.output;
}

// A run stopped from outside (Ctrl-C, `timeout`, a kill) quits as the quit dialog does: the record is
// written, and the run ends normally, unless a picture it was asked for never came.
TEST(Cli, InterruptAndTerminateQuitAfterSavingTheRecord) {
    struct Case {
        int sig;
        bool lateShot;
        int code;
    };
    for (const Case& c : {Case{SIGINT, false, 0}, Case{SIGTERM, false, 0}, Case{SIGTERM, true, 1}}) {
        const int sig = c.sig;
        const std::string dir = fresh("signal-" + std::to_string(sig) + (c.lateShot ? "-shot" : ""));
        const std::string shot = "99999999:" + dir + "/late.png";
        const std::string save = dir + "/data/data5.dat", log = dir + "/out.txt";
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            std::freopen(log.c_str(), "w", stdout);
            ::dup2(::fileno(stdout), 2);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            const std::string data = dir + "/data";
            if (c.lateShot)
                ::execl(GAME_BINARY, GAME_BINARY, "--headless", "--frames", "100000000", "--data-dir",
                        data.c_str(), "--screenshot-at", shot.c_str(), static_cast<char*>(nullptr));
            else
                ::execl(GAME_BINARY, GAME_BINARY, "--headless", "--frames", "100000000", "--data-dir",
                        data.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        // The first run writes its new record at start; take it away, so that only the quit can bring it
        // back.
        int waited = 0;
        while (!std::filesystem::exists(save) && waited++ < 600)
            ::usleep(50 * 1000);
        ASSERT_TRUE(std::filesystem::exists(save)) << readBytes(log);
        ::usleep(200 * 1000);
        std::filesystem::remove(save);
        ASSERT_EQ(::kill(pid, sig), 0);
        int status = 0;
        waited = 0;
        pid_t done = 0;
        while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && waited++ < 400)
            ::usleep(50 * 1000);
        if (done == 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            FAIL() << "signal " << sig << " did not end the run\n" << readBytes(log);
        }
        ASSERT_TRUE(WIFEXITED(status)) << "signal " << sig << " killed the run\n" << readBytes(log);
        EXPECT_EQ(WEXITSTATUS(status), c.code) << readBytes(log);
        if (c.lateShot) {
            EXPECT_NE(
                readBytes(log).find("screenshot " + dir + "/late.png not written: the game quit at frame"),
                std::string::npos)
                << readBytes(log);
            EXPECT_FALSE(std::filesystem::exists(dir + "/late.png"));
        }
        EXPECT_TRUE(std::filesystem::exists(save)) << "signal " << sig << ": no record written\n"
                                                   << readBytes(log);
        EXPECT_NE(readBytes(log).find(sig == SIGINT ? "interrupted: quitting" : "terminated: quitting"),
                  std::string::npos)
            << readBytes(log);
    }
}

TEST(Cli, FrameTimesHoldOneLineForEveryFrameWithItsDrawingTimed) {
    const std::string dir = fresh("times");
    GameRun r = runGame("--headless --frames 90 --seed 7 --data-dir '" + dir + "/d' --frame-times '" + dir +
                        "/times.txt'");
    ASSERT_EQ(r.code, 0) << r.output;
    std::ifstream in(dir + "/times.txt");
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header, "frame logic_ms draw_ms");
    int frame = 0, expected = 1, drawn = 0;
    double logic = 0, draw = 0;
    while (in >> frame >> logic >> draw) {
        EXPECT_EQ(frame, expected++);
        EXPECT_GE(logic, 0);
        drawn += draw > 0;
    }
    EXPECT_EQ(expected, 91) << "one line per frame";
    // Headless frames are drawn when they are timed, though no screenshot asks for them.
    EXPECT_EQ(drawn, 90);
}

} // namespace
