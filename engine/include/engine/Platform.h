// Which device the game believes it runs on; the desktop by default, others posed by tests.
#pragma once
#include <optional>
#include <string>

namespace engine {

enum class TargetPlatform { Linux, Windows, Mac, Android, IPhone, IPad };

// "linux", "windows", "mac", "android", "iphone", "ipad"; "ios" is accepted for iphone.
std::optional<TargetPlatform> parsePlatform(const std::string& name);
const char* platformName(TargetPlatform p);

} // namespace engine
