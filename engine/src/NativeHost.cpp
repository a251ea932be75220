// The desktop stand-in for the phone shells: it logs calls; the test host records them.
#include "engine/NativeHost.h"

#include "engine/Log.h"
#include <cstdio>

namespace engine {

bool DesktopNativeHost::call(const NativeCall& c) {
    const char* host = c.host == HostKind::IOS ? "ios" : "android";
    logInfo("native %s %s.%s %s", host, c.className.c_str(), c.method.c_str(), c.args.dump().c_str());
    std::fflush(stdout);
    return true;
}

bool RecordingNativeHost::call(const NativeCall& c) {
    calls.push_back(c);
    return succeed;
}

} // namespace engine
