// One bone of an armature: its pose from the playing movement, the display it shows, and a skew the
// game adds on top of the animation (boss turrets turn this way).
#pragma once
#include "engine/ArmatureData.h"
#include "engine/Node.h"
#include "engine/Sprite.h"
#include <memory>
#include <vector>

namespace engine {

class Armature;

class Bone {
  public:
    const std::string& getName() const { return data_->name; }
    // Null for a root bone.
    Bone* getParentBone() const { return parent_; }

    // Shows display `index` of the bone's list; -1 shows nothing, and an index outside -1..count-1
    // prints a line and changes nothing. With `force` the bone keeps this display whatever the movements'
    // keyframes say, until the next call; without it the next keyframe of this bone that names a display
    // replaces it.
    void changeDisplayWithIndex(int index, bool force);
    int getDisplayIndex() const { return displayIndex_; }
    int getDisplayCount() const { return static_cast<int>(pictures_.size()); }

    // The sprite that shows the current display: the same node for the bone's whole life (empty while the
    // display is -1), centred on the bone's origin. Its parent is the bone's node, whose origin is the
    // bone's origin, so `getDisplayRenderNode()->getParent()->convertToWorldSpace({0, 0})` is where the
    // bone is in the world.
    Sprite* getDisplayRenderNode() const { return sprite_.get(); }
    // The node placed at the bone; a child of the armature at the bone's z.
    Node* getBoneNode() const { return node_.get(); }

    // A skew in degrees added to whatever the movements give the bone (see BoneTransform), kept until set
    // again and shown at once; reading it back gives the value set, not the animated sum.
    void setSkewX(float degrees);
    void setSkewY(float degrees);
    float getSkewX() const { return userSkewX_; }
    float getSkewY() const { return userSkewY_; }

    // The pose the movement gives the bone now (without the game's skew) and its opacity 0..255.
    const BoneTransform& getAnimatedTransform() const { return pose_; }
    float getAnimatedOpacity() const { return opacity_; }

  private:
    friend class Armature;
    friend class ArmatureAnimation;
    Bone() = default;
    // Sets the display from a keyframe unless the game forced one.
    void keyframeDisplay(int index);
    void showDisplay(int index);

    const BoneData* data_ = nullptr;
    Armature* armature_ = nullptr;
    Bone* parent_ = nullptr;
    int parentIndex_ = -1;
    NodePtr node_;
    SpritePtr sprite_;
    std::vector<SpriteFramePtr> pictures_; // null where a display could not be found
    int displayIndex_ = -1;
    bool forced_ = false;
    BoneTransform pose_;
    float opacity_ = 255;
    float userSkewX_ = 0, userSkewY_ = 0;
};

} // namespace engine
