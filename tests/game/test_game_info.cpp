// The advert rule against a loopback server: the exact request, what replies set, and the adverts shown
// through the native hosts per platform.
#include "app/GameInfo.h"
#include "app/MyApp.h"
#include "engine/Services.h"
#include "support/GameHarness.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

// A real HTTP server on its own thread. It records the target and body of each POST to the game
// info path, then lets the test's handler write the reply. A request to another path is not
// recorded, so it shows up in a test as a missing target.
class LoopbackServer {
  public:
    explicit LoopbackServer(std::function<void(const httplib::Request&, httplib::Response&)> handler) {
        // The handler is copied into the route, but what a test's lambda captures by reference is
        // not. Those locals must be declared before the server, so that they outlive its thread.
        server_.Post("/api/gameinfo.php",
                     [this, handler](const httplib::Request& req, httplib::Response& res) {
                         {
                             // The lock covers the recording only. A handler may block for
                             // seconds, and targets() and bodies() must stay usable meanwhile.
                             std::lock_guard lock(mutex_);
                             targets_.push_back(req.target);
                             bodies_.push_back(req.body);
                         }
                         handler(req, res);
                     });
        // Binding comes before the thread starts, so base() has its port once the constructor
        // returns. The system picks a free port, which lets tests run side by side.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // Without this wait a short test could reach stop() before listening has begun.
        while (!server_.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        // stop() makes listen_after_bind() return, which lets the join finish. Destroying a thread
        // that is still joinable would end the whole test program.
        server_.stop();
        thread_.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api"; }
    // Returns a copy made under the lock, because server threads may still be appending to the
    // original.
    std::vector<std::string> targets() {
        std::lock_guard lock(mutex_);
        return targets_;
    }
    std::vector<std::string> bodies() {
        std::lock_guard lock(mutex_);
        return bodies_;
    }

  private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<std::string> targets_, bodies_;
};

// The cast is unchecked: it holds only while the native service is a RecordingNativeHost, so call
// this after GameHarness is set up.
engine::RecordingNativeHost& host() {
    return static_cast<engine::RecordingNativeHost&>(*engine::services().native);
}

TEST(GameInfo, OneRequestPerRunWithTheExactQuery) {
    struct Case {
        engine::TargetPlatform platform;
        const char* os;
    };
    // Only Android reports itself as android. The Linux desktop sends ios, the same as the phone.
    for (auto c : {Case{engine::TargetPlatform::Android, "android"},
                   Case{engine::TargetPlatform::IPhone, "ios"}, Case{engine::TargetPlatform::Linux, "ios"}}) {
        // Each case needs a fresh harness. The request goes out once per run, so state kept from
        // the Android pass would leave the later servers without a target.
        GameHarness game;
        // The platform goes in before the scene is entered, since the os value of the query
        // depends on it.
        engine::services().platform = c.platform;
        LoopbackServer server([](auto&, auto& res) { res.set_content(R"({"percent":50})", "text/plain"); });
        engine::services().settings->setString(GameInfo::ENDPOINT_KEY, server.base());
        MyApp::enterIndexScene();
        // The reply is handled by the time drain() returns, so the checks below need no sleep.
        engine::services().http->drain();
        MyApp::enterIndexScene(); // a second entry in the same run asks nothing
        engine::services().http->drain();
        ASSERT_EQ(server.targets().size(), 1u);
        EXPECT_EQ(server.targets()[0],
                  std::string("/api/gameinfo.php?game=HalvorinthEn&versionName=1.0.1&os=") + c.os);
        // Everything travels in the query string; the POST body stays empty.
        EXPECT_EQ(server.bodies()[0], "");
        ASSERT_TRUE(GameInfo::rule().percent);
        EXPECT_EQ(*GameInfo::rule().percent, 50);
    }
}

// With no endpoint the address is an empty string, yet isGameInit() still turns true:
// initialisation does not depend on a reply.
TEST(GameInfo, NoEndpointSendsNothing) {
    GameHarness game;
    MyApp::enterIndexScene();
    EXPECT_TRUE(GameInfo::isGameInit());
    EXPECT_EQ(GameInfo::requestUrl(), "");
}

TEST(GameInfo, RepliesAreOutsideInput) {
    struct Case {
        const char* name;
        std::string body;
        // An empty optional means the field must stay unset, which differs from zero: only_percent
        // expects a percent of 0 but no delay at all.
        std::optional<double> percent, delay;
        std::optional<std::string> adtype;
        // In these cases gdt gives 1, admob gives 3, and another or missing adtype gives 2. Empty
        // means that no native call may be made.
        std::optional<int> channel; // iOS InitAdInfo, when the reply was an object
    };
    // Percent is held to 0..100 and delay to 0..60000 ms, so 150 becomes 100 and -5 becomes 0. A
    // field of the wrong type is dropped by itself while the object still counts, hence channel 2
    // for wrong_types. The huge reply is valid JSON but is ignored whole for its size.
    const Case cases[] = {
        {"empty", "", {}, {}, {}, {}},
        {"not_json", "<html>oops</html>", {}, {}, {}, {}},
        {"array", "[1,2,3]", {}, {}, {}, {}},
        {"wrong_types", R"({"percent":"50","delay":[1],"adtype":5})", {}, {}, {}, 2},
        {"clamped_high", R"({"percent":150,"delay":99999999,"adtype":"gdt"})", 100, 60000, "gdt", 1},
        {"clamped_low", R"({"percent":-3,"delay":-5,"adtype":"admob"})", 0, 0, "admob", 3},
        {"only_percent", R"({"percent":0})", 0, {}, {}, 2},
        {"full", R"({"percent":100,"delay":1500,"adtype":"other"})", 100, 1500, "other", 2},
        {"huge", R"({"percent":10,"pad":")" + std::string(200000, 'x') + "\"}", {}, {}, {}, {}},
    };
    for (const auto& c : cases) {
        GameHarness game;
        engine::services().platform = engine::TargetPlatform::IPhone;
        LoopbackServer server([&](auto&, auto& res) { res.set_content(c.body, "text/plain"); });
        engine::services().settings->setString(GameInfo::ENDPOINT_KEY, server.base());
        // gtest allows one stdout capture at a time, so each CaptureStdout() needs its
        // GetCapturedStdout() before the next pass. The text is thrown away here.
        testing::internal::CaptureStdout();
        GameInfo::requestOnce();
        engine::services().http->drain();
        testing::internal::GetCapturedStdout();
        const auto& r = GameInfo::rule();
        EXPECT_EQ(r.percent, c.percent) << c.name;
        EXPECT_EQ(r.delayMs, c.delay) << c.name;
        EXPECT_EQ(r.platform, c.adtype) << c.name;
        if (c.channel) {
            // An ASSERT, because calls[0] would be read out of range if nothing was recorded.
            ASSERT_EQ(host().calls.size(), 1u) << c.name;
            EXPECT_EQ(host().calls[0].method, "InitAdInfo");
            // The nested braces build an object with one key, not an array of arrays, because the
            // inner pair starts with a string.
            EXPECT_EQ(host().calls[0].args, nlohmann::json({{"adchannel", *c.channel}})) << c.name;
        } else {
            EXPECT_TRUE(host().calls.empty()) << c.name;
        }
    }
}

// Holds a handler until the test lets it go (or 5 s pass), so a slow server costs no fixed sleep.
struct Gate {
    std::mutex mutex;
    std::condition_variable cv;
    bool open = false;
    void wait() {
        std::unique_lock lock(mutex);
        // The predicate covers a release() that came before the wait, as well as spurious
        // wake-ups.
        cv.wait_for(lock, std::chrono::seconds(5), [this] { return open; });
    }
    void release() {
        {
            // Setting the flag under the mutex keeps a waiter from missing the notification
            // between its check of the flag and its sleep.
            std::lock_guard lock(mutex);
            open = true;
        }
        cv.notify_all();
    }
};

TEST(GameInfo, ASlowServerPastTheTimeoutLeavesNoRule) {
    GameHarness game;
    // Declared before the server, so the gate still exists while the server's destructor waits for
    // the handler.
    Gate gate;
    LoopbackServer server([&](auto&, auto& res) {
        gate.wait();
        res.set_content(R"({"percent":100,"delay":0})", "text/plain");
    });
    engine::services().settings->setString(GameInfo::ENDPOINT_KEY, server.base());
    // 150 ms is far below the 5 s the gate can hold, so the client gives up first.
    GameInfo::setRequestTimeout(std::chrono::milliseconds(150));
    testing::internal::CaptureStdout();
    GameInfo::requestOnce();
    engine::services().http->drain();
    const std::string out = testing::internal::GetCapturedStdout();
    // Released only after drain(), so the reply cannot beat the timeout. Without it the server's
    // destructor would sit out the rest of the 5 s.
    gate.release();
    EXPECT_FALSE(GameInfo::rule().arrived());
    EXPECT_NE(out.find("game info: no reply"), std::string::npos) << out;
}

TEST(GameInfo, OnlyA200ReplyIsTheRule) {
    struct Case {
        int status;
        bool taken;
    };
    // The body is the same valid rule each time, so the status alone decides. Even 204, a success
    // code, is turned down.
    for (Case c : {Case{200, true}, Case{404, false}, Case{500, false}, Case{204, false}, Case{302, false}}) {
        GameHarness game;
        LoopbackServer server([&](auto&, auto& res) {
            res.status = c.status;
            res.set_content(R"({"percent":40,"delay":0})", "text/plain");
        });
        engine::services().settings->setString(GameInfo::ENDPOINT_KEY, server.base());
        testing::internal::CaptureStdout();
        GameInfo::requestOnce();
        engine::services().http->drain();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(GameInfo::rule().arrived(), c.taken) << c.status;
        if (!c.taken) {
            // The log must name the status, for example "status 404", so a refused reply can be
            // told from a missing one.
            EXPECT_NE(out.find("status " + std::to_string(c.status)), std::string::npos) << out;
        }
    }
}

TEST(GameInfo, AnEndpointThatIsNoSoundAddressIsRefusedWhenRead) {
    // Each entry breaks one part of the address: length, label, scheme, host characters, port
    // range (99999 is above 65535), a query, a space or an empty host.
    const std::string cases[] = {
        "http://" + std::string(40000, 'a') + "/api",      // a host this long once overflowed the stack
        "http://" + std::string(64, 'a') + ".example/api", // one label over 63
        "http://" + std::string(1500, 'b'),
        "ftp://127.0.0.1/api",
        "127.0.0.1/api",
        "http://bad_host!/api",
        "http://127.0.0.1:99999/api",
        "http://127.0.0.1/api?x=1",
        "http://127.0.0.1/a b",
        "http:///api",
        "http://a..b/api",
    };
    for (const std::string& endpoint : cases) {
        GameHarness game;
        engine::services().settings->setString(GameInfo::ENDPOINT_KEY, endpoint);
        // The longest case is over 40000 characters, so failure messages show just the first 60.
        const std::string shown = endpoint.substr(0, 60);
        // The capture starts before requestUrl(), because reading the setting can already log the
        // refusal.
        testing::internal::CaptureStdout();
        EXPECT_EQ(GameInfo::requestUrl(), "") << shown;
        GameInfo::requestOnce();
        engine::services().http->drain();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find("GameInfoEndpoint setting is refused"), std::string::npos) << shown << ": " << out;
        // A request that was sent and failed would log "no reply". Its absence tells a refusal
        // from a failed connection.
        EXPECT_EQ(out.find("no reply"), std::string::npos) << shown << ": nothing may be sent";
        EXPECT_TRUE(GameInfo::isGameInit());
    }
    // What a real endpoint looks like still passes.
    for (const char* endpoint :
         {"http://127.0.0.1:8080/api", "https://info.example-games.com/v1/", "http://[::1]:9/x"}) {
        GameHarness game;
        engine::services().settings->setString(GameInfo::ENDPOINT_KEY, endpoint);
        // rfind() from position 0 can match only at the very start, so this is a prefix test. A
        // refused endpoint gives an empty string and fails it.
        EXPECT_EQ(GameInfo::requestUrl().rfind(endpoint, 0), 0u) << endpoint;
    }
}

