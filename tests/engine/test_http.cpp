// The HTTP client against a loopback server: what arrives, when replies are delivered, time-outs and limits.
#include "engine/Http.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using namespace std::chrono_literals;
using engine::HttpReply;
using engine::HttpRequest;

namespace {

// Runs an httplib server on a thread of its own. Handlers run on the server's threads, so the
// mutex guards both the request list and the release flag. The constructor returns once the server
// is running, so a test can send at once.
class LoopbackServer {
  public:
    LoopbackServer() {
        server_.Post("/gameinfo.php", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            // The target includes the query, so tests can compare the address exactly as it was
            // sent: "POST /gameinfo.php?a=1 [k=v]". The other routes record nothing, and a GET
            // never shows up in the list.
            seen.push_back(req.method + " " + req.target + " [" + req.body + "]");
            res.set_content("reply text", "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Held until the test ends (or 5 s), so the client's read time-out fires first.
            std::unique_lock lock(mutex_);
            // Waiting gives up the mutex, so the destructor can take it to set the flag. The
            // predicate also covers a release that came before the wait began.
            release_.wait_for(lock, 5s, [this] { return released_; });
            res.set_content("late", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // Sent with a Content-Length, so a client can refuse the body from the headers alone.
            // The chunked route below announces no length, and its limit can be noticed only while
            // the bytes arrive.
            res.set_content(std::string(5000, 'x'), "text/plain");
        });
        server_.Get("/chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                // The offset counts the bytes written so far, so the body ends after 100 chunks of
                // 1000. A failed write, as when the client hangs up early, returns false and ends
                // the reply.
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
        // The system picks a free port, so tests running side by side do not collide. Binding
        // comes before the thread starts, so the port is known here and needs no lock later.
        port = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())
            std::this_thread::sleep_for(1ms);
    }
    ~LoopbackServer() {
        {
            // Order matters: the flag is set and the waiting handlers are woken before the server
            // is stopped. Otherwise the join would sit out the rest of a slow handler's 5 s.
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
        // Returns a copy made under the lock, as a handler may add to the list while the test
        // looks at it.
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

// A loopback listener of raw sockets, for replies no well-behaved server gives: it accepts (or never
// does), writes `reply` once, then `forever` again and again until it is stopped, and never closes first.
class RawServer {
  public:
    // An empty `forever` means silence after the reply with the connection left open, which is how
    // a stalled server looks to the client. With `accepts` false no thread is started and nothing
    // takes connections from the queue.
    RawServer(std::string reply, std::string forever = {}, bool accepts = true)
        : reply_(std::move(reply)), forever_(std::move(forever)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, accepts ? 8 : 0);
        // The address was bound with port 0, which lets the system choose; getsockname then tells
        // which port it was.
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
        if (!accepts) {
            // Fill the accept queue, so that the next connect gets no answer at all.
            for (int i = 0; i < 8; ++i) {
                // Non-blocking, because once the queue is full a plain connect would hang here
                // just as the client's is meant to. The sockets stay open until the destructor so
                // that the queue stays full.
                int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
                ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
                fillers_.push_back(c);
            }
            std::this_thread::sleep_for(50ms);
            return;
        }
        thread_ = std::thread([this] { serve(); });
    }
    ~RawServer() {
        // The thread looks at the flag between short polls. It is joined before the listening
        // socket is closed, since it may still be polling that socket. A server that does not
        // accept has no thread to join.
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int c : fillers_)
            ::close(c);
        ::close(fd_);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/x"; }
    bool connected() const { return connected_; }

    int port = 0;

  private:
    void serve() {
        int c = -1;
        while (!stop_ && c < 0) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 10) > 0) c = ::accept(fd_, nullptr, nullptr);
        }
        if (c < 0) return;
        // Set as soon as the connection is accepted, before the request is read or the reply sent.
        // A test that needs the reply to have arrived has to allow some more time.
        connected_ = true;
        char request[4096];
        // Waits up to 2 s for the request and throws away what one read gives; the reply does not
        // depend on it.
        pollfd in{c, POLLIN, 0};
        if (::poll(&in, 1, 2000) > 0) (void)::recv(c, request, sizeof request, MSG_DONTWAIT);
        ::send(c, reply_.data(), reply_.size(), MSG_NOSIGNAL);
        while (!stop_) {
            pollfd out{c, POLLOUT, 0};
            // With nothing to repeat the loop just keeps the connection open until it is stopped.
            // The short poll does the same for a client that has stopped reading, so the stop flag
            // is seen in either case.
            if (forever_.empty() || ::poll(&out, 1, 10) <= 0) {
                std::this_thread::sleep_for(5ms);
                continue;
            }
            // MSG_NOSIGNAL turns a write to a closed connection into EPIPE instead of a signal
            // that would end the test program. EPIPE ends the loop; after another failure it tries
            // again.
            if (::send(c, forever_.data(), forever_.size(), MSG_NOSIGNAL | MSG_DONTWAIT) < 0 &&
                errno == EPIPE)
                break;
        }
        ::close(c);
    }

