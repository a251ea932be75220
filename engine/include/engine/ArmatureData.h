// The parsed form of a skeletal-animation file (docs/skeletal.md): bones with their setup pose and
// displays, and named movements of per-bone keyframes. Shared, read-only, by every armature built from it.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

// A bone's local transform in its parent bone's space (the armature's for a root bone). Angles in
// degrees, clockwise positive; skewX = −skewY turns the bone like a rotation (docs/skeletal.md).
struct BoneTransform {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, skewX = 0, skewY = 0;
};

struct BoneData {
    std::string name;
    int parent = -1; // index of an earlier bone, -1 for a root bone
    int z = 0;
    BoneTransform setup;
    std::vector<std::string> displays; // sprite-frame names or image paths
    int display = -1;                  // shown at creation; -1 shows nothing
};

struct BoneKeyframe {
    int frame = 0;
    BoneTransform transform; // omitted fields hold the bone's setup values
    float opacity = 255;
    std::optional<int> display; // nothing: this keyframe leaves the display alone
};

struct BoneTrack {
    int bone = 0;                     // index into ArmatureData::bones
    std::vector<BoneKeyframe> frames; // frame numbers strictly increasing
};

struct MovementData {
    std::string name;
    int duration = 1; // in frames, at least 1
    bool loop = false;
    float speed = 1; // movement frames per game frame
    std::vector<BoneTrack> tracks;
};

struct ArmatureData {
    std::string name;
    std::string atlas; // frame list beside the file, or empty
    std::vector<BoneData> bones;
    std::vector<MovementData> movements;

    int boneIndex(const std::string& name) const;
    int movementIndex(const std::string& name) const;
};

using ArmatureDataPtr = std::shared_ptr<const ArmatureData>;

// Parses and checks a whole file. On failure returns null and sets `error` to what is wrong and where
// ("bones[2].parent: ..."); the caller adds the file name.
ArmatureDataPtr parseArmatureData(const std::string& jsonText, std::string* error);

} // namespace engine
