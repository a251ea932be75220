// One switchable console logger: lines below the chosen level are dropped; debug lines are off unless
// asked for (HALVORINTH_LOG=debug, or setLogLevel), and tests may silence or capture everything.
#pragma once
#include <functional>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error, Off };

// The lowest level that is written. Starts at Info, or at the level named by the environment variable
// HALVORINTH_LOG ("debug", "info", "warning", "error", "off") when it is set.
LogLevel logLevel();
void setLogLevel(LogLevel level);
// Where written lines go (one call per line, without its newline); an empty function restores stdout.
void setLogSink(std::function<void(LogLevel, std::string_view)> sink);

// printf-style; the text is formatted only when the level is on.
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logInfo(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

} // namespace engine
