#include "engine/Node.h"

#include "engine/Action.h"
#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <deque>
#include <numbers>

namespace engine {
namespace {
std::uint64_t nextOrder = 0;
std::vector<NodePtr>& graveyard() {
    static std::vector<NodePtr> g;
    return g;
}
constexpr float DEG = std::numbers::pi_v<float> / 180.f;

// A copy of a node's children to walk while the hooks it calls add or remove siblings. The lists are
// kept from one walk to the next, one per depth of nesting (a deque keeps them in place as it grows), so
// entering and leaving allocate nothing once warm: an enemy arriving or going walks its own children.
class ChildrenSnapshot {
  public:
    explicit ChildrenSnapshot(const std::vector<NodePtr>& children) {
        if (depth_ == lists().size()) lists().emplace_back();
        list_ = &lists()[depth_++];
        list_->assign(children.begin(), children.end());
    }
    ~ChildrenSnapshot() {
        list_->clear();
        --depth_;
    }
    ChildrenSnapshot(const ChildrenSnapshot&) = delete;
    ChildrenSnapshot& operator=(const ChildrenSnapshot&) = delete;
    const std::vector<NodePtr>& children() const { return *list_; }

  private:
    // Never destroyed: a node may still leave its scene while statics are destroyed at exit.
    static std::deque<std::vector<NodePtr>>& lists() {
        static auto* l = new std::deque<std::vector<NodePtr>>();
        return *l;
    }
    static inline std::size_t depth_ = 0;
    std::vector<NodePtr>* list_ = nullptr;
};

// Timers of nodes that were cleaned up, kept for the next schedule (an enemy's update, say).
constexpr std::size_t SPARE_TIMERS = 256;
// Never destroyed, like the snapshots' lists.
template <class Timer> std::vector<std::shared_ptr<Timer>>& spareTimers() {
    static auto* spares = new std::vector<std::shared_ptr<Timer>>();
    return *spares;
}
} // namespace

Node::Node() : order_(nextOrder++) {}

Node::~Node() {
    if (listenerCleanupHook) listenerCleanupHook(this);
    for (auto& c : children_)
        c->parent_ = nullptr;
}

void Node::keepAliveToFrameEnd(NodePtr node) {
    graveyard().push_back(std::move(node));
}

void Node::releaseRemovedNodes() {
    // Releasing may destroy nodes whose destructors release more; swap until it settles. Both lists keep
    // their room from frame to frame, so a frame that removes a node allocates nothing for it.
    static std::vector<NodePtr> dying;
    static bool releasing = false;
    if (releasing) return; // a destructor's removals wait in the graveyard for the loop below
    releasing = true;
    while (!graveyard().empty()) {
        dying.swap(graveyard());
        dying.clear();
    }
    releasing = false;
}

// --- hierarchy -------------------------------------------------------------------------------

void Node::addChild(const NodePtr& child) {
    addChild(child, child ? child->z_ : 0, child ? child->tag_ : -1);
}
void Node::addChild(const NodePtr& child, int z) {
    addChild(child, z, child ? child->tag_ : -1);
}

void Node::addChild(const NodePtr& child, int z, int tag) {
    assert(child && "addChild of nothing");
    assert(child->parent_ == nullptr && "a node has one parent");
    assert(child.get() != this);
    if (!child || child->parent_) return;
    child->parent_ = this;
    child->z_ = z;
    child->tag_ = tag;
    children_.push_back(child);
    childrenSorted_ = false;
    if (running_) child->onEnter();
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeChild(Node* child) {
    auto it =
        std::find_if(children_.begin(), children_.end(), [&](const NodePtr& c) { return c.get() == child; });
    if (it == children_.end()) return;
    NodePtr keep = *it;
    children_.erase(it);
    if (keep->running_) keep->onExit();
    keep->cleanup();
    keep->parent_ = nullptr;
    keepAliveToFrameEnd(std::move(keep));
}

void Node::removeChildByTag(int tag) {
    if (Node* c = getChildByTag(tag)) removeChild(c);
}

void Node::removeAllChildren() {
    std::vector<NodePtr> old;
    old.swap(children_);
    for (auto& c : old) {
        if (c->running_) c->onExit();
        c->cleanup();
        c->parent_ = nullptr;
        keepAliveToFrameEnd(c);
    }
}

Node* Node::getChildByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

NodePtr Node::childByTag(int tag) const {
    for (auto& c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

void Node::sortChildren() const {
    if (childrenSorted_) return;
    // Arrival order breaks ties, so a plain sort gives the stable order without the buffer a stable
    // sort takes from the heap on every frame that added a child.
    std::sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
        if (a->z_ != b->z_) return a->z_ < b->z_;
        return a->order_ < b->order_;
    });
    childrenSorted_ = true;
}

const std::vector<NodePtr>& Node::getChildren() const {
    sortChildren();
    return children_;
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_)
        n = n->parent_;
    return n;
}

void Node::setLocalZOrder(int z) {
    if (z_ == z) return;
    z_ = z;
    // A new z also counts as a new arrival among equals, like re-adding the child.
    order_ = nextOrder++;
    if (parent_) parent_->childrenSorted_ = false;
}

// --- geometry ---------------------------------------------------------------------------------

Affine Node::nodeToParentTransform() const {
    Vec2 ap{anchor_.x * size_.width, anchor_.y * size_.height};
    Vec2 p = pos_;
    if (ignoreAnchor_) p += ap;
    float r = rotation_ * DEG;
    float cr = std::cos(r), sr = std::sin(r);
    // Clockwise rotation in a y-up space, then scale.
    Affine rs{cr * scaleX_, -sr * scaleX_, sr * scaleY_, cr * scaleY_, 0, 0};
    Affine m = rs;
    if (skewX_ != 0 || skewY_ != 0) {
        Affine k{1, std::tan(skewY_ * DEG), std::tan(skewX_ * DEG), 1, 0, 0};
        m = rs * k;
    }
    Vec2 off = m.apply({-ap.x, -ap.y});
    m.tx = p.x + off.x;
    m.ty = p.y + off.y;
    return m;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (Node* p = parent_; p; p = p->parent_)
        t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return nodeToWorldTransform().apply(local);
}
Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return nodeToWorldTransform().inverse().apply(world);
}