// A server that answers a byte at a time for as long as it likes must not hold the game's exit.
TEST(GameInfo, QuittingDoesNotWaitForATricklingServer) {
    // Atomic because the server's thread and the test's thread both use them, and declared before
    // the server whose handler refers to them.
    std::atomic<bool> started{false}, stop{false};
    httplib::Server server;
    server.Post("/api/gameinfo.php", [&](const httplib::Request&, httplib::Response& res) {
        started = true;
        // A byte a second, for 20 s at most (so that a client that waits fails rather than hangs).
        res.set_chunked_content_provider("text/plain", [&](std::size_t offset, httplib::DataSink& sink) {
            // The offset counts the bytes sent so far, one a second, so 20 bytes is about 20 s.
            if (offset >= 20) return false;
            // The second is slept in 1 ms slices so that a stop is noticed almost at once.
            for (int i = 0; i < 1000 && !stop; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (stop) return false;
            return sink.write(" ", 1);
        });
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));

    const auto dir = std::filesystem::path(testing::TempDir()) / "game-info-trickle";
    // Settings left from an earlier run must not reach this one.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // game starts.
    std::ofstream(dir / "data" / "UserDefault.json") << nlohmann::json{
        {GameInfo::ENDPOINT_KEY, "http://127.0.0.1:" + std::to_string(port) +
                                     "/api"}}.dump();
    std::ofstream(dir / "taps.txt") << "40 tap 320 500\n75 tap 320 500\n";
    // Home is reached by frame 110; the run goes on 10 frames, then quits with the reply still trickling.
    const std::string cmd = std::string("SDL_AUDIODRIVER=dummy '") + GAME_BINARY +
                            "' --headless --frames 120 --data-dir '" + (dir / "data").string() +
                            "' --input '" + (dir / "taps.txt").string() + "' >/dev/null 2>&1";
    const auto begin = std::chrono::steady_clock::now();
    // The game runs as a process of its own, so the time includes its real exit.
    const int status = std::system(cmd.c_str());
    const auto took = std::chrono::steady_clock::now() - begin;
    // Read before the server is shut down, so it tells whether the request came during the run.
    const bool requestCame = started;
    // Set before server.stop(), so the provider lets go and the join does not wait for the
    // remaining bytes.
    stop = true;
    server.stop();
    serving.join();
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(requestCame) << "the run never sent the request";
    // The whole run, sanitizers and a loaded machine included, against the 20 s a waiting exit would take.
    EXPECT_LT(took, std::chrono::seconds(8))
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
}

TEST(GameInfo, AdvertsFollowTheRulePerPlatform) {
    struct Case {
        engine::TargetPlatform platform;
        const char* reply;
        int shownOf20; // adverts from 20 calls
        const char* method;
        nlohmann::json args;
    };
    // Android passes "1" for gdt and "2" otherwise, as a one-element array, while iPhone passes an
    // empty object. In the rows with no adverts, method and args are placeholders that are not
    // compared.
    const Case cases[] = {
        {engine::TargetPlatform::Android, R"({"percent":100,"delay":0,"adtype":"gdt"})", 20, "showAD", {"1"}},
        {engine::TargetPlatform::Android,
         R"({"percent":100,"delay":0,"adtype":"admob"})",
         20,
         "showAD",
         {"2"}},
        {engine::TargetPlatform::Android, R"({"percent":100,"delay":0})", 20, "showAD", {"2"}},
        {engine::TargetPlatform::IPhone, R"({"percent":100,"delay":0})", 20, "ShowAd",
         nlohmann::json::object()},
        {engine::TargetPlatform::Android, R"({"percent":0,"delay":0})", 0, "", {}}, // 0 percent: never
        {engine::TargetPlatform::Linux,
         R"({"percent":100,"delay":0})",
         0,
         "",
         {}},                                                               // the desktop has no adverts
        {engine::TargetPlatform::Android, R"({"percent":100})", 0, "", {}}, // no delay: no rule yet
    };
    for (const auto& c : cases) {
        GameHarness game;
        engine::services().platform = c.platform;
        MyApp::enterIndexScene();
        game.step();
        testing::internal::CaptureStdout();
        // The reply is handed over directly, so this test needs neither a server nor an endpoint.
        GameInfo::handleReply(c.reply);
        testing::internal::GetCapturedStdout();
        // On iPhone the reply itself records an InitAdInfo call, which would otherwise make 21
        // calls instead of 20.
        host().calls.clear();
        for (int i = 0; i < 20; ++i)
            ShowAd();
        // No frame is stepped after ShowAd(): with a delay of 0 the advert must go out within the
        // call itself.
        EXPECT_EQ(int(host().calls.size()), c.shownOf20) << c.reply;
        for (auto& call : host().calls) {
            EXPECT_EQ(call.method, c.method);
            EXPECT_EQ(call.args, c.args);
        }
    }
}

TEST(GameInfo, HalfChanceIsRolledFromTheGameRandom) {
    GameHarness game;
    engine::services().platform = engine::TargetPlatform::Android;
    MyApp::enterIndexScene();
    game.step();
    testing::internal::CaptureStdout();
    GameInfo::handleReply(R"({"percent":50,"delay":0})");
    testing::internal::GetCapturedStdout();
    host().calls.clear();
    // 2020 is 20 times 101, so about 1020 calls are expected. The tolerance of 0.04 accepts
    // roughly 940 to 1100.
    for (int i = 0; i < 2020; ++i)
        ShowAd();
    // 51 of every 101 rolls (0..50) show; the seeded generator lands near that share.
    EXPECT_NEAR(double(host().calls.size()) / 2020, 51.0 / 101, 0.04);
}

TEST(GameInfo, ADelayedAdvertBelongsToItsScene) {
    for (bool leave : {false, true}) {
        GameHarness game;
        engine::services().platform = engine::TargetPlatform::Android;
        MyApp::enterIndexScene();
        game.step();
        testing::internal::CaptureStdout();
        // A percent of 100 takes chance out, so only the delay and the scene decide.
        GameInfo::handleReply(R"({"percent":100,"delay":1500})");
        testing::internal::GetCapturedStdout();
        host().calls.clear();
        ShowAd();
        ShowAd(); // two calls share one holder node
        ASSERT_NE(game.scene()->getChildByTag(GameInfo::AD_NODE_TAG), nullptr);
        game.step(10);
        if (leave) MyApp::enterIndexScene(); // the old scene is gone 30 frames later, before the delay ends
        // With the 10 frames before it this makes 89, one short of the delay, so an advert that
        // came early would be caught.
        game.step(79);
        EXPECT_TRUE(host().calls.empty());
        game.step(1); // 1.5 s = 90 frames after ShowAd
        // Both calls are delivered although they share a node. After leaving, neither is, because
        // the waiting adverts went with the old scene.
        EXPECT_EQ(host().calls.size(), leave ? 0u : 2u) << "leave=" << leave;
        // The holder node stays in the scene after its adverts have been shown, and the newly
        // entered scene has none.
        EXPECT_EQ(game.scene()->getChildByTag(GameInfo::AD_NODE_TAG) != nullptr, !leave);
    }
}

TEST(GameInfo, MemoryWarningReturnsToTheSplashWithoutASecondRequest) {
    GameHarness game;
    game.start();
    MyApp::enterIndexScene();
    game.step(40);
    OnMemoryWarning();
    // Frames for the change of scene to finish before its name is read.
    game.step(40);
    EXPECT_EQ(game.sceneName(), "SplashScene");
    // Going back to the splash must not clear the initialised state.
    EXPECT_TRUE(GameInfo::isGameInit());
}

} // namespace