    std::string reply_, forever_;
    int fd_ = -1;
    std::vector<int> fillers_;
    std::thread thread_;
    std::atomic<bool> stop_{false}, connected_{false};
};

HttpRequest get(const std::string& url) {
    HttpRequest r;
    r.url = url;
    // Set explicitly because a request left at its defaults goes out as a POST, as the first test
    // shows.
    r.method = "GET";
    return r;
}

// Sends one request, drains, and gives back the reply.
HttpReply fetch(engine::HttpClient& client, HttpRequest req) {
    HttpReply got;
    bool called = false;
    // The callback may refer to locals because drain, on this thread, runs it before the function
    // returns.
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
    // The server notes the request before its reply goes out. This pause lets the reply reach the
    // client, so the missing callback below is due to poll not having been called, not to a reply
    // still on its way.
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(reply.has_value());
    for (int i = 0; i < 500 && !reply; ++i) {
        client->poll();
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_TRUE(reply.has_value());
    // The callback runs on the thread that calls poll, so game code in it needs no locking against
    // the worker.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_EQ(reply->status, 200);
    EXPECT_EQ(reply->body, "reply text");
    EXPECT_EQ(reply->error, "");
    // The query arrives byte for byte as given, neither encoded again nor reordered, and the
    // request body is empty.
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
    // A 404 is a reply like any other and carries its status; status 0 is kept for requests that
    // got no usable reply.
    EXPECT_EQ(order, (std::vector<std::string>{"404", "200 reply text"}));
    EXPECT_EQ(server.requests(), std::vector<std::string>{"POST /gameinfo.php?a=1 [k=v]"});
}

TEST(Http, SlowServerPastTheReadTimeoutGivesNoReply) {
    LoopbackServer server;
    auto client = engine::makeHttpClient();
    HttpRequest req = get(server.url("/slow"));
    // The server holds this route for up to 5 s, so finishing within 3 s shows that the client's
    // own limit ended the request.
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
        // What was read before the limit was passed is not handed on as if it were the whole body.
        EXPECT_EQ(r.body, "") << target;
    }
    // At the limit exactly is fine.
    HttpRequest req = get(server.url("/big"));
    // The limit is inclusive: 5000 bytes pass with a limit of 5000.
    req.maxBodyBytes = 5000;
    HttpReply r = fetch(*client, req);
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.body.size(), 5000u);
}

TEST(Http, UnusableAddressesGiveAnErrorReply) {
    int closedPort;
    {
        // Started and destroyed at once, to get the number of a port that was free a moment ago
        // and has no listener any more.
        LoopbackServer gone;
        closedPort = gone.port;
    }
    auto client = engine::makeHttpClient();
    // Apart from the refused port these are malformed or unsupported addresses: a foreign scheme,
    // no host, a port above 65535 or with a letter in it, a space in the path, host names of bad
    // form or absurd length, and a broken IPv6 literal. Each must come back as an error reply
    // through the normal callback, not as a crash or a missing call.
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
            // Longer than the 2 s allowed below, as is the 5 s for which the server holds the
            // route. The test passes only if destroying the client cuts the request short.
            req.readTimeout = 10s;
            client->send(req, [&](const HttpReply&) { ++callbacks; });
        }
        std::this_thread::sleep_for(100ms); // the first one is in flight
    }
    // Taken after the inner scope, so it includes the client's destructor but not the server's,
    // which runs at the end of the test.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(callbacks.load(), 0); // nothing runs outside poll, and poll never came
}

