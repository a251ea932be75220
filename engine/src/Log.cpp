// The console logger: a level switch read once from the environment, and a replaceable sink.
#include "engine/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

namespace {

// Names must match exactly, in lower case; an unset variable or an unknown name such as "Debug"
// gives Info.
LogLevel levelFromEnvironment() {
    const char* v = std::getenv("HALVORINTH_LOG");
    if (v == nullptr) return LogLevel::Info;
    struct Name {
        const char* text;
        LogLevel level;
    };
    for (const Name& n :
         {Name{"debug", LogLevel::Debug}, Name{"info", LogLevel::Info}, Name{"warning", LogLevel::Warning},
          Name{"error", LogLevel::Error}, Name{"off", LogLevel::Off}})
        if (std::strcmp(v, n.text) == 0) return n.level;
    return LogLevel::Info;
}

// Lines may come from worker threads (the HTTP client), so the state is guarded.
struct LogState {
    std::mutex mutex;
    LogLevel level = levelFromEnvironment();
    // While this is empty, lines go to stdout.
    std::function<void(LogLevel, std::string_view)> sink;
};

// Built on first use, so logging works even from the constructors of other statics.
LogState& state() {
    static LogState s;
    return s;
}

// Holds the mutex through formatting and output, so lines from different threads do not mix. The
// mutex is not recursive: a sink must not log or call the level and sink functions.
void write(LogLevel level, const char* format, va_list args) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Relies on LogLevel's values rising with severity.
    if (level < s.level) return;
    va_list copy;
    // Measuring uses up a va_list, so it works on a copy and args stays fresh for the real
    // formatting.
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (n < 0) return;
    // One extra byte for the terminator: "abc" gives n = 3 and a buffer of 4, and the sink sees
    // just the 3.
    std::vector<char> text(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(text.data(), text.size(), format, args);
    if (s.sink) {
        s.sink(level, std::string_view(text.data(), static_cast<std::size_t>(n)));
    } else {
        std::fputs(text.data(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }
}

} // namespace

LogLevel logLevel() {
    std::lock_guard lock(state().mutex);
    return state().level;
}

void setLogLevel(LogLevel level) {
    std::lock_guard lock(state().mutex);
    state().level = level;
}

// Waits for a line in progress to finish; an empty function brings stdout back.
void setLogSink(std::function<void(LogLevel, std::string_view)> sink) {
    std::lock_guard lock(state().mutex);
    state().sink = std::move(sink);
}

// A macro because va_start has to run inside the variadic function itself; it expects the last
// named parameter to be called format.
#define ENGINE_LOG_AT(level)                                                                                 \
    va_list args;                                                                                            \
    va_start(args, format);                                                                                  \
    write(level, format, args);                                                                              \
    va_end(args)

void logDebug(const char* format, ...) {
    ENGINE_LOG_AT(LogLevel::Debug);
}
void logInfo(const char* format, ...) {
    ENGINE_LOG_AT(LogLevel::Info);
}
void logWarning(const char* format, ...) {
    ENGINE_LOG_AT(LogLevel::Warning);
}
void logError(const char* format, ...) {
    ENGINE_LOG_AT(LogLevel::Error);
}

#undef ENGINE_LOG_AT

} // namespace engine
