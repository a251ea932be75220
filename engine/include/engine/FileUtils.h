// Resource lookup through search paths, plus reading and atomic writing of files.
#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
  public:
    // Directories tried in order for a relative name; each should end in '/'.
    void addSearchPath(const std::string& dir);
    void setSearchPaths(std::vector<std::string> dirs);
    const std::vector<std::string>& searchPaths() const { return searchPaths_; }

    // Full path of an existing file: each search path + name, then the name itself; empty when not found.
    // When the notice is on, a miss prints "file not found: <name>".
    std::string fullPath(const std::string& name) const;
    bool exists(const std::string& name) const { return !fullPath(name).empty(); }
    void setPopupNotify(bool on) { popupNotify_ = on; }

    std::optional<std::string> readText(const std::string& name) const;

    // The folder for the save file and settings; ends in '/'.
    const std::string& writablePath() const { return writablePath_; }
    void setWritablePath(std::string dir);

    // Writes to a temporary file beside `path`, flushes and renames it over `path`. A `path` that is a
    // symbolic link is written through to the file it names (the link stays a link).
    // On failure the old file stays and the reason is returned in `error`.
    static bool writeFileAtomic(const std::string& path, const std::string& content,
                                std::string* error = nullptr);
    static std::optional<std::string> readFile(const std::string& path);
    // writeFileAtomic in two halves, for a caller that finishes the write on another thread: the begin
    // writes the text into the temporary file (where a full disk shows), the finish flushes it to disk and
    // renames it over the file; abandon removes a temporary that will not be finished.
    struct PendingWrite {
        std::string linkOrPath, path, tmp;
        int fd = -1;
    };
    static std::optional<PendingWrite> beginAtomicWrite(const std::string& path, const std::string& content,
                                                        std::string* error = nullptr);
    static bool finishAtomicWrite(PendingWrite& write, std::string* error = nullptr);
    static void abandonAtomicWrite(PendingWrite& write);

    // The points of an atomic write, for tests that stop a process part way through a save: before
    // anything is written, once the temporary file is complete on disk, and once it has replaced `path`.
    enum class WriteStep { Begin, TempWritten, Replaced };
    using WriteObserver = std::function<void(const std::string& path, WriteStep step)>;
    // Called at each step of every atomic write; an empty observer (the default) removes it.
    static void setWriteObserver(WriteObserver observer);

    // A read that tells a file that does not exist from one that cannot be read, and that never takes
    // more than `maxBytes` into memory.
    struct ReadResult {
        enum class Status { Ok, Missing, TooLarge, Failed };
        Status status = Status::Failed;
        std::string text;  // the content when Ok
        std::string error; // why, when not Ok
    };
    static ReadResult readFileWithin(const std::string& path, std::size_t maxBytes);

    // Removes the temporary files that interrupted atomic writes of `path`, or of copies kept beside it
    // under `path` + ".something", left behind; returns how many went. Call it before anything writes
    // `path` in this run.
    static int removeStaleTemporaries(const std::string& path);

    // The file that `path` names once its symbolic links are followed (`path` itself when it is no
    // link, or when a link cannot be read or the links loop).
    static std::string followLinks(const std::string& path);

  private:
    std::vector<std::string> searchPaths_;
    std::string writablePath_;
    bool popupNotify_ = false;
};

} // namespace engine