// Quitting waits for no server in any state of a request: a connect nobody answers, a name lookup that
// hangs, headers or a body that stop coming. The game's callback is gone with the client, on this thread.
TEST(Http, DestroyingTheClientIsBoundedInEveryNetworkState) {
    // Writes down the thread on which it is destroyed. The callback holds it through a shared_ptr,
    // so copies of the callback share one probe and the thread noted is the one that drops the
    // last copy.
    struct Probe {
        std::thread::id* diedOn;
        ~Probe() { *diedOn = std::this_thread::get_id(); }
    };
    // A lookup that hangs until the test lets it go; it owns what it waits on, as it may outlive the test.
    struct Lookup {
        std::mutex mutex;
        std::condition_variable cv;
        bool entered = false, released = false;
    };
    enum class Stall { Connect, Lookup, Headers, Body };
    for (Stall stall : {Stall::Connect, Stall::Lookup, Stall::Headers, Stall::Body}) {
        const char* name = stall == Stall::Connect   ? "connect"
                           : stall == Stall::Lookup  ? "lookup"
                           : stall == Stall::Headers ? "headers"
                                                     : "body";
        std::optional<RawServer> server;
        if (stall == Stall::Connect) server.emplace("", "", false);
        // No blank line follows, so the headers never end. The body case below has complete
        // headers but sends 3 of its promised 1000 bytes.
        if (stall == Stall::Headers) server.emplace("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n");
        if (stall == Stall::Body) server.emplace("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nabc");
        auto lookup = std::make_shared<Lookup>();
        engine::HttpResolver resolve = [lookup](const std::string&,
                                                std::string&) -> std::optional<std::string> {
            std::unique_lock lock(lookup->mutex);
            lookup->entered = true;
            lookup->cv.notify_all();
            // The 30 s cap lets the thread end by itself if the release never comes, yet lies far
            // beyond the time allowed for destroying the client.
            lookup->cv.wait_for(lock, 30s, [&] { return lookup->released; });
            return std::nullopt;
        };
        auto client = engine::makeHttpClient(resolve);
        // The lookup case needs a host name, since a numeric address skips the resolver. No server
        // exists in that case, and the conditional leaves its address unread.
        HttpRequest req = get(stall == Stall::Lookup ? "http://info.halvorinth.test/x" : server->url());
        req.connectTimeout = 20s;
        req.readTimeout = 20s;
        std::thread::id diedOn;
        bool called = false;
        client->send(req, [&called, probe = std::make_shared<Probe>(Probe{&diedOn})](const HttpReply&) {
            called = true;
        });
        // Let the request reach its stall.
        if (stall == Stall::Lookup) {
            // Waits until the resolver has been entered, so the client is destroyed in the middle
            // of a lookup and not before it. The connect case has no such signal and relies on the
            // sleep below.
            std::unique_lock lock(lookup->mutex);
            lookup->cv.wait_for(lock, 5s, [&] { return lookup->entered; });
        } else if (stall != Stall::Connect) {
            for (int i = 0; i < 500 && !server->connected(); ++i)
                std::this_thread::sleep_for(2ms);
        }
        std::this_thread::sleep_for(100ms);
        const auto start = std::chrono::steady_clock::now();
        // The resolver is released only after the timing, so in the lookup case this has to return
        // while the resolver is still blocked.
        client.reset();
        const auto took = std::chrono::steady_clock::now() - start;
        // The goal is 200 ms; the margin is for a loaded machine, far below any time-out of the request.
        EXPECT_LT(took, 1s) << name << ": "
                            << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
        EXPECT_FALSE(called) << name;
        EXPECT_EQ(diedOn, std::this_thread::get_id()) << name << ": the callback died elsewhere";
        {
            std::lock_guard lock(lookup->mutex);
            lookup->released = true;
        }
        lookup->cv.notify_all();
    }
}

