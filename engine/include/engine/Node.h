// The scene-graph node: hierarchy, transform, colour and opacity, and what it schedules (actions,
// per-frame updates, timers). Origin bottom left, y up, design pixels; rotation in degrees clockwise.
#pragma once
#include "engine/Types.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Action;
class Renderer;
class Node;
using NodePtr = std::shared_ptr<Node>;

// Draw state handed down the tree while visiting.
struct VisitState {
    Affine world;
    float opacity = 1; // 0..1, cascaded
    Color3B color;     // cascaded tint
};

class Node : public std::enable_shared_from_this<Node> {
  public:
    static std::shared_ptr<Node> create() { return std::make_shared<Node>(); }
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- hierarchy -------------------------------------------------------------------------
    // Children draw in z order; equal z keeps the order of adding.
    void addChild(const NodePtr& child);
    void addChild(const NodePtr& child, int z);
    void addChild(const NodePtr& child, int z, int tag);
    // Detaches the node; it stays alive to the end of the frame, and what it scheduled dies with it.
    void removeFromParent();
    void removeChild(Node* child);
    void removeChildByTag(int tag);
    void removeAllChildren();
    Node* getChildByTag(int tag) const;
    NodePtr childByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    Node* getParent() const { return parent_; }
    const std::vector<NodePtr>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    // The ancestor without a parent (the scene when attached).
    Node* root();

    int getTag() const { return tag_; }
    void setTag(int t) { tag_ = t; }
    const std::string& getName() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    int getLocalZOrder() const { return z_; }
    void setLocalZOrder(int z);

    // --- geometry --------------------------------------------------------------------------
    Vec2 getPosition() const { return pos_; }
    float getPositionX() const { return pos_.x; }
    float getPositionY() const { return pos_.y; }
    void setPosition(Vec2 p) {
        pos_ = p;
        dirty_ = true;
    }
    void setPosition(float x, float y) { setPosition({x, y}); }
    void setPositionX(float x) { setPosition({x, pos_.y}); }
    void setPositionY(float y) { setPosition({pos_.x, y}); }
    Vec2 getAnchorPoint() const { return anchor_; }
    void setAnchorPoint(Vec2 a) {
        anchor_ = a;
        dirty_ = true;
    }
    // Layers and scenes place their origin at their position whatever their anchor.
    void setIgnoreAnchorPointForPosition(bool v) {
        ignoreAnchor_ = v;
        dirty_ = true;
    }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    Size getContentSize() const { return size_; }
    virtual void setContentSize(Size s) {
        size_ = s;
        dirty_ = true;
    }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getScale() const { return scaleX_; }
    void setScale(float s) {
        scaleX_ = scaleY_ = s;
        dirty_ = true;
    }
    void setScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
        dirty_ = true;
    }
    void setScaleX(float s) {
        scaleX_ = s;
        dirty_ = true;
    }
    void setScaleY(float s) {
        scaleY_ = s;
        dirty_ = true;
    }
    float getRotation() const { return rotation_; }
    void setRotation(float deg) {
        rotation_ = deg;
        dirty_ = true;
    }
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }
    void setSkewX(float deg) {
        skewX_ = deg;
        dirty_ = true;
    }
    void setSkewY(float deg) {
        skewY_ = deg;
        dirty_ = true;
    }

    // Transform from this node's space to its parent's.
    Affine nodeToParentTransform() const;
    Affine nodeToWorldTransform() const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    // The content rectangle in the parent's space (axis-aligned around the transformed corners).
    Rect getBoundingBox() const;

    // --- look ------------------------------------------------------------------------------
    bool isVisible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }
    // True when this node and all its ancestors are visible.
    bool isVisibleInTree() const;
    std::uint8_t getOpacity() const { return opacity_; }
    void setOpacity(std::uint8_t o) { opacity_ = o; }
    Color3B getColor() const { return color_; }
    void setColor(Color3B c) { color_ = c; }
    // Whether this node's opacity and colour pass on to its children (on by default; a colour layer
    // keeps its fill to itself).
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }

    // --- lifecycle -------------------------------------------------------------------------
    bool isRunning() const { return running_; }
    // Hooks for screens built from closures; called after the node's own enter / before its exit work.
    std::function<void()> onEnterHook, onExitHook;
    virtual void onEnter();
    virtual void onExit();

    // --- scheduling --------------------------------------------------------------------------
    // Actions and updates step only while the node is running and not paused.
    Action* runAction(const std::shared_ptr<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // A per-frame update under `key`; scheduling the same key again replaces it.
    void scheduleUpdate(std::function<void(float)> fn, const std::string& key = "update");
    // A timer every `interval` seconds (0 = every frame), `repeat` extra times (-1 = for ever), first after
    // `delay`.
    void schedule(std::function<void(float)> fn, float interval, const std::string& key, int repeat = -1,
                  float delay = -1);
    void scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleUpdate() { unschedule("update"); }
    void unscheduleAll();
    bool isScheduled(const std::string& key) const;

    // Pauses and resumes this node's actions and updates (not its children's).
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // Drops everything the node and its subtree scheduled (breaks closures that capture the node).
    void cleanup();
    // Set by the event dispatcher so that listeners bound to a node die with it.
    static inline void (*listenerCleanupHook)(Node*) = nullptr;
    // Removed nodes are kept here until the frame ends, so a node may remove itself from its own callback.
    static void keepAliveToFrameEnd(NodePtr node);
    static void releaseRemovedNodes();

    // --- drawing ---------------------------------------------------------------------------
    virtual void visit(Renderer& r, const VisitState& parent);
    virtual void draw(Renderer& r, const VisitState& self) {}

    // Called by the scheduler once per frame; public for the scheduler only.
    void stepFrame(float dt);
    bool hasScheduledWork() const { return !actions_.empty() || !timers_.empty(); }
    // Order of creation, used to keep equal-z children stable.
    std::uint64_t creationOrder() const { return order_; }

  protected:
    void sortChildren() const;
    struct Timer {
        std::string key;
        std::function<void(float)> fn;
        int intervalFrames = 0; // 0 = every frame
        int framesLeft = 0;     // until the next call
        int repeatsLeft = -1;   // -1 = for ever
        bool dead = false;
    };

    Node* parent_ = nullptr;
    mutable std::vector<NodePtr> children_;
    mutable bool childrenSorted_ = true;
    int tag_ = -1;
    int z_ = 0;
    std::string name_;
    Vec2 pos_, anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0, skewX_ = 0, skewY_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_;
    bool cascadeOpacity_ = true, cascadeColor_ = true;
    bool running_ = false;
    bool paused_ = false;
    mutable bool dirty_ = true;
    std::uint64_t order_;

    std::vector<std::shared_ptr<Action>> actions_;
    std::vector<std::shared_ptr<Timer>> timers_;
    bool inStep_ = false;
};

} // namespace engine
