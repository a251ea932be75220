// Where a program finds its resources: relative to its own executable, so that a build folder can be
// moved and an install can live under any prefix.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace engine {

// The folders tried, in order: the executable's own folder (a build tree), then `fromExecutable` taken
// from it (an install, such as "../share/<name>"). Each ends in '/'.
std::vector<std::string> resourceRootCandidates(const std::string& fromExecutable);
// The first candidate that holds the folder `marker`; nothing when none does.
std::optional<std::string> findResourceRoot(const std::string& fromExecutable, const std::string& marker);

} // namespace engine
