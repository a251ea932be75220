// The HTTP client: one worker thread runs requests through cpp-httplib; replies wait for `poll`.
#include "engine/Http.h"

#include <httplib.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace engine {

namespace {

struct ParsedUrl {
    std::string scheme;
    std::string host; // an IPv6 address without its brackets
    int port = 80;
    std::string target; // path and query
};

// A DNS name (labels of letters, digits and '-', at most 63 each and 253 in all), or an IPv4 or a
// bracketed IPv6 address. Anything else never reaches the HTTP library, which does not cope with it.
bool hostSyntaxOk(const std::string& host) {
    if (host.size() > 253) return false;
    if (host.front() == '[') {
        if (host.size() < 4 || host.back() != ']') return false;
        return host.find_first_not_of("0123456789abcdefABCDEF:.", 1) == host.size() - 1;
    }
    std::size_t labelLength = 0;
    for (char c : host) {
        const bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (c == '.') {
            if (labelLength == 0) return false;
            labelLength = 0;
        } else if (alnum || c == '-') {
            if (++labelLength > 63) return false;
        } else {
            return false;
        }
    }
    return labelLength > 0;
}

// Splits "http://host[:port]/path?query"; nothing when it is not a URL we can send to.
std::optional<ParsedUrl> parseUrl(const std::string& url, std::string& why) {
    if (url.size() > MAX_URL_LENGTH) {
        why = "URL longer than " + std::to_string(MAX_URL_LENGTH) + " characters";
        return std::nullopt;
    }
    std::string scheme;
    std::size_t pos;
    if (url.rfind("http://", 0) == 0) {
        scheme = "http";
        pos = 7;
    } else if (url.rfind("https://", 0) == 0) {
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
        scheme = "https";
        pos = 8;
#else
        why = "https is not supported in this build: " + url;
        return std::nullopt;
#endif
    } else {
        why = "not an http URL: " + url;
        return std::nullopt;
    }
    std::string host;
    if (pos < url.size() && url[pos] == '[') {
        std::size_t close = url.find(']', pos);
        if (close == std::string::npos) {
            why = "unterminated IPv6 address in " + url;
            return std::nullopt;
        }
        host = url.substr(pos, close + 1 - pos);
        pos = close + 1;
    } else {
        std::size_t end = url.find_first_of(":/?#", pos);
        if (end == std::string::npos) end = url.size();
        host = url.substr(pos, end - pos);
        pos = end;
    }
    if (host.empty() || host == "[]") {
        why = "no host in " + url;
        return std::nullopt;
    }
    if (!hostSyntaxOk(host)) {
        why = "bad host name in " + url;
        return std::nullopt;
    }
    int port = scheme == "https" ? 443 : 80;
    if (pos < url.size() && url[pos] == ':') {
        ++pos;
        std::size_t end = url.find_first_of("/?#", pos);
        if (end == std::string::npos) end = url.size();
        std::string digits = url.substr(pos, end - pos);
        if (digits.empty() || digits.size() > 5 ||
            digits.find_first_not_of("0123456789") != std::string::npos || std::stoi(digits) < 1 ||
            std::stoi(digits) > 65535) {
            why = "bad port in " + url;
            return std::nullopt;
        }
        port = std::stoi(digits);
        pos = end;
    }
    if (pos < url.size() && url[pos] != '/' && url[pos] != '?' && url[pos] != '#') {
        why = "malformed URL: " + url;
        return std::nullopt;
    }
    std::string target = url.substr(pos);
    if (std::size_t hash = target.find('#'); hash != std::string::npos) target.erase(hash);
    if (target.empty() || target[0] != '/') target.insert(0, "/");
    for (char c : target) {
        // Control characters and spaces would break the request line.
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            why = "URL has spaces or control characters: " + url;
            return std::nullopt;
        }
    }
    if (host.front() == '[') host = host.substr(1, host.size() - 2);
    return ParsedUrl{scheme, host, port, target};
}

// What the worker shares with its client. The worker holds it too, so that a worker abandoned at
// shutdown (stuck in a name lookup that cannot be cut short) never touches freed memory. It holds no
// callback of the game: those stay with the client, on the game thread.
struct WorkerState {
    struct Job {
        std::uint64_t id;
        HttpRequest req;
    };
    struct Finished {
        std::uint64_t id;
        HttpReply reply;
    };

