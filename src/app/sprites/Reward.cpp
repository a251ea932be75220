#include "app/sprites/Reward.h"

#include "configofgame.h"
#include "engine/Services.h"
#include "engine/SpriteFrameCache.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

struct KindLook {
    const char* frames;
    int count;
    float scale;
};

// By kind 1..7: the frame series, its length and the picture's scale.
constexpr std::array<KindLook, 7> LOOKS{{
    {"green", 6, 0.8f},
    {"blue", 6, 1.3f},
    {"purple", 6, 2.0f},
    {"upgrade20", 4, 1},
    {"upgrade30", 4, 1},
    {"protect", 4, 1},
    {"hp", 4, 1},
}};

constexpr int RISE_FRAMES = 30;
constexpr float SEEK_DISTANCE = 150;
constexpr int ANIMATION_FRAMES = 6;  // 0.1 s per picture
constexpr int RING_TURN_FRAMES = 48; // a full turn every 0.8 s
constexpr int JUMP_FRAMES = 30;      // 0.5 s

// The frames of each kind, made once from the pickup atlas (loaded here if the screen has not yet).
const std::vector<engine::SpriteFramePtr>& framesOf(int kind) {
    static std::array<std::vector<engine::SpriteFramePtr>, 7> made;
    auto& frames = made[std::size_t(kind - 1)];
    if (!frames.empty() && frames.front()) return frames;
    auto& cache = engine::SpriteFrameCache::instance();
    const KindLook& look = LOOKS[std::size_t(kind - 1)];
    auto nameOf = [&](int i) { return std::string(look.frames) + std::to_string(i) + ".png"; };
    if (!cache.getSpriteFrameByName(nameOf(1))) cache.addSpriteFramesWithFile(GAME_IMAGE.REWARD_FILE);
    frames.clear();
    frames.reserve(std::size_t(look.count));
    for (int i = 1; i <= look.count; ++i)
        if (auto f = cache.getSpriteFrameByName(nameOf(i))) frames.push_back(f);
    return frames;
}

engine::Random& rng() {
    return engine::services().random;
}

} // namespace

void Reward::leaveRise(bool setFree) {
    state = R_STATE_FREE;
    if (isStar(type)) {
        velocity = {0, setFree ? -10.0f : -8.0f};
    } else {
        // Drawn from -1..1, and only 1 goes right: items drift left twice as often.
        velocity = {rng().range(-1, 1) == 1 ? 1.0f : -1.0f, -2.0f};
    }
}

void Reward::run(engine::Size visible) {
    switch (state) {
    case R_STATE_WAIT:
        if (riseCount == RISE_FRAMES) {
            leaveRise(false);
        } else {
            position.y += 1;
            ++riseCount;
        }
        break;
    case R_STATE_FREE:
        if (!isRun) break;
        if (isStar(type)) {
            if (position.x < 0 || position.x > visible.width || position.y < 0 ||
                position.y > visible.height) {
                state = R_STATE_INACTIVE;
                break;
            }
            velocity.y -= 0.15f;
            position.y += velocity.y;
        } else {
            // Each axis on its own: put on the edge it would pass, and turned back at the same speed.
            auto bounce = [](float& p, float& v, float limit) {
                p += v;
                if (p > limit) {
                    p = limit;
                    v = -v;
                } else if (p < 0) {
                    p = 0;
                    v = -v;
                }
            };
            bounce(position.x, velocity.x, visible.width);
            bounce(position.y, velocity.y, visible.height);
        }
        break;
    case R_STATE_SEEK:
        position = position + velocity;
        break;
    default:
        break;
    }
}

void Reward::setTarget(std::optional<engine::Vec2> target) {
    if (state == R_STATE_INACTIVE) return;
    if (!target) {
        leaveRise(true);
    } else if (state == R_STATE_SEEK) {
        // A tenth of the remaining gap each frame: it slows down as it arrives.
        velocity = {(target->x - position.x) / 10, (target->y - position.y) / 10};
    } else if (std::hypot(target->x - position.x, target->y - position.y) < SEEK_DISTANCE) {
        state = R_STATE_SEEK;
    }
}

void Reward::hit() {
    state = R_STATE_INACTIVE;
}

engine::Rect Reward::getBox() const {
    engine::Size s = frames && !frames->empty() ? frames->front()->getOriginalSize() : engine::Size{};
    const float rad = rotation * 3.14159265f / 180;
    const float c = std::abs(std::cos(rad)), sn = std::abs(std::sin(rad));
    const float w = (s.width * c + s.height * sn) * scale, h = (s.width * sn + s.height * c) * scale;
    return {position.x - w / 2, position.y - h / 2, w, h};
}

