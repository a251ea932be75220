// The registry of loaded skeletal animations: a file is registered by its path without extension
// ("res/animation/loading" reads "res/animation/loading.json" and the atlas it names).
#pragma once
#include "engine/ArmatureData.h"
#include <string>
#include <unordered_map>

namespace engine {

class ArmatureDataManager {
  public:
    static ArmatureDataManager& instance();

    // Reads PATH.json and loads its atlas into the sprite-frame cache. A missing or malformed file prints a
    // line naming it and the fault and registers nothing (an earlier registration of the path stays).
    // An atlas that fails to load is reported by the frame cache; the armature is registered all the same
    // and its missing pictures are reported when an armature is built. Registering a path again re-reads it.
    bool addArmatureFileInfo(const std::string& path);
    // Forgets the armature of that file and the atlas frames it loaded; armatures already built keep
    // their data and pictures.
    void removeArmatureFileInfo(const std::string& path);

    // Null when no registered file holds an armature of that name.
    ArmatureDataPtr getArmatureData(const std::string& name) const;
    // Forgets every registration (their atlas frames stay in the frame cache).
    void removeAll() { files_.clear(); }

  private:
    struct File {
        ArmatureDataPtr data;
        std::string atlasPath; // as handed to the frame cache, empty when none
    };
    std::unordered_map<std::string, File> files_; // by registered path
};

} // namespace engine
