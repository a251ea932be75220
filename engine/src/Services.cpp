// The one process-wide set of services, and the doubles tests install in it.
#include "engine/Services.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine {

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
    std::string dir = "/tmp/halvorinth-test-XXXXXX";
    if (::mkdtemp(dir.data()) == nullptr) {
        std::printf("services: cannot create a temporary writable folder; using /tmp\n");
        dir = "/tmp";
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
