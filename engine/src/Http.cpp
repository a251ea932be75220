// The HTTP client: one worker thread runs requests through cpp-httplib; replies wait for `poll`.
#include "engine/Http.h"

#include <httplib.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace engine {

namespace {

struct ParsedUrl {
    std::string schemeHostPort; // what httplib::Client takes
    std::string target;         // path and query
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
    return ParsedUrl{scheme + "://" + host + ":" + std::to_string(port), target};
}

// What the worker shares with its client. The worker holds it too, so that a worker abandoned at
// shutdown (stuck in a connect or a name lookup that cannot be cut short) never touches freed memory.
struct WorkerState {
    struct Job {
        HttpRequest req;
        std::function<void(const HttpReply&)> onReply;
    };
    struct Finished {
        std::function<void(const HttpReply&)> onReply;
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
    httplib::Client* current = nullptr;
};

HttpReply perform(WorkerState& st, const HttpRequest& req) {
    HttpReply reply;
    std::string why;
    std::optional<ParsedUrl> url = parseUrl(req.url, why);
    if (!url) {
        reply.error = why;
        return reply;
    }
    httplib::Client client(url->schemeHostPort);
    if (!client.is_valid()) {
        reply.error = "cannot make a client for " + req.url;
        return reply;
    }
    client.set_connection_timeout(req.connectTimeout);
    client.set_read_timeout(req.readTimeout);
    client.set_write_timeout(req.readTimeout);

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
    {
        std::lock_guard lock(st.mutex);
        if (st.stopping) {
            reply.error = "client shut down";
            return reply;
        }
        st.current = &client;
    }
    httplib::Response res;
    httplib::Error err = httplib::Error::Success;
    bool ok = client.send(hreq, res, err);
    {
        std::lock_guard lock(st.mutex);
        st.current = nullptr;
    }
    if (tooLarge) {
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
        st->finished.push_back({std::move(job.onReply), std::move(reply)});
        --st->outstanding;
        st->done.notify_all();
    }
    std::lock_guard lock(st->mutex);
    st->workerDone = true;
    st->done.notify_all();
}

class ThreadedHttpClient : public HttpClient {
  public:
    ThreadedHttpClient() : state_(std::make_shared<WorkerState>()) {
        worker_ = std::thread([st = state_] { runWorker(st); });
    }

    ~ThreadedHttpClient() override {
        bool finished;
        {
            std::unique_lock lock(state_->mutex);
            state_->stopping = true;
            state_->queue.clear(); // never started: their callbacks are dropped with the client
            // Replies not yet polled go now, so that no callback outlives the client in the worker's hands.
            state_->finished.clear();
            state_->wake.notify_all();
            // Cut the request in flight short; repeat, as it may not have opened its socket yet.
            const auto deadline = std::chrono::steady_clock::now() + SHUTDOWN_GRACE;
            while (!state_->workerDone && std::chrono::steady_clock::now() < deadline) {
                if (state_->current) state_->current->stop();
                state_->done.wait_for(lock, std::chrono::milliseconds(10));
            }
            finished = state_->workerDone;
        }
        // A request that would not stop in time is abandoned: the process may end without it.
        if (finished)
            worker_.join();
        else
            worker_.detach();
    }

    void send(HttpRequest req, std::function<void(const HttpReply&)> onReply) override {
        std::lock_guard lock(state_->mutex);
        state_->queue.push_back({std::move(req), std::move(onReply)});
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
        for (auto& f : ready)
            if (f.onReply) f.onReply(f.reply);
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
    static constexpr std::chrono::milliseconds SHUTDOWN_GRACE{200};

    std::shared_ptr<WorkerState> state_;
    std::thread worker_;
};

} // namespace

std::string checkUrl(const std::string& url) {
    std::string why;
    return parseUrl(url, why) ? std::string() : why;
}

std::unique_ptr<HttpClient> makeHttpClient() {
    return std::make_unique<ThreadedHttpClient>();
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
