// The game binary as a shell sees it: exit codes, messages, screenshots and replayed input.
#include <SDL.h>
#include <SDL_image.h>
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

GameRun runGame(const std::string& args) {
    std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + GAME_BINARY + "' " + args + " 2>&1";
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
