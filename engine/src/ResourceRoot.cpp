/*
 * Locates the folder the resources live in. Candidates are the executable's base folder and then a
 * path relative to it, and the first one holding the marker as a directory wins.
 */
#include "engine/ResourceRoot.h"

#include <SDL.h>
#include <filesystem>

namespace engine {

std::vector<std::string> resourceRootCandidates(const std::string& fromExecutable) {
    char* base = SDL_GetBasePath();
    if (!base) return {};
    const std::filesystem::path dir = base;
    SDL_free(base);
    std::vector<std::string> out;
    // From /opt/app/bin/ and "../share" the second candidate is /opt/app/share/, the slash added
    // below so that a marker can be appended directly.
    for (const std::filesystem::path& p : {dir, (dir / fromExecutable).lexically_normal()}) {
        std::string s = p.string();
        if (s.empty() || s.back() != '/') s += '/';
        out.push_back(std::move(s));
    }
    return out;
}

std::optional<std::string> findResourceRoot(const std::string& fromExecutable, const std::string& marker) {
    for (const std::string& root : resourceRootCandidates(fromExecutable)) {
        std::error_code ec;
        if (std::filesystem::is_directory(root + marker, ec)) return root;
    }
    return std::nullopt;
}

} // namespace engine
