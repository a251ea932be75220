/*
 * Gives one holder at a time the use of a data folder, through an exclusive flock on a ".lock"
 * file named after it. The lock lasts as long as the object, or until the process ends; the file
 * itself stays behind.
 */
#include "engine/DirectoryLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

std::unique_ptr<DirectoryLock> DirectoryLock::acquire(const std::string& dir, std::string& error) {
    const std::string path = dir + ".lock";
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot make the lock file " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, since close() may overwrite errno.
        const int saved = errno;
        ::close(fd);
        error = saved == EWOULDBLOCK ? "another instance of the game is using the data folder " + dir
                                     : "cannot lock the data folder " + dir + ": " + std::strerror(saved);
        return nullptr;
    }
    return std::unique_ptr<DirectoryLock>(new DirectoryLock(fd));
}

DirectoryLock::~DirectoryLock() {
    ::close(fd_);
}

} // namespace engine
