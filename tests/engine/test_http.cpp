// The HTTP client against a loopback server: what arrives, when replies are delivered, time-outs and limits.
#include "engine/Http.h"

#include <httplib.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using engine::HttpReply;
using engine::HttpRequest;

namespace {

class LoopbackServer {
  public:
    LoopbackServer() {
        server_.Post("/gameinfo.php", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            seen.push_back(req.method + " " + req.target + " [" + req.body + "]");
            res.set_content("reply text", "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Held until the test ends (or 5 s), so the client's read time-out fires first.
            std::unique_lock lock(mutex_);
            release_.wait_for(lock, 5s, [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        server_.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 100000) {
                    sink.done();
                    return true;
                }
                std::string chunk(1000, 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such page", "text/plain");
        });
        port = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(1ms);
    }
    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        release_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& target) const {
        return "http://127.0.0.1:" + std::to_string(port) + target;
    }
    std::vector<std::string> requests() {
        std::lock_guard lock(mutex_);
        return seen;
    }

    int port = 0;

  private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable release_;
    bool released_ = false;
    std::vector<std::string> seen;
};

HttpRequest get(const std::string& url) {
    HttpRequest r;
    r.url = url;
    r.method = "GET";
    return r;
}

// Sends one request, drains, and gives back the reply.
HttpReply fetch(engine::HttpClient& client, HttpRequest req) {
    HttpReply got;
    bool called = false;
    client.send(std::move(req), [&](const HttpReply& r) {
        got = r;
        called = true;
    });
    client.drain();
    EXPECT_TRUE(called);
    return got;
}

} // namespace

TEST(Http, PostArrivesWithTheExactQueryAndTheReplyWaitsForPoll) {
    LoopbackServer server;
    auto client = engine::makeHttpClient();
    HttpRequest req;
    req.url = server.url("/gameinfo.php?game=HalvorinthEn&versionName=1.0.1&os=" + engine::urlEncode("ios"));
    std::optional<HttpReply> reply;
    std::thread::id ranOn;
    client->send(req, [&](const HttpReply& r) {
        reply = r;
        ranOn = std::this_thread::get_id();
    });
    // Wait until the server has answered; the callback still must not run before poll.
    for (int i = 0; i < 500 && server.requests().empty(); ++i)
        std::this_thread::sleep_for(2ms);
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(reply.has_value());
    for (int i = 0; i < 500 && !reply; ++i) {
        client->poll();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "reply text");
    EXPECT_EQ(reply->error, "");
    EXPECT_EQ(server.requests(),
              std::vector<std::string>{"POST /gameinfo.php?game=HalvorinthEn&versionName=1.0.1&os=ios []"});
}

TEST(Http, RepliesComeInOrderAndCarryTheStatus) {
    LoopbackServer server;
    auto client = engine::makeHttpClient();
    std::vector<std::string> order;
    client->send(get(server.url("/missing")),
                 [&](const HttpReply& r) { order.push_back(std::to_string(r.status)); });
    HttpRequest post;
    post.url = server.url("/gameinfo.php?a=1");
    post.body = "k=v";
    client->send(post, [&](const HttpReply& r) { order.push_back(std::to_string(r.status) + " " + r.body); });
    client->drain();
    EXPECT_EQ(order, (std::vector<std::string>{"404", "200 reply text"}));
    EXPECT_EQ(server.requests(), std::vector<std::string>{"POST /gameinfo.php?a=1 [k=v]"});
}

TEST(Http, SlowServerPastTheReadTimeoutGivesNoReply) {
    LoopbackServer server;
    auto client = engine::makeHttpClient();
    HttpRequest req = get(server.url("/slow"));
    req.readTimeout = 200ms;
    const auto start = std::chrono::steady_clock::now();
    HttpReply r = fetch(*client, req);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 3s);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error, "");
    EXPECT_EQ(r.body, "");
}

TEST(Http, OversizeBodiesAreErrors) {
    LoopbackServer server;
    auto client = engine::makeHttpClient();
    for (const char* target : {"/big", "/chunked"}) {
        HttpRequest req = get(server.url(target));
        req.maxBodyBytes = 1000;
        HttpReply r = fetch(*client, req);
        EXPECT_EQ(r.status, 0) << target;
        EXPECT_NE(r.error.find("larger than 1000"), std::string::npos) << target << ": " << r.error;
        EXPECT_EQ(r.body, "") << target;
    }
    // At the limit exactly is fine.
    HttpRequest req = get(server.url("/big"));
    req.maxBodyBytes = 5000;
    HttpReply r = fetch(*client, req);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body.size(), 5000u);
}

TEST(Http, UnusableAddressesGiveAnErrorReply) {
    int closedPort;
    {
        LoopbackServer gone;
        closedPort = gone.port;
    }
    auto client = engine::makeHttpClient();
    const std::string urls[] = {
        "http://127.0.0.1:" + std::to_string(closedPort) + "/x", // refused
        "ftp://127.0.0.1/file",
        "http://",
        "http://127.0.0.1:99999/",
        "http://127.0.0.1:80x/",
        "http://127.0.0.1/a b",
        "not a url",
        "http://" + std::string(40000, 'h') + "/", // once overflowed the library's stack
        "http://a_b/",
        "http://-/x" + std::string(3000, 'p'),
        "http://[zz]/",
    };
    for (const auto& url : urls) {
        HttpRequest req = get(url);
        req.connectTimeout = 500ms;
        HttpReply r = fetch(*client, req);
        EXPECT_EQ(r.status, 0) << url;
        EXPECT_NE(r.error, "") << url;
    }
}

TEST(Http, DestroyingTheClientWithRequestsPendingDoesNotHang) {
    LoopbackServer server;
    std::atomic<int> callbacks{0};
    const auto start = std::chrono::steady_clock::now();
    {
        auto client = engine::makeHttpClient();
        for (int i = 0; i < 3; ++i) {
            HttpRequest req = get(server.url("/slow"));
            req.readTimeout = 10s;
            client->send(req, [&](const HttpReply&) { ++callbacks; });
        }
        std::this_thread::sleep_for(100ms); // the first one is in flight
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(callbacks.load(), 0); // nothing runs outside poll, and poll never came
}

TEST(Http, UrlEncodeKeepsOnlyTheUnreservedSet) {
    struct Case {
        std::string in, out;
    };
    const Case cases[] = {
        {"", ""},
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"a+b=c&d", "a%2Bb%3Dc%26d"},
        {"/?#[]@!$'()*,;:%", "%2F%3F%23%5B%5D%40%21%24%27%28%29%2A%2C%3B%3A%25"},
        {"\xc3\xa9", "%C3%A9"},
        {std::string("\0\x7f", 2), "%00%7F"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::urlEncode(c.in), c.out) << c.in;
}