    std::mutex mutex;
    std::condition_variable wake; // the worker waits for work
    std::condition_variable done; // drain and the destructor wait for the worker
    std::deque<Job> queue;
    std::deque<Finished> finished;
    std::size_t outstanding = 0;
    std::atomic<bool> stopping{false};
    bool workerDone = false;
    // A duplicate of the socket in flight: shutting it down ends a connect or a read at once, from any
    // thread, without the library's socket lock (held through a whole connect). Ours, so never reused.
    int cancelFd = -1;
    HttpResolver resolve;

    void cancelInFlight() {
        if (cancelFd >= 0) ::shutdown(cancelFd, SHUT_RDWR);
    }
};

// What one reply may take before its body: status line and headers.
struct ReadLimits {
    std::size_t headerBytes;
    std::size_t bodyBytes; // the body as it comes, with its chunk lines
    const std::atomic<bool>* stopping;
    bool headersTooLarge = false;
    bool bodyTooLarge = false;
};

// The socket's stream with a budget. The library reads a header line until its end however long it is;
// here the headers end after `headerBytes`, and the rest of the reply after its body's limit.
class LimitedStream : public httplib::Stream {
  public:
    LimitedStream(httplib::Stream& inner, ReadLimits& limits) : inner_(inner), limits_(limits) {}

    bool is_readable() const override { return inner_.is_readable(); }
    bool is_writable() const override { return inner_.is_writable(); }
    ssize_t write(const char* ptr, size_t size) override { return inner_.write(ptr, size); }
    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        inner_.get_remote_ip_and_port(ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        inner_.get_local_ip_and_port(ip, port);
    }
    socket_t socket() const override { return inner_.socket(); }

    ssize_t read(char* ptr, size_t size) override {
        if (limits_.stopping->load()) return -1;
        if (inHeaders()) {
            const std::size_t left = limits_.headerBytes - headerCount_;
            if (left == 0) {
                limits_.headersTooLarge = true;
                return -1;
            }
            const ssize_t n = inner_.read(ptr, std::min(size, left));
            for (ssize_t i = 0; i < n && inHeaders(); ++i) {
                ++headerCount_;
                // The blank line: CR LF CR LF, or a bare LF LF.
                const char c = ptr[i];
                tail_ = (tail_ << 8) | static_cast<unsigned char>(c);
                if ((tail_ & 0xffffffffu) == 0x0d0a0d0au || (tail_ & 0xffffu) == 0x0a0au) headersDone_ = true;
            }
            return n;
        }
        const std::size_t budget = limits_.bodyBytes + limits_.headerBytes;
        if (bodyCount_ >= budget) {
            limits_.bodyTooLarge = true;
            return -1;
        }
        const ssize_t n = inner_.read(ptr, std::min(size, budget - bodyCount_));
        if (n > 0) bodyCount_ += std::size_t(n);
        return n;
    }

  private:
    bool inHeaders() const { return !headersDone_; }

    httplib::Stream& inner_;
    ReadLimits& limits_;
    std::size_t headerCount_ = 0, bodyCount_ = 0;
    std::uint32_t tail_ = 0;
    bool headersDone_ = false;
};

// The library's plain-HTTP client, reading through a `LimitedStream`.
class LimitedClient : public httplib::ClientImpl {
  public:
    LimitedClient(const std::string& host, int port, ReadLimits& limits)
        : httplib::ClientImpl(host, port), limits_(limits) {}

  private:
    // The library's own plain-socket step, with the stream wrapped.
    bool process_socket(const Socket& socket, std::function<bool(httplib::Stream&)> callback) override {
        return httplib::detail::process_client_socket(socket.sock, read_timeout_sec_, read_timeout_usec_,
                                                      write_timeout_sec_, write_timeout_usec_,
                                                      [&](httplib::Stream& strm) {
                                                          LimitedStream limited(strm, limits_);
                                                          return callback(limited);
                                                      });
    }

  private:
    ReadLimits& limits_;
};

bool isAddressLiteral(const std::string& host) {
    unsigned char buf[sizeof(in6_addr)];
    return inet_pton(AF_INET, host.c_str(), buf) == 1 || inet_pton(AF_INET6, host.c_str(), buf) == 1;
}

