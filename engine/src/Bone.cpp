/*
 * Switches the picture a bone shows, on request or from an animation keyframe, and has the
 * armature update its bone nodes when a skew changes.
 */
#include "engine/Bone.h"

#include "engine/Armature.h"
#include "engine/Log.h"
#include <cstdio>

namespace engine {

void Bone::changeDisplayWithIndex(int index, bool force) {
    if (index < -1 || index >= getDisplayCount()) {
        logWarning("Armature %s: bone \"%s\" has no display %d (it has %d)",
                   armature_->getArmatureData().name.c_str(), getName().c_str(), index, getDisplayCount());
        return;
    }
    // While set, keyframeDisplay() changes nothing; a later valid call with force false lets
    // keyframes switch the picture again.
    forced_ = force;
    showDisplay(index);
}

void Bone::keyframeDisplay(int index) {
    if (!forced_) showDisplay(index);
}

void Bone::showDisplay(int index) {
    displayIndex_ = index;
    // Index -1 clears the sprite's frame.
    sprite_->setSpriteFrame(index >= 0 ? pictures_[static_cast<std::size_t>(index)] : nullptr);
}

void Bone::setSkewX(float degrees) {
    userSkewX_ = degrees;
    armature_->updateBoneNodes();
}

void Bone::setSkewY(float degrees) {
    userSkewY_ = degrees;
    armature_->updateBoneNodes();
}

} // namespace engine
