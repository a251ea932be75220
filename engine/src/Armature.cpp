// Armature building and posing. Each bone has a node under the armature at the bone's z, so equal z
// keeps file order; the bone's transform, composed down its parent chain, is written into that node.
#include "engine/Armature.h"

#include "engine/ArmatureDataManager.h"
#include "engine/Log.h"
#include "engine/Services.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace engine {

namespace {

// Degree and radian factors: the transforms hold angles in degrees, while the standard
// trigonometry functions work in radians.
constexpr float DEG = std::numbers::pi_v<float> / 180.f;
constexpr float RAD = 180.f / std::numbers::pi_v<float>;

// The bone's own matrix: its x axis turned clockwise by rotation − skewY, its y axis by rotation + skewX.
Affine boneMatrix(const BoneTransform& t) {
    // With rotation 90, unit scales and no skew both angles are 90 degrees, so a = 0, b = -1, c =
    // 1, d = 0: the x axis ends up along negative y.
    float ax = (t.rotation - t.skewY) * DEG, ay = (t.rotation + t.skewX) * DEG;
    return {t.scaleX * std::cos(ax),
            -t.scaleX * std::sin(ax),
            t.scaleY * std::sin(ay),
            t.scaleY * std::cos(ay),
            t.x,
            t.y};
}

// Writes `m` into a node as position, rotation, scale and horizontal skew (Node's model), which can hold
// any 2D affine transform whose x axis is not collapsed.
void placeNode(Node& n, const Affine& m) {
    n.setPosition(m.tx, m.ty);
    float sx = std::hypot(m.a, m.b);
    // Without a usable x axis there is no direction to take a rotation from, and the divisions by
    // sx below would give infinities or NaN.
    if (sx < 1e-6f) {
        n.setRotation(0);
        n.setScale(0, m.d);
        n.setSkewX(0);
        n.setSkewY(0);
        return;
    }
    float cr = m.a / sx, sr = -m.b / sx;
    // Turns the y axis back by the rotation just found, leaving its lean in ux and its height in
    // uy. sx is never negative, so a mirrored matrix shows in uy: scaleX -1 with scaleY 1 becomes
    // a half turn with a vertical scale of -1.
    float ux = cr * m.c - sr * m.d, uy = sr * m.c + cr * m.d;
    n.setRotation(std::atan2(sr, cr) * RAD);
    n.setScale(sx, uy);
    n.setSkewX(std::atan(ux / sx) * RAD);
    n.setSkewY(0);
}

// A loaded sprite frame wins over an image file of the same name; null when neither can be had.
SpriteFramePtr findPicture(const std::string& name) {
    if (SpriteFramePtr f = SpriteFrameCache::instance().getSpriteFrameByName(name)) return f;
    if (!services().files.exists(name)) return nullptr;
    TexturePtr t = TextureCache::instance().addImage(name);
    return t ? SpriteFrame::createWithTexture(t) : nullptr;
}

} // namespace

std::shared_ptr<Armature> Armature::create(const std::string& name) {
    ArmatureDataPtr data = ArmatureDataManager::instance().getArmatureData(name);
    if (!data) {
        logWarning("Armature: no registered file holds an armature \"%s\"", name.c_str());
        return nullptr;
    }
    return std::make_shared<Armature>(std::move(data));
}

// Posing needs boneWorld_, which buildBones sizes. Doing it here shows the setup pose before any
// movement plays.
Armature::Armature(ArmatureDataPtr data) : data_(std::move(data)) {
    setName(data_->name);
    buildBones();
    updateBoneNodes();
}

void Armature::buildBones() {
    for (const BoneData& bd : data_->bones) {
        auto bone = std::unique_ptr<Bone>(new Bone());
        // Points into the shared data_, so the bone's data outlives its registration in the
        // manager.
        bone->data_ = &bd;
        bone->armature_ = this;
        bone->parentIndex_ = bd.parent;
        // The parser accepts only parents listed earlier, so the parent bone is already in bones_.
        bone->parent_ = bd.parent >= 0 ? bones_[static_cast<std::size_t>(bd.parent)].get() : nullptr;
        bone->node_ = Node::create();
        bone->node_->setName(bd.name);
        bone->sprite_ = Sprite::create();
        bone->node_->addChild(bone->sprite_);
        for (std::size_t i = 0; i < bd.displays.size(); ++i) {
            SpriteFramePtr picture = findPicture(bd.displays[i]);
            if (!picture)
                logWarning(
                    "Armature %s: bone \"%s\" display %zu \"%s\" is neither a loaded frame nor an image",
                    data_->name.c_str(), bd.name.c_str(), i, bd.displays[i].c_str());
            // A picture that was not found is stored as null, so the later ones keep the indices
            // the file uses.
            bone->pictures_.push_back(std::move(picture));
        }
        bone->pose_ = bd.setup;
        bone->showDisplay(bd.display);
        addChild(bone->node_, bd.z);
        bones_.push_back(std::move(bone));
    }
    boneWorld_.resize(bones_.size());
}

Bone* Armature::getBone(const std::string& name) const {
    int i = data_->boneIndex(name);
    if (i < 0) {
        logWarning("Armature %s: no bone \"%s\"", data_->name.c_str(), name.c_str());
        return nullptr;
    }
    return bones_[static_cast<std::size_t>(i)].get();
}

// One forward pass is enough because parents come before their children: boneWorld_ of the parent
// is already this pass's value.
void Armature::updateBoneNodes() {
    for (std::size_t i = 0; i < bones_.size(); ++i) {
        Bone& b = *bones_[i];
        BoneTransform t = b.pose_;
        // The user's skew is added to a copy; adding it to pose_ would pile it up on each call.
        t.skewX += b.userSkewX_;
        t.skewY += b.userSkewY_;
        Affine local = boneMatrix(t);
        boneWorld_[i] =
            b.parentIndex_ >= 0 ? boneWorld_[static_cast<std::size_t>(b.parentIndex_)] * local : local;
        placeNode(*b.node_, boneWorld_[i]);
        // Tweened opacity can be fractional, so it is rounded: 127.5 becomes 128. The clamp keeps
        // the narrowing cast from wrapping.
        b.node_->setOpacity(static_cast<std::uint8_t>(std::lround(std::clamp(b.opacity_, 0.f, 255.f))));
    }
}

Rect Armature::getBoundingBox() const {
    Affine toParent = nodeToParentTransform();
    bool any = false;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (const auto& b : bones_) {
        const Sprite& s = *b->sprite_;
        Size size = s.getContentSize();
        if (!b->node_->isVisible() || !s.isVisible() || size.width <= 0 || size.height <= 0) continue;
        // Applied right to left: from sprite to bone node, to armature, to the armature's parent.
        Affine m = toParent * b->node_->nodeToParentTransform() * s.nodeToParentTransform();
        for (Vec2 c :
             {Vec2{0, 0}, Vec2{size.width, 0}, Vec2{size.width, size.height}, Vec2{0, size.height}}) {
            Vec2 p = m.apply(c);
            // The first corner seeds the box; starting from the zeros would wrongly stretch it to
            // the origin.
            if (!any) {
                x0 = x1 = p.x;
                y0 = y1 = p.y;
                any = true;
            }
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
    }
    if (!any) return {getPositionX(), getPositionY(), 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

// The update ignores the elapsed time it is handed: each call is one step, so playback counts
// frames, not seconds.
void Armature::onEnter() {
    Node::onEnter();
    // Removal drops what a node scheduled, so (re)schedule on every entry.
    scheduleUpdate([this](float) { animation_.step(); }, "armature");
}

} // namespace engine