void Reward::burst(float delaySeconds, engine::Vec2 jumpBy, float height, float toScale) {
    isRun = false;
    tweenWait = std::max(0, int(std::lround(delaySeconds * 60)));
    tweenFrame = 0;
    tweenBy = jumpBy;
    tweenDone = {};
    tweenHeight = height;
    tweenScaleTo = toScale;
}

void Reward::stepLook() {
    ++animTick;
    if (tweenWait < 0) return;
    if (tweenWait > 0) {
        --tweenWait;
        return;
    }
    if (tweenFrame == 0) scale = 0.5f;
    ++tweenFrame;
    // One jump: the offset is added as a change, so the pickup's own rise adds to it.
    const float t = float(tweenFrame) / JUMP_FRAMES;
    const engine::Vec2 offset{tweenBy.x * t, tweenBy.y * t + tweenHeight * 4 * t * (1 - t)};
    position = position + engine::Vec2{offset.x - tweenDone.x, offset.y - tweenDone.y};
    tweenDone = offset;
    scale = 0.5f + (tweenScaleTo - 0.5f) * t;
    if (tweenFrame == JUMP_FRAMES) {
        tweenWait = -1;
        isRun = true;
    }
}

Reward& createReward(RewardLayer& layer, float x, float y, int kind) {
    kind = std::clamp(kind, int(R_STAR1), int(R_HP_UP));
    Reward& r = layer.rewards_.emplace_back();
    r.type = kind;
    r.position = {x, y};
    r.frames = &framesOf(kind);
    r.scale = LOOKS[std::size_t(kind - 1)].scale;
    if (isStar(kind)) r.rotation = float(rng().range(0, 360));
    return r;
}

std::shared_ptr<RewardLayer> RewardLayer::create() {
    auto layer = std::make_shared<RewardLayer>();
    RewardLayer* self = layer.get();
    layer->scheduleUpdate([self](float) { self->stepLooks(); });
    return layer;
}

RewardLayer::RewardLayer() {
    // Every kind's frames now, not at the first drop of each in the middle of a battle.
    for (int kind = R_STAR1; kind <= R_HP_UP; ++kind)
        framesOf(kind);
    rewards_.reserve(256);
    drawOrder_.reserve(256);
    stamp_ = engine::Sprite::create();
    ring_ = engine::Sprite::create();
    ring_->setSpriteFrame(engine::SpriteFrameCache::instance().getSpriteFrameByName("circle.png"));
}

void RewardLayer::sweep() {
    rewards_.erase(std::remove_if(rewards_.begin(), rewards_.end(),
                                  [](const Reward& r) { return r.state == R_STATE_INACTIVE; }),
                   rewards_.end());
}

void RewardLayer::stepLooks() {
    ++ringTick_;
    for (Reward& r : rewards_)
        r.stepLook();
}

void RewardLayer::draw(engine::Renderer& renderer, const engine::VisitState& self) {
    if (!ring_->getSpriteFrame())
        ring_->setSpriteFrame(engine::SpriteFrameCache::instance().getSpriteFrameByName("circle.png"));
    // Back to front by z, stable; an insertion sort, since the order barely changes between frames and
    // the list is short.
    drawOrder_.clear();
    for (std::uint32_t i = 0; i < rewards_.size(); ++i) {
        std::size_t j = drawOrder_.size();
        drawOrder_.push_back(i);
        while (j > 0 && rewards_[drawOrder_[j - 1]].z > rewards_[i].z) {
            drawOrder_[j] = drawOrder_[j - 1];
            --j;
        }
        drawOrder_[j] = i;
    }
    for (std::uint32_t index : drawOrder_) {
        const Reward& r = rewards_[index];
        if (r.state == R_STATE_INACTIVE || !r.frames || r.frames->empty()) continue;
        const auto& frames = *r.frames;
        stamp_->setSpriteFrame(frames[std::size_t(r.animTick / ANIMATION_FRAMES) % frames.size()]);
        stamp_->setAnchorPoint({0.5f, 0.5f});
        stamp_->setPosition(r.position);
        stamp_->setRotation(r.rotation);
        stamp_->setScale(r.scale);
        engine::VisitState at = self;
        at.world = self.world * stamp_->nodeToParentTransform();
        stamp_->draw(renderer, at);
        if (isStar(r.type) || !ring_->getSpriteFrame()) continue;
        // The ring in front of an item, turning counter-clockwise.
        ring_->setAnchorPoint({0.5f, 0.5f});
        ring_->setPosition(r.position);
        ring_->setScale(r.scale);
        ring_->setRotation(-360.0f * float(ringTick_ % RING_TURN_FRAMES) / RING_TURN_FRAMES);
        at.world = self.world * ring_->nodeToParentTransform();
        ring_->draw(renderer, at);
    }
}
