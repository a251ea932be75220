// The one process-wide set of services, and the doubles tests install in it.
#include "engine/Services.h"

#include "engine/Log.h"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace engine {

namespace {

// The folder the last installTestServices made; removed when the next one is made and at exit,
// so a long test run does not litter /tmp.
std::string& testFolder() {
    static std::string dir;
    return dir;
}

void removeTestFolder() {
    if (testFolder().empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(testFolder(), ec);
    testFolder().clear();
}

} // namespace

Services& services() {
    static Services instance;
    return instance;
}

void installTestServices() {
    Services& s = services();
    // The HTTP client first: its destructor joins the worker before anything it might touch goes away.
    s.http.reset();
    s.http = makeHttpClient();
    s.settings = std::make_unique<MemoryUserSettings>();
    s.files = FileUtils{};
    // The name's storage must outlive the exit handler, so it is made before the handler is registered.
    testFolder();
    static const bool cleanupRegistered = std::atexit(removeTestFolder) == 0;
    (void)cleanupRegistered;
    removeTestFolder();
    std::string dir = "/tmp/halvorinth-test-XXXXXX";
    if (::mkdtemp(dir.data()) == nullptr) {
        logWarning("services: cannot create a temporary writable folder; using /tmp");
        dir = "/tmp";
    } else {
        testFolder() = dir;
    }
    s.files.setWritablePath(dir);
    DateTime start;
    start.year = 2026;
    start.month = 1;
    start.day = 1;
    start.hour = 12;
    s.clock = std::make_unique<FixedClock>(DateTime::fromEpochSeconds(start.epochSeconds()));
    s.random.seed(1);
    s.uuid = std::make_unique<SequenceUuidSource>();
    s.platform = TargetPlatform::Linux;
    s.native = std::make_unique<RecordingNativeHost>();
    s.audio = std::make_unique<RecordingAudio>();
}

} // namespace engine
