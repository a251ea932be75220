// The slow half of atomic file writes (the flush to disk and the rename over the old file) on a thread of
// its own, so that a disk busy with other work never holds a frame: one such flush can take hundreds of
// milliseconds. The text is still written into its temporary file at once, so a full disk is still told
// to the caller, who can undo what it was saving.
#pragma once
#include "engine/FileUtils.h"
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

class BackgroundWrites {
  public:
    // Told the reason when a write fails; called on the writing thread when the writes are queued.
    using OnFailure = std::function<void(const std::string& error)>;

    static BackgroundWrites& instance();
    ~BackgroundWrites();
    BackgroundWrites(const BackgroundWrites&) = delete;
    BackgroundWrites& operator=(const BackgroundWrites&) = delete;

    // Off (the default, as in tests), write() writes atomically before it returns. On, it writes the
    // temporary file and queues the rest; a newer text for a file still waiting replaces the older one in
    // its place. Turning it off first waits for what is queued.
    void setQueued(bool on);
    bool queued() const;

    // False when the write failed before it could be queued, after `onFailure` was told why; a failure
    // of the queued half is told to `onFailure` alone, and leaves the old file as it was.
    bool write(const std::string& path, std::string content, OnFailure onFailure);
    // Waits until every queued write has been done.
    void flush();

  private:
    BackgroundWrites() = default;
    struct Pending {
        FileUtils::PendingWrite file;
        OnFailure onFailure;
    };
    void run();

    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Pending> pending_;
    bool queued_ = false, writing_ = false, stopping_ = false;
    std::thread worker_;
};

} // namespace engine
