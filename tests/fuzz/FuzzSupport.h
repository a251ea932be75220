// Shared by the fuzz targets: quiet test services once per process, and a check that stops the run
// with a message when a property of the reader does not hold.
#pragma once
#include "engine/Log.h"
#include "engine/Services.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fuzz {

// Test services (fixed clock, seeded uuids, a fresh writable folder) and no console lines.
inline void setUpOnce() {
    static const bool done = [] {
        engine::installTestServices();
        engine::setLogLevel(engine::LogLevel::Off);
        // The readers' own console lines (printf) would drown the fuzzer's.
        if (!std::getenv("FUZZ_VERBOSE")) std::freopen("/dev/null", "w", stdout);
        return true;
    }();
    (void)done;
}

// A folder of this process's own for the files a target writes, in memory where the system has it.
inline std::string scratchFolder(const std::string& name) {
    const std::string base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    const std::string dir = base + "/halvorinth-fuzz-" + name + "-" + std::to_string(::getpid()) + "/";
    std::filesystem::create_directories(dir);
    return dir;
}

[[noreturn]] inline void broken(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "property broken: %s\n%s\n", what, detail.c_str());
    std::abort();
}

} // namespace fuzz