// Headers are bounded as bodies are: one endless line, or endless lines, end the reply with an error.
TEST(Http, EndlessHeadersAreCutOffWithAnError) {
    struct Case {
        const char* name;
        std::string start, forever;
    };
    // Three ways to send headers without end. The endless lines are each short, so a limit per
    // line would not catch them: the total must be counted. The status line counts as well.
    const Case cases[] = {
        {"one endless line", "HTTP/1.1 200 OK\r\nX-Long: ", std::string(4096, 'a')},
        {"endless lines", "HTTP/1.1 200 OK\r\n", "X-More: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\r\n"},
        {"endless status line", "HTTP/1.1 200 ", std::string(4096, 'b')},
    };
    for (const Case& c : cases) {
        RawServer server(c.start, c.forever);
        auto client = engine::makeHttpClient();
        HttpRequest req = get(server.url());
        // 16 << 10 is 16384, the number expected in the message.
        req.maxHeaderBytes = 16 << 10;
        HttpReply r = fetch(*client, req);
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_NE(r.error.find("headers larger than 16384 bytes"), std::string::npos)
            << c.name << ": " << r.error;
    }
    // Headers within the limit still come through.
    RawServer fine("HTTP/1.1 200 OK\r\nX-Pad: " + std::string(8000, 'p') + "\r\nContent-Length: 2\r\n\r\nok");
    // The 8000 bytes of padding stay under the limit. The server keeps the connection open, so the
    // client has to know from the Content-Length of 2 that the reply is complete.
    auto client = engine::makeHttpClient();
    HttpRequest req = get(fine.url());
    req.maxHeaderBytes = 16 << 10;
    HttpReply r = fetch(*client, req);
    EXPECT_EQ(r.status, 200) << r.error;
    EXPECT_EQ(r.body, "ok");
}

// A name is looked up by the given resolver, on the worker; a failed lookup is an error reply.
TEST(Http, HostNamesGoThroughTheResolver) {
    LoopbackServer server;
    // The list and its mutex are declared before the client and so outlive it, which matters
    // because the resolver refers to both from the worker thread.
    std::vector<std::string> asked;
    std::mutex mutex;
    auto client = engine::makeHttpClient(
        [&](const std::string& host, std::string& error) -> std::optional<std::string> {
            std::lock_guard lock(mutex);
            asked.push_back(host);
            if (host == "nowhere.test") {
                error = "no such name";
                return std::nullopt;
            }
            return "127.0.0.1";
        });
    HttpReply ok = fetch(*client, get("http://info.test:" + std::to_string(server.port) + "/missing"));
    // The 404 comes from the loopback server, which shows that the address from the resolver was
    // joined with the port from the URL.
    EXPECT_EQ(ok.status, 404) << ok.error;
    HttpReply missing =
        fetch(*client, get("http://nowhere.test:" + std::to_string(server.port) + "/missing"));
    EXPECT_EQ(missing.status, 0);
    EXPECT_NE(missing.error.find("no such name"), std::string::npos) << missing.error;
    // An address needs no lookup.
    fetch(*client, get(server.url("/missing")));
    // Two entries for three requests: the numeric address of the last one did not reach the
    // resolver.
    EXPECT_EQ(asked, (std::vector<std::string>{"info.test", "nowhere.test"}));
}

TEST(Http, UrlEncodeKeepsOnlyTheUnreservedSet) {
    struct Case {
        std::string in, out;
    };
    // Encoding goes byte by byte with upper-case hex digits, so a two-byte UTF-8 letter gives two
    // escapes. A space becomes %20, not a plus sign. The last input states its length, as it would
    // otherwise end at the zero byte.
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