std::optional<std::string> systemResolve(const std::string& host, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int rc = getaddrinfo(host.c_str(), nullptr, &hints, &found); rc != 0) {
        error = gai_strerror(rc);
        return std::nullopt;
    }
    char text[INET6_ADDRSTRLEN] = {};
    const void* addr =
        found->ai_family == AF_INET6
            ? static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(found->ai_addr)->sin6_addr)
            : static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr);
    const bool ok = inet_ntop(found->ai_family, addr, text, sizeof text) != nullptr;
    freeaddrinfo(found);
    if (!ok) {
        error = "cannot print the address";
        return std::nullopt;
    }
    return std::string(text);
}

std::unique_ptr<httplib::ClientImpl> makeClient(const std::string& scheme, const std::string& host, int port,
                                                ReadLimits& limits) {
#ifdef CPPHTTPLIB_OPENSSL_SUPPORT
    // The encrypted stream is the library's own: its headers are bounded by the read time-outs only.
    if (scheme == "https") return std::make_unique<httplib::SSLClient>(host, port);
#endif
    (void)scheme;
    return std::make_unique<LimitedClient>(host, port, limits);
}

HttpReply perform(WorkerState& st, const HttpRequest& req) {
    HttpReply reply;
    std::string why;
    std::optional<ParsedUrl> url = parseUrl(req.url, why);
    if (!url) {
        reply.error = why;
        return reply;
    }
    // The name is looked up here, where a slow lookup keeps only this thread waiting.
    std::string address = url->host;
    if (!isAddressLiteral(url->host)) {
        std::optional<std::string> found = st.resolve(url->host, why);
        if (!found) {
            reply.error = "cannot find " + url->host + ": " + why;
            return reply;
        }
        address = *found;
    }
    if (st.stopping) {
        reply.error = "client shut down";
        return reply;
    }
    ReadLimits limits{req.maxHeaderBytes, req.maxBodyBytes, &st.stopping};
    std::unique_ptr<httplib::ClientImpl> client = makeClient(url->scheme, url->host, url->port, limits);
    if (!client->is_valid()) {
        reply.error = "cannot make a client for " + req.url;
        return reply;
    }
    client->set_hostname_addr_map({{url->host, address}});
    client->set_connection_timeout(req.connectTimeout);
    client->set_read_timeout(req.readTimeout);
    client->set_write_timeout(req.readTimeout);
    client->set_socket_options([&st](socket_t sock) {
        const int dup = ::fcntl(sock, F_DUPFD_CLOEXEC, 0);
        std::lock_guard lock(st.mutex);
        if (st.cancelFd >= 0) ::close(st.cancelFd);
        st.cancelFd = dup;
        if (st.stopping) st.cancelInFlight();
    });

    httplib::Request hreq;
    hreq.method = req.method;
    hreq.path = url->target;
    hreq.body = req.body;
    if (!req.body.empty()) hreq.set_header("Content-Type", "application/x-www-form-urlencoded");
    bool tooLarge = false;
    std::string body;
    const std::size_t limit = req.maxBodyBytes;
    // Stop reading as soon as the reply outgrows the limit rather than buffering all of it.
    hreq.content_receiver = [&](const char* data, std::size_t len, std::uint64_t, std::uint64_t total) {
        if (total > limit || body.size() + len > limit) {
            tooLarge = true;
            return false;
        }
        body.append(data, len);
        return !st.stopping.load();
    };
    httplib::Response res;
    httplib::Error err = httplib::Error::Success;
    const bool ok = client->send(hreq, res, err);
    {
        std::lock_guard lock(st.mutex);
        if (st.cancelFd >= 0) ::close(st.cancelFd);
        st.cancelFd = -1;
    }
    if (limits.headersTooLarge) {
        reply.error = "reply from " + req.url + " has headers larger than " +
                      std::to_string(req.maxHeaderBytes) + " bytes";
        return reply;
    }
    if (tooLarge || limits.bodyTooLarge) {
        reply.error = "reply from " + req.url + " is larger than " + std::to_string(limit) + " bytes";
        return reply;
    }
    if (!ok) {
        reply.error = "request to " + req.url + " failed: " + httplib::to_string(err);
        return reply;
    }
    reply.status = res.status;
    reply.body = std::move(body);
    return reply;
}