Rect Node::getBoundingBox() const {
    Affine t = nodeToParentTransform();
    Vec2 c[4] = {t.apply({0, 0}), t.apply({size_.width, 0}), t.apply({size_.width, size_.height}),
                 t.apply({0, size_.height})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& v : c) {
        x0 = std::min(x0, v.x);
        x1 = std::max(x1, v.x);
        y0 = std::min(y0, v.y);
        y1 = std::max(y1, v.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// --- lifecycle --------------------------------------------------------------------------------

void Node::onEnter() {
    running_ = true;
    // A copy: a child's enter hook may add or remove siblings.
    const ChildrenSnapshot kids(getChildren());
    for (const NodePtr& c : kids.children())
        if (c->parent_ == this && !c->running_) c->onEnter();
    if (onEnterHook) onEnterHook();
}

void Node::onExit() {
    if (onExitHook) onExitHook();
    const ChildrenSnapshot kids(getChildren());
    for (const NodePtr& c : kids.children())
        if (c->running_) c->onExit();
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAll();
    if (listenerCleanupHook) listenerCleanupHook(this);
    for (auto& c : children_)
        c->cleanup();
}

// --- actions ----------------------------------------------------------------------------------

Action* Node::runAction(const std::shared_ptr<Action>& action) {
    assert(action);
    if (!action) return nullptr;
    // An action runs on one node at a time: one still bound elsewhere (or here) runs as a fresh copy, so
    // that no node steps an action whose target may already be gone.
    std::shared_ptr<Action> run = action->getTarget() && !action->isDone() ? action->clone() : action;
    run->start(this);
    actions_.push_back(run);
    return run.get();
}

void Node::stopAllActions() {
    for (auto& a : actions_) {
        if (!a) continue;
        auto keep = a;
        a = nullptr;
        if (!keep->isDone()) keep->stop();
    }
    if (!inStep_) actions_.clear();
}

void Node::stopAction(Action* action) {
    for (auto& a : actions_) {
        if (a.get() == action) {
            auto keep = a;
            a = nullptr;
            if (!keep->isDone()) keep->stop();
            break;
        }
    }
    if (!inStep_) std::erase(actions_, nullptr);
}

void Node::stopActionByTag(int tag) {
    for (auto& a : actions_)
        if (a && a->getTag() == tag) {
            stopAction(a.get());
            return;
        }
}

Action* Node::getActionByTag(int tag) const {
    for (auto& a : actions_)
        if (a && a->getTag() == tag) return a.get();
    return nullptr;
}

std::size_t Node::getNumberOfRunningActions() const {
    return static_cast<std::size_t>(
        std::count_if(actions_.begin(), actions_.end(), [](auto& a) { return a != nullptr; }));
}

// --- timers -----------------------------------------------------------------------------------

void Node::schedule(std::function<void(float)> fn, float interval, const std::string& key, int repeat,
                    float delay) {
    unschedule(key);
    auto& spares = spareTimers<Timer>();
    std::shared_ptr<Timer> t;
    if (spares.empty()) {
        t = std::make_shared<Timer>();
    } else {
        t = std::move(spares.back());
        spares.pop_back();
        t->dead = false;
    }
    t->key = key;
    t->fn = std::move(fn);
    t->intervalFrames = secondsToFrames(interval);
    t->framesLeft = std::max(1, delay < 0 ? t->intervalFrames : secondsToFrames(delay));
    t->repeatsLeft = repeat;
    timers_.push_back(std::move(t));
}

void Node::scheduleUpdate(std::function<void(float)> fn, const std::string& key) {
    schedule(std::move(fn), 0, key);
}

void Node::scheduleOnce(std::function<void(float)> fn, float delay, const std::string& key) {
    schedule(std::move(fn), 0, key, 0, delay);
}

void Node::unschedule(const std::string& key) {
    for (auto& t : timers_)
        if (t && t->key == key) t->dead = true;
    if (!inStep_) std::erase_if(timers_, [](auto& t) { return t->dead; });
}

void Node::unscheduleAll() {
    for (auto& t : timers_)
        t->dead = true;
    if (inStep_) return;
    auto& spares = spareTimers<Timer>();
    if (spares.capacity() < SPARE_TIMERS) spares.reserve(SPARE_TIMERS);
    for (auto& t : timers_) {
        if (t.use_count() != 1 || spares.size() >= SPARE_TIMERS) continue;
        t->fn = nullptr; // what it captured goes now, as it would with the timer
        spares.push_back(std::move(t));
    }
    timers_.clear();
}

bool Node::isScheduled(const std::string& key) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](auto& t) { return !t->dead && t->key == key; });
}

