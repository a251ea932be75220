// HTTP on a worker thread; replies are handed to the game thread by `poll`, which the frame loop calls.
#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {

struct HttpReply {
    int status = 0; // 0 when no reply came (refused, timed out)
    std::string body;
    std::string error; // why there was no reply
};

struct HttpRequest {
    std::string url; // "http://host:port/path?query"
    std::string method = "POST";
    std::string body;
    std::chrono::milliseconds connectTimeout{5000};
    std::chrono::milliseconds readTimeout{5000};
    std::size_t maxBodyBytes = 1 << 20;    // a longer reply is cut off and reported as an error
    std::size_t maxHeaderBytes = 64 << 10; // the status line and headers; more is an error too
};

class HttpClient {
  public:
    virtual ~HttpClient() = default;
    virtual void send(HttpRequest req, std::function<void(const HttpReply&)> onReply) = 0;
    // Runs the callbacks of replies that have arrived; on the game thread only.
    virtual void poll() = 0;
    // Blocks until every request sent so far has been answered, then polls (tests).
    virtual void drain() = 0;
    // Destroying the client drops what has not been delivered, with every callback, on the calling
    // thread; a request in flight is cut short (a connect or a read) or, in a name lookup, left behind
    // within a fraction of a second, so that quitting never waits on the network.
};

// Turns a host name into an address text, or nothing with the reason in `error`; runs on the worker.
using HttpResolver = std::function<std::optional<std::string>(const std::string& host, std::string& error)>;

// Empty `resolve`: the system's lookup.
std::unique_ptr<HttpClient> makeHttpClient(HttpResolver resolve = {});

// The longest URL a request may have.
inline constexpr std::size_t MAX_URL_LENGTH = 2048;
// Why `url` cannot be sent (scheme, host syntax, port, length, spaces), or empty when it can.
std::string checkUrl(const std::string& url);

// Percent-encodes a query value.
std::string urlEncode(const std::string& s);

} // namespace engine