void runWorker(const std::shared_ptr<WorkerState>& st) {
    for (;;) {
        WorkerState::Job job;
        {
            std::unique_lock lock(st->mutex);
            st->wake.wait(lock, [&] { return st->stopping || !st->queue.empty(); });
            if (st->stopping) break;
            job = std::move(st->queue.front());
            st->queue.pop_front();
        }
        HttpReply reply = perform(*st, job.req);
        std::lock_guard lock(st->mutex);
        if (!st->stopping) st->finished.push_back({job.id, std::move(reply)});
        --st->outstanding;
        st->done.notify_all();
    }
    std::lock_guard lock(st->mutex);
    st->workerDone = true;
    st->done.notify_all();
}

class ThreadedHttpClient : public HttpClient {
  public:
    explicit ThreadedHttpClient(HttpResolver resolve) : state_(std::make_shared<WorkerState>()) {
        state_->resolve = resolve ? std::move(resolve) : HttpResolver(systemResolve);
        worker_ = std::thread([st = state_] { runWorker(st); });
    }

    ~ThreadedHttpClient() override {
        // The game's callbacks go first, here on the game thread; the worker never had them.
        callbacks_.clear();
        bool finished;
        {
            std::unique_lock lock(state_->mutex);
            state_->stopping = true;
            state_->queue.clear();
            state_->finished.clear();
            state_->wake.notify_all();
            // Cut the request in flight short; again while waiting, as its socket may open meanwhile.
            const auto deadline = std::chrono::steady_clock::now() + SHUTDOWN_GRACE;
            while (!state_->workerDone && std::chrono::steady_clock::now() < deadline) {
                state_->cancelInFlight();
                state_->done.wait_for(lock, std::chrono::milliseconds(5));
            }
            finished = state_->workerDone;
        }
        // Only a name lookup cannot be cut short; its thread is left to finish alone, holding nothing of
        // the game, and the process may end without it.
        if (finished)
            worker_.join();
        else
            worker_.detach();
    }

    void send(HttpRequest req, std::function<void(const HttpReply&)> onReply) override {
        const std::uint64_t id = ++lastId_;
        callbacks_.emplace(id, std::move(onReply));
        std::lock_guard lock(state_->mutex);
        state_->queue.push_back({id, std::move(req)});
        ++state_->outstanding;
        state_->wake.notify_all();
    }

    void poll() override {
        {
            // Nearly every frame has nothing: not even an empty queue is made (a deque allocates when made).
            std::lock_guard lock(state_->mutex);
            if (state_->finished.empty()) return;
        }
        std::deque<WorkerState::Finished> ready;
        {
            std::lock_guard lock(state_->mutex);
            ready.swap(state_->finished);
        }
        for (auto& f : ready) {
            auto it = callbacks_.find(f.id);
            if (it == callbacks_.end()) continue;
            std::function<void(const HttpReply&)> onReply = std::move(it->second);
            callbacks_.erase(it);
            if (onReply) onReply(f.reply);
        }
    }

    void drain() override {
        {
            std::unique_lock lock(state_->mutex);
            state_->done.wait(lock, [this] { return state_->outstanding == 0; });
        }
        poll();
    }

  private:
    // How long shutting down waits for the request in flight before leaving it behind.
    static constexpr std::chrono::milliseconds SHUTDOWN_GRACE{150};

    std::shared_ptr<WorkerState> state_;
    std::thread worker_;
    // Game thread only.
    std::map<std::uint64_t, std::function<void(const HttpReply&)>> callbacks_;
    std::uint64_t lastId_ = 0;
};

} // namespace

std::string checkUrl(const std::string& url) {
    std::string why;
    return parseUrl(url, why) ? std::string() : why;
}

std::unique_ptr<HttpClient> makeHttpClient(HttpResolver resolve) {
    return std::make_unique<ThreadedHttpClient>(std::move(resolve));
}

std::string urlEncode(const std::string& s) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(s.size() * 3);
    for (unsigned char c : s) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                          c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(HEX[c >> 4]);
            out.push_back(HEX[c & 15]);
        }
    }
    return out;
}

} // namespace engine
