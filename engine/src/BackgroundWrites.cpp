/*
 * Writes files atomically, either inside the call or, while queued, on one worker thread. write()
 * begins the atomic write on the caller's thread and queues the result; run() takes entries from
 * the front and finishes each with the lock released. One mutex guards the queue and the flags,
 * and flush() waits until nothing is pending or being written.
 */
#include "engine/BackgroundWrites.h"

namespace engine {

BackgroundWrites& BackgroundWrites::instance() {
    static BackgroundWrites writes;
    return writes;
}

BackgroundWrites::~BackgroundWrites() {
    flush();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void BackgroundWrites::setQueued(bool on) {
    // Runs before the lock is taken: flush() waits on the same mutex, which the worker needs to
    // empty the queue.
    if (!on) flush();
    std::lock_guard lock(mutex_);
    queued_ = on;
    if (on && !worker_.joinable()) worker_ = std::thread([this] { run(); });
}

bool BackgroundWrites::queued() const {
    std::lock_guard lock(mutex_);
    return queued_;
}

bool BackgroundWrites::write(const std::string& path, std::string content, OnFailure onFailure) {
    std::string error;
    if (!queued()) {
        if (FileUtils::writeFileAtomic(path, content, &error)) return true;
        if (onFailure) onFailure(error);
        return false;
    }
    std::optional<FileUtils::PendingWrite> file = FileUtils::beginAtomicWrite(path, content, &error);
    if (!file) {
        if (onFailure) onFailure(error);
        return false;
    }
    std::lock_guard lock(mutex_);
    // A path still waiting gets the newer content in its old place, and the older failure callback
    // is dropped. An entry run() has already taken is not found here, so the new one queues behind
    // it.
    for (Pending& p : pending_)
        if (p.file.linkOrPath == path) {
            FileUtils::abandonAtomicWrite(p.file);
            p = {std::move(*file), std::move(onFailure)};
            return true;
        }
    pending_.push_back({std::move(*file), std::move(onFailure)});
    wake_.notify_one();
    return true;
}

void BackgroundWrites::flush() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return pending_.empty() && !writing_; });
}

void BackgroundWrites::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
        if (pending_.empty()) return; // stopping, with nothing left
        Pending next = std::move(pending_.front());
        pending_.pop_front();
        // The queue may be empty from here on, so this flag keeps flush() waiting until the write
        // and its failure callback are done.
        writing_ = true;
        lock.unlock();
        std::string error;
        if (!FileUtils::finishAtomicWrite(next.file, &error) && next.onFailure) next.onFailure(error);
        lock.lock();
        writing_ = false;
        if (pending_.empty()) idle_.notify_all();
    }
}

} // namespace engine
