// Search-path lookup and whole-file reading and atomic writing.
#include "engine/FileUtils.h"

#include "engine/Log.h"
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {

namespace {

// Finds files along search directories, reads them whole, and replaces them so that a reader sees
// the old content or the new, not a mix. Lookups go through `fullPath`, and `readText` hands its
// result to `readFile`. A write has two halves: `beginAtomicWrite` fills a temporary beside the
// resolved target and returns it with its descriptor open, and `finishAtomicWrite` flushes, closes
// and renames it. Whoever holds a begun write must finish or abandon it, or the descriptor and the
// temporary stay behind. Search paths belong to an instance, while the write observer is shared by
// the whole process.
bool isRegularFile(const std::string& path) {
    struct stat st {};
    // `stat` follows symbolic links, so a link to a regular file passes, but a directory or a
    // dangling link does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string withSlash(std::string dir) {
    // An empty directory stays empty: a slash added to it would turn a relative prefix into the
    // root.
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
        // Order decides: with "a/" and "b/", the name "x.png" tries "a/x.png", then "b/x.png",
        // then plain "x.png" below.
        for (const auto& dir : searchPaths_) {
            std::string candidate = dir + name;
            if (isRegularFile(candidate)) return candidate;
        }
    }
    if (isRegularFile(name)) return name;
    // The flag silences only the warning; the caller gets an empty string either way.
    if (popupNotify_) logWarning("file not found: %s", name.c_str());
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
    // For an empty file this sets the fail bit on `out`, not on `in`, so the result is an empty
    // string and not nullopt.
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return out.str();
}

namespace {
FileUtils::WriteObserver& writeObserver() {
    // Built on first use, so it can be set during static initialisation whatever the order.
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

FileUtils::ReadResult FileUtils::readFileWithin(const std::string& path, std::size_t maxBytes) {
    ReadResult r;
    // Clears what was read so far, so a failed result carries no partial text.
    auto fail = [&](ReadResult::Status status, const std::string& why) {
        r.status = status;
        r.error = why;
        r.text.clear();
        return r;
    };
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        const int err = errno;
        // Only ENOENT counts as Missing; a refused permission, for one, is Failed, so an
        // unreachable file is not taken for an absent one.
        return fail(err == ENOENT ? ReadResult::Status::Missing : ReadResult::Status::Failed,
                    std::strerror(err));
    }
    if (!S_ISREG(st.st_mode)) return fail(ReadResult::Status::Failed, "not a regular file");
    // Exactly `maxBytes` still passes. Checking before the reserve below also keeps that
    // allocation within the limit.
    if (static_cast<std::uint64_t>(st.st_size) > maxBytes)
        return fail(ReadResult::Status::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return fail(ReadResult::Status::Failed, std::strerror(errno));
    r.text.reserve(static_cast<std::size_t>(st.st_size));
    char buf[65536];
    // Reads to the end of the file, not to the size from `stat`: with a limit of 10, a file of 8
    // bytes that has grown to 12 ends as TooLarge.
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const int err = errno;
            ::close(fd);
            return fail(ReadResult::Status::Failed, std::strerror(err));
        }
        // The file may grow while it is read.
        if (r.text.size() + static_cast<std::size_t>(n) > maxBytes) {
            ::close(fd);
            return fail(ReadResult::Status::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
        }
        r.text.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    r.status = ReadResult::Status::Ok;
    return r;
}

// Call it only while no write to `path` is pending: the temporary of a live write matches too, and
// its rename would then fail.
int FileUtils::removeStaleTemporaries(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    static const std::string MARK = ".tmp-";
    std::error_code ec;
    int removed = 0;
    // A directory that cannot be opened sets `ec`, so the loop is skipped and the count is 0.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // What writeFileAtomic makes of the file or of a copy kept beside it ("data5.dat.repaired-2"):
        // the name, ".tmp-" and the six characters of mkstemp.
        if (name.size() < base.size() + MARK.size() + 6 || name.compare(0, base.size(), base) != 0 ||
            name.compare(name.size() - 6 - MARK.size(), MARK.size(), MARK) != 0)
            continue;
        // For "data5.dat", "data5.dat.repaired-2.tmp-Ab12Cd" goes on with a dot and is removed,
        // while "data5.dat2.tmp-Ab12Cd" belongs to another file and stays.
        if (name.size() > base.size() + MARK.size() + 6 && name[base.size()] != '.') continue;
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        std::error_code removeError;
        if (std::filesystem::remove(it->path(), removeError)) ++removed;
    }
    return removed;
}

std::string FileUtils::followLinks(const std::string& path) {
    namespace fs = std::filesystem;
    fs::path p = path;
    // As many hops as the system itself follows before it calls it a loop.
    for (int hop = 0; hop < 40; ++hop) {
        std::error_code ec;
        // A path that does not exist is no link either, so a new file resolves to itself and a
        // dangling link to its missing target.
        if (!fs::is_symlink(fs::symlink_status(p, ec))) return p.string();
        const fs::path target = fs::read_symlink(p, ec);
        if (ec) return path;
        // A relative target counts from the link's own directory: "cfg/a" pointing to "b" gives
        // "cfg/b".
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return path;
}

bool FileUtils::writeFileAtomic(const std::string& linkOrPath, const std::string& content,
                                std::string* error) {
    std::optional<PendingWrite> w = beginAtomicWrite(linkOrPath, content, error);
    return w && finishAtomicWrite(*w, error);
}

std::optional<FileUtils::PendingWrite>
FileUtils::beginAtomicWrite(const std::string& linkOrPath, const std::string& content, std::string* error) {
    observe(linkOrPath, WriteStep::Begin);
    PendingWrite w;
    w.linkOrPath = linkOrPath;
    // The temporary goes beside the real file, so that the rename replaces it and not the link.
    w.path = followLinks(linkOrPath);
    std::string tmpl = w.path + ".tmp-XXXXXX";
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        setError(error, "cannot create a temporary file beside " + w.path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    // Taken only after `mkstemp`, which writes the name it chose into `tmpl`.
    w.tmp = tmpl;
    w.fd = fd;
    auto fail = [&](const std::string& what) {
        // Saved first, as the close and unlink in `abandonAtomicWrite` may overwrite errno.
        int saved = errno;
        abandonAtomicWrite(w);
        setError(error, what + ": " + std::strerror(saved));
        return std::nullopt;
    };
    // mkstemp makes the file 0600; a settings file is an ordinary user file.
    ::fchmod(fd, 0644);
    const char* p = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return fail("cannot write " + w.tmp);
        }
        // A write may take only part: after 60 of 100 bytes, the next round sends the remaining
        // 40.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return w;
}

// A descriptor of -1 marks a write already ended, so a repeated call, or one after
// `finishAtomicWrite`, does nothing.
void FileUtils::abandonAtomicWrite(PendingWrite& w) {
    if (w.fd < 0) return;
    ::close(w.fd);
    ::unlink(w.tmp.c_str());
    w.fd = -1;
}

// Whatever the result, the descriptor is closed and no temporary remains under its own name.
bool FileUtils::finishAtomicWrite(PendingWrite& w, std::string* error) {
    auto fail = [&](const std::string& what) {
        int saved = errno;
        abandonAtomicWrite(w);
        setError(error, what + ": " + std::strerror(saved));
        return false;
    };
    // The data must be on disk before the rename makes it the real file, or a crash leaves it empty.
    if (::fsync(w.fd) != 0) return fail("cannot flush " + w.tmp);
    const int fd = w.fd;
    // Cleared before the close, so that no later abandon closes the same number again, which might
    // by then belong to another open file.
    w.fd = -1;
    if (::close(fd) != 0) {
        int saved = errno;
        ::unlink(w.tmp.c_str());
        setError(error, "cannot close " + w.tmp + ": " + std::strerror(saved));
        return false;
    }
    // At this step the temporary is complete and the old file still in place.
    observe(w.linkOrPath, WriteStep::TempWritten);
    if (::rename(w.tmp.c_str(), w.path.c_str()) != 0) {
        int saved = errno;
        ::unlink(w.tmp.c_str());
        setError(error, "cannot replace " + w.path + ": " + std::strerror(saved));
        return false;
    }
    // Make the rename itself durable.
    const std::string& path = w.path;
    std::string dir =
        path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
    // "a/b.txt" gave "a"; "/b.txt" and "b.txt" both gave an empty string, and the leading slash
    // tells the root from the working directory.
    if (dir.empty()) dir = path.find('/') == 0 ? "/" : ".";
    // A failure here is not reported, since the new content is already in place.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    observe(w.linkOrPath, WriteStep::Replaced);
    return true;
}

} // namespace engine
