/*
 * Keeps parsed armature files under the path they were registered with, along with the atlas each
 * brought into the sprite frame cache. A file is read and checked in full before the registry
 * changes, so a refused one leaves an earlier registration intact. Armatures look their data up by
 * the name inside the file and share it, so those already made survive its removal.
 */
#include "engine/ArmatureDataManager.h"

#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SpriteFrameCache.h"
#include <cstdio>

namespace engine {

ArmatureDataManager& ArmatureDataManager::instance() {
    static ArmatureDataManager manager;
    return manager;
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& path) {
    const std::string file = path + ".json";
    auto reject = [&](const std::string& why) {
        logWarning("ArmatureDataManager: %s: %s; nothing registered", file.c_str(), why.c_str());
        return false;
    };
    std::string resolved = services().files.fullPath(file);
    if (resolved.empty()) return reject("file not found");
    auto content = FileUtils::readFile(resolved);
    if (!content) return reject("cannot read the file");
    std::string error;
    ArmatureDataPtr data = parseArmatureData(*content, &error);
    if (!data) return reject(error);

    // Another file may already hold an armature of this name; the newer registration wins.
    for (auto it = files_.begin(); it != files_.end();) {
        if (it->first != path && it->second.data->name == data->name) {
            logWarning("ArmatureDataManager: %s replaces armature \"%s\" of %s.json", file.c_str(),
                       data->name.c_str(), it->first.c_str());
            it = files_.erase(it);
        } else {
            ++it;
        }
    }
    File entry{data, {}};
    if (!data->atlas.empty()) {
        // The atlas is named relative to the armature file: path "art/hero" with atlas
        // "hero.plist" gives "art/hero.plist".
        auto slash = path.rfind('/');
        entry.atlasPath =
            (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + data->atlas;
        SpriteFrameCache::instance().addSpriteFramesWithFile(entry.atlasPath);
    }
    // When a path is registered again with a different atlas, the old atlas's frames go; the same
    // atlas stays loaded.
    if (auto old = files_.find(path);
        old != files_.end() && !old->second.atlasPath.empty() && old->second.atlasPath != entry.atlasPath)
        SpriteFrameCache::instance().removeSpriteFramesFromFile(old->second.atlasPath);
    files_[path] = std::move(entry);
    return true;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& path) {
    auto it = files_.find(path);
    if (it == files_.end()) return;
    if (!it->second.atlasPath.empty())
        SpriteFrameCache::instance().removeSpriteFramesFromFile(it->second.atlasPath);
    files_.erase(it);
}

ArmatureDataPtr ArmatureDataManager::getArmatureData(const std::string& name) const {
    // Registration drops other entries with the same name, so at most one can match.
    for (const auto& [path, file] : files_)
        if (file.data->name == name) return file.data;
    return nullptr;
}

} // namespace engine
