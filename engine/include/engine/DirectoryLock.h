// An exclusive lock on a folder, held while the object lives, so that two processes never write the
// same save and settings over each other. The lock is the system's, on a file ".lock" in the folder: it
// goes with the process however the process ends.
#pragma once
#include <memory>
#include <string>

namespace engine {

class DirectoryLock {
  public:
    // Takes the lock on `dir` (ending in '/'); nothing, with the reason in `error`, when another holder
    // has it or the lock file cannot be made.
    static std::unique_ptr<DirectoryLock> acquire(const std::string& dir, std::string& error);
    ~DirectoryLock();
    DirectoryLock(const DirectoryLock&) = delete;
    DirectoryLock& operator=(const DirectoryLock&) = delete;

  private:
    explicit DirectoryLock(int fd) : fd_(fd) {}
    int fd_;
};

} // namespace engine