void Node::stepFrame(float dt) {
    inStep_ = true;
    // Timers first, then actions; work added during the step starts next frame.
    const std::size_t timerCount = timers_.size();
    for (std::size_t i = 0; i < timerCount && i < timers_.size(); ++i) {
        std::shared_ptr<Timer> t = timers_[i];
        if (t->dead) continue;
        if (--t->framesLeft > 0) continue;
        int interval = std::max(1, t->intervalFrames);
        if (t->repeatsLeft == 0) {
            t->dead = true;
        } else {
            if (t->repeatsLeft > 0) --t->repeatsLeft;
            t->framesLeft = interval;
        }
        t->fn(dt * float(interval));
    }
    const std::size_t actionCount = actions_.size();
    for (std::size_t i = 0; i < actionCount && i < actions_.size(); ++i) {
        std::shared_ptr<Action> a = actions_[i];
        if (!a) continue;
        a->step(1);
        if (a->isDone() && i < actions_.size() && actions_[i] == a) actions_[i] = nullptr;
    }
    inStep_ = false;
    std::erase(actions_, nullptr);
    std::erase_if(timers_, [](auto& t) { return t->dead; });
}

// --- drawing ----------------------------------------------------------------------------------

void Node::visit(Renderer& r, const VisitState& parent) {
    if (!visible_) return;
    VisitState self;
    self.world = parent.world * nodeToParentTransform();
    self.opacity = parent.opacity * (float(opacity_) / 255.f);
    self.color = {static_cast<std::uint8_t>(parent.color.r * color_.r / 255),
                  static_cast<std::uint8_t>(parent.color.g * color_.g / 255),
                  static_cast<std::uint8_t>(parent.color.b * color_.b / 255)};
    VisitState forKids = self;
    if (!cascadeOpacity_) forKids.opacity = parent.opacity;
    if (!cascadeColor_) forKids.color = parent.color;
    const auto& kids = getChildren();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->z_ < 0; ++i)
        kids[i]->visit(r, forKids);
    draw(r, self);
    for (; i < kids.size(); ++i)
        kids[i]->visit(r, forKids);
}

} // namespace engine
