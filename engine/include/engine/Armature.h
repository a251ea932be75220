// A node that shows a registered skeletal animation: its bones' displays drawn in bone z order, posed by
// the movement its animation plays. It steps through its own scheduled update, so it pauses with the node.
#pragma once
#include "engine/ArmatureAnimation.h"
#include "engine/ArmatureData.h"
#include "engine/Bone.h"
#include "engine/Node.h"
#include <memory>
#include <vector>

namespace engine {

class Armature : public Node {
  public:
    // Null, with a console line, when no registered file holds an armature of that name.
    static std::shared_ptr<Armature> create(const std::string& name);
    explicit Armature(ArmatureDataPtr data);

    ArmatureAnimation* getAnimation() { return &animation_; }
    const ArmatureData& getArmatureData() const { return *data_; }
    // Null, with a console line naming the armature, when it has no bone of that name.
    Bone* getBone(const std::string& name) const;
    const std::vector<std::unique_ptr<Bone>>& getBones() const { return bones_; }

    // The displays' pictures, in the armature's parent space (like Node::getBoundingBox); a zero-size
    // rectangle at the armature's position when nothing shows.
    Rect getBoundingBox() const;

    // Places every bone node from the bones' current poses and the game's skews (stepping, playing and a
    // bone's setSkewX/Y call it).
    void updateBoneNodes();

    void onEnter() override;

  private:
    void buildBones();

    ArmatureDataPtr data_;
    std::vector<std::unique_ptr<Bone>> bones_;
    std::vector<Affine> boneWorld_; // armature space
    ArmatureAnimation animation_{this};
};

using ArmaturePtr = std::shared_ptr<Armature>;

} // namespace engine
