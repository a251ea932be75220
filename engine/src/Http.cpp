// The HTTP client: one worker thread runs requests through cpp-httplib; replies wait for `poll`.
#include "engine/Http.h"

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace engine {

namespace {

struct ParsedUrl {
    std::string schemeHostPort; // what httplib::Client takes
    std::string target;         // path and query
};

// Splits "http://host[:port]/path?query"; nothing when it is not a URL we can send to.
std::optional<ParsedUrl> parseUrl(const std::string& url, std::string& why) {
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

class ThreadedHttpClient : public HttpClient {
  public:
    ThreadedHttpClient() : worker_([this] { run(); }) {}

    ~ThreadedHttpClient() override {
        {
            std::unique_lock lock(mutex_);
            stopping_ = true;
            queue_.clear(); // never started: their callbacks are dropped with the client
            wake_.notify_all();
            // Cut the request in flight short; repeat, as it may not have opened its socket yet.
            while (!workerDone_) {
                if (current_) current_->stop();
                done_.wait_for(lock, std::chrono::milliseconds(20));
            }
        }
        worker_.join();
    }

    void send(HttpRequest req, std::function<void(const HttpReply&)> onReply) override {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(req), std::move(onReply)});
        ++outstanding_;
        wake_.notify_all();
    }

    void poll() override {
        std::deque<Finished> ready;
        {
            std::lock_guard lock(mutex_);
            ready.swap(finished_);
        }
        for (auto& f : ready)
            if (f.onReply) f.onReply(f.reply);
    }

    void drain() override {
        {
            std::unique_lock lock(mutex_);
            done_.wait(lock, [this] { return outstanding_ == 0; });
        }
        poll();
    }

  private:
    struct Job {
        HttpRequest req;
        std::function<void(const HttpReply&)> onReply;
    };
    struct Finished {
        std::function<void(const HttpReply&)> onReply;
        HttpReply reply;
    };

    void run() {
        for (;;) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) break;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            HttpReply reply = perform(job.req);
            std::lock_guard lock(mutex_);
            finished_.push_back({std::move(job.onReply), std::move(reply)});
            --outstanding_;
            done_.notify_all();
        }
        std::lock_guard lock(mutex_);
        workerDone_ = true;
        done_.notify_all();
    }

    HttpReply perform(const HttpRequest& req) {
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
            return !stopping_.load();
        };
        {
            std::lock_guard lock(mutex_);
            if (stopping_) {
                reply.error = "client shut down";
                return reply;
            }
            current_ = &client;
        }
        httplib::Response res;
        httplib::Error err = httplib::Error::Success;
        bool ok = client.send(hreq, res, err);
        {
            std::lock_guard lock(mutex_);
            current_ = nullptr;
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

    std::mutex mutex_;
    std::condition_variable wake_; // the worker waits for work
    std::condition_variable done_; // drain and the destructor wait for the worker
    std::deque<Job> queue_;
    std::deque<Finished> finished_;
    std::size_t outstanding_ = 0;
    std::atomic<bool> stopping_{false};
    bool workerDone_ = false;
    httplib::Client* current_ = nullptr;
    std::thread worker_; // last: started once everything above exists
};

} // namespace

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
