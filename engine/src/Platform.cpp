// Names of the target platforms, as given on the command line and shown in logs.
#include "engine/Platform.h"

#include <cctype>

namespace engine {

namespace {

// Converts platform names to enum values and back through one table, so a row added there serves
// both directions; parsing lowercases its input first, so a table name with a capital would never
// match.
struct PlatformName {
    const char* name;
    TargetPlatform platform;
};

constexpr PlatformName PLATFORM_NAMES[] = {
    {"linux", TargetPlatform::Linux},   {"windows", TargetPlatform::Windows},
    {"mac", TargetPlatform::Mac},       {"android", TargetPlatform::Android},
    {"iphone", TargetPlatform::IPhone}, {"ipad", TargetPlatform::IPad},
};

} // namespace

std::optional<TargetPlatform> parsePlatform(const std::string& name) {
    std::string lower;
    for (char c : name)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // Accepted outside the table, so the round trip changes it: "iOS" parses to IPhone, which
    // platformName gives back as "iphone".
    if (lower == "ios") return TargetPlatform::IPhone;
    for (const auto& entry : PLATFORM_NAMES)
        if (lower == entry.name) return entry.platform;
    return std::nullopt;
}

const char* platformName(TargetPlatform p) {
    for (const auto& entry : PLATFORM_NAMES)
        if (entry.platform == p) return entry.name;
    return "unknown";
}

} // namespace engine
