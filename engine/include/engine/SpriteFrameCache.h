// Named sprite frames loaded from frame lists (XML property lists, formats 0 to 3).
#pragma once
#include "engine/SpriteFrame.h"
#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

class SpriteFrameCache {
  public:
    static SpriteFrameCache& instance();

    // Adds every frame of the list, cut from `texturePath` (default: the list's textureFileName beside the
    // list). A missing or malformed list, or an unloadable texture, prints a line naming the file and the
    // fault and adds nothing. A name already present is replaced.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& texturePath = {});
    // Whether every frame the list added when it was last loaded is still here as it added it, cut from
    // `texturePath` (default: the texture the list names): loading it again would change nothing.
    bool holdsFramesOf(const std::string& plist, const std::string& texturePath = {}) const;
    // Removes the frames that list added (names since replaced by another list stay).
    void removeSpriteFramesFromFile(const std::string& plist);
    // Null when there is no such frame; prints nothing.
    SpriteFramePtr getSpriteFrameByName(const std::string& name) const;
    void addSpriteFrame(SpriteFramePtr frame, const std::string& name);
    // Drops the frames nothing else holds.
    void removeUnusedSpriteFrames();
    void removeAllSpriteFrames() {
        frames_.clear();
        lists_.clear();
    }
    std::size_t size() const { return frames_.size(); }

  private:
    struct Entry {
        SpriteFramePtr frame;
        std::string source; // resolved path of the list that added it
    };
    std::unordered_map<std::string, Entry> frames_;
    // By the list's resolved path: the frames it added when last loaded, their texture (not held) and the
    // resolved path of the texture the list names.
    struct List {
        std::size_t frames = 0;
        std::weak_ptr<Texture> texture;
        std::string namedTexture;
    };
    std::unordered_map<std::string, List> lists_;
};

} // namespace engine
