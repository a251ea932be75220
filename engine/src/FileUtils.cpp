// Search-path lookup and whole-file reading and atomic writing.
#include "engine/FileUtils.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

bool isRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

void setError(std::string* error, const std::string& what) {
    if (error) *error = what;
}

} // namespace

void FileUtils::addSearchPath(const std::string& dir) {
    searchPaths_.push_back(withSlash(dir));
}

void FileUtils::setSearchPaths(std::vector<std::string> dirs) {
    searchPaths_.clear();
    for (auto& d : dirs)
        searchPaths_.push_back(withSlash(std::move(d)));
}

std::string FileUtils::fullPath(const std::string& name) const {
    if (name.empty()) return {};
    // An absolute name is taken as it stands; search paths only prefix relative names.
    if (name.front() != '/') {
        for (const auto& dir : searchPaths_) {
            std::string candidate = dir + name;
            if (isRegularFile(candidate)) return candidate;
        }
    }
    if (isRegularFile(name)) return name;
    if (popupNotify_) std::printf("file not found: %s\n", name.c_str());
    return {};
}

std::optional<std::string> FileUtils::readText(const std::string& name) const {
    std::string path = fullPath(name);
    if (path.empty()) return std::nullopt;
    return readFile(path);
}

void FileUtils::setWritablePath(std::string dir) {
    writablePath_ = withSlash(std::move(dir));
}

std::optional<std::string> FileUtils::readFile(const std::string& path) {
    if (!isRegularFile(path)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

namespace {
FileUtils::WriteObserver& writeObserver() {
    static FileUtils::WriteObserver observer;
    return observer;
}
void observe(const std::string& path, FileUtils::WriteStep step) {
    if (writeObserver()) writeObserver()(path, step);
}
} // namespace

void FileUtils::setWriteObserver(WriteObserver observer) {
    writeObserver() = std::move(observer);
}

bool FileUtils::writeFileAtomic(const std::string& path, const std::string& content, std::string* error) {
    observe(path, WriteStep::Begin);
    std::string tmpl = path + ".tmp-XXXXXX";
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        setError(error, "cannot create a temporary file beside " + path + ": " + std::strerror(errno));
        return false;
    }
    const std::string& tmp = tmpl;
    auto fail = [&](const std::string& what) {
        int saved = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        setError(error, what + ": " + std::strerror(saved));
        return false;
    };
    // mkstemp makes the file 0600; a settings file is an ordinary user file.
    ::fchmod(fd, 0644);
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write " + tmp);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The data must be on disk before the rename makes it the real file, or a crash leaves it empty.
    if (::fsync(fd) != 0) return fail("cannot flush " + tmp);
    if (::close(fd) != 0) {
        int saved = errno;
        ::unlink(tmp.c_str());
        setError(error, "cannot close " + tmp + ": " + std::strerror(saved));
        return false;
    }
    observe(path, WriteStep::TempWritten);
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int saved = errno;
        ::unlink(tmp.c_str());
        setError(error, "cannot replace " + path + ": " + std::strerror(saved));
        return false;
    }
    // Make the rename itself durable.
    std::string dir =
        path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
    if (dir.empty()) dir = path.find('/') == 0 ? "/" : ".";
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    observe(path, WriteStep::Replaced);
    return true;
}

} // namespace engine
