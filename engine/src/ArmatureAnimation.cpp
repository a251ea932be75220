// Movement playback: the playhead advances by the movement's speed each game frame; bone values tween
// linearly between keyframes, displays switch when the playhead enters a keyframe that names one.
#include "engine/ArmatureAnimation.h"

#include "engine/Armature.h"
#include "engine/Log.h"
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

float lerp(float a, float b, float p) {
    return a + (b - a) * p;
}

// Angles are mixed as plain numbers, not along the shorter way round: halfway from 350 to 10 is
// 180, not 0.
BoneTransform lerp(const BoneTransform& a, const BoneTransform& b, float p) {
    return {lerp(a.x, b.x, p),           lerp(a.y, b.y, p),           lerp(a.rotation, b.rotation, p),
            lerp(a.scaleX, b.scaleX, p), lerp(a.scaleY, b.scaleY, p), lerp(a.skewX, b.skewX, p),
            lerp(a.skewY, b.skewY, p)};
}

} // namespace

// An unknown name only logs a warning; a movement already running goes on undisturbed.
void ArmatureAnimation::play(const std::string& name) {
    int index = armature_->getArmatureData().movementIndex(name);
    if (index < 0) {
        logWarning("Armature %s: no movement \"%s\"", armature_->getArmatureData().name.c_str(),
                   name.c_str());
        return;
    }
    start(index);
}

void ArmatureAnimation::playWithIndex(int index) {
    if (index < 0 || index >= getMovementCount()) {
        logWarning("Armature %s: no movement %d (it has %d)", armature_->getArmatureData().name.c_str(),
                   index, getMovementCount());
        return;
    }
    start(index);
}

// Shows the movement's first pose at once, but leaves the Start event to the first step. The new
// generation tells a step still in progress that its movement has been replaced.
void ArmatureAnimation::start(int index) {
    movement_ = index;
    time_ = 0;
    playing_ = true;
    paused_ = false;
    started_ = false;
    ++generation_;
    const MovementData& m = armature_->getArmatureData().movements[static_cast<std::size_t>(index)];
    // -1 means no keyframe entered yet, so applyPose treats the first one it meets as new and
    // applies its display.
    enteredKey_.assign(m.tracks.size(), -1);
    applyPose();
}

// Leaves the bones in their last pose, as nothing is posed again here. The new generation also
// keeps a step whose Start callback stopped the movement from reporting its end.
void ArmatureAnimation::stop() {
    playing_ = false;
    movement_ = -1;
    ++generation_;
}

std::string ArmatureAnimation::getCurrentMovementID() const {
    if (movement_ < 0) return {};
    return armature_->getArmatureData().movements[static_cast<std::size_t>(movement_)].name;
}

int ArmatureAnimation::getMovementCount() const {
    return static_cast<int>(armature_->getArmatureData().movements.size());
}

void ArmatureAnimation::step() {
    if (!playing_ || paused_) return;
    const MovementData& m = armature_->getArmatureData().movements[static_cast<std::size_t>(movement_)];
    const bool firstStep = !started_;
    started_ = true;
    bool ended = false;
    time_ += m.speed;
    const double duration = m.duration;
    // The margin absorbs rounding: ten steps at speed 0.7 add up to about 6.9999999, which must
    // count as reaching a duration of 7.
    if (time_ + 1e-6 >= duration) {
        ended = true;
        if (m.loop) {
            // Carries the overshoot into the next lap: with duration 10 and speed 4 the playhead
            // goes 4, 8, then 12 becomes 2. An end reached only through the margin comes out
            // slightly negative, hence the clamp to 0.
            time_ = std::fmod(time_ + 1e-6, duration) - 1e-6;
            if (time_ < 0) time_ = 0;
            // Every keyframe is entered afresh on the next lap.
            enteredKey_.assign(enteredKey_.size(), -1);
        } else {
            // The playhead rests on the end and movement_ is kept, so the final pose holds and the
            // movement can still be named.
            time_ = duration;
            playing_ = false;
        }
    }
    applyPose();

    // Callbacks may play another movement or remove the armature: copy what they could change, and stop
    // reporting this movement once a callback has started another.
    const std::uint64_t generation = generation_;
    const std::string id = m.name;
    const bool loop = m.loop;
    Armature* armature = armature_;
    if (firstStep && callback_) {
        auto cb = callback_;
        cb(armature, MovementEventType::Start, id);
        if (generation != generation_) return;
    }
    // A movement that lasts a single step reports both events in that step, Start first.
    if (ended && callback_) {
        auto cb = callback_;
        cb(armature, loop ? MovementEventType::LoopComplete : MovementEventType::Complete, id);
    }
}

// Bones return to their setup values first, so one without a track does not keep a pose from the
// previous movement. Displays are not reset here.
void ArmatureAnimation::applyPose() {
    const ArmatureData& data = armature_->getArmatureData();
    const auto& bones = armature_->getBones();
    for (std::size_t i = 0; i < bones.size(); ++i) {
        bones[i]->pose_ = data.bones[i].setup;
        bones[i]->opacity_ = 255;
    }
    if (movement_ >= 0) {
        const MovementData& m = data.movements[static_cast<std::size_t>(movement_)];
        for (std::size_t t = 0; t < m.tracks.size(); ++t) {
            const BoneTrack& track = m.tracks[t];
            Bone& bone = *bones[static_cast<std::size_t>(track.bone)];
            const auto& keys = track.frames;
            // The last keyframe at or before the playhead; before the first, its values hold.
            int entered = -1;
            // Relies on keyframes being in rising order. With keys at 0, 10 and 20 and the
            // playhead at 12, the loop ends with index 1.
            for (std::size_t k = 0; k < keys.size() && keys[k].frame <= time_ + 1e-6; ++k)
                entered = static_cast<int>(k);
            // Acts only on a change of keyframe, so a display set by other means in between is not
            // overwritten every frame.
            if (entered != enteredKey_[t]) {
                enteredKey_[t] = entered;
                if (entered >= 0 && keys[static_cast<std::size_t>(entered)].display)
                    bone.keyframeDisplay(*keys[static_cast<std::size_t>(entered)].display);
            }
            if (entered < 0 || entered + 1 == static_cast<int>(keys.size())) {
                const BoneKeyframe& k = keys[entered < 0 ? 0 : static_cast<std::size_t>(entered)];
                bone.pose_ = k.transform;
                bone.opacity_ = k.opacity;
            } else {
                const BoneKeyframe& a = keys[static_cast<std::size_t>(entered)];
                const BoneKeyframe& b = keys[static_cast<std::size_t>(entered) + 1];
                // The parser makes frames rise strictly, so the divisor is never zero. Between
                // keys 10 and 20 a playhead at 12.5 gives 0.25.
                float p = static_cast<float>((time_ - a.frame) / (b.frame - a.frame));
                // The margin can enter a keyframe a hair early, which would make p slightly
                // negative.
                p = std::clamp(p, 0.f, 1.f);
                bone.pose_ = lerp(a.transform, b.transform, p);
                bone.opacity_ = lerp(a.opacity, b.opacity, p);
            }
        }
    }
    armature_->updateBoneNodes();
}

} // namespace engine
