// Particle emission and motion in whole frames: a particle's life is rounded to frames, its colour, size
// and rotation move by a fixed step per frame, and emission counts are exact multiples of the rate.
#include "engine/ParticleSystem.h"

#include "engine/Action.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Services.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace engine {

namespace {

constexpr float DEG = std::numbers::pi_v<float> / 180.f;
// Seconds per step, used for velocities and accelerations; the per-frame deltas don't need it.
constexpr float DT = 1.0f / FRAMES_PER_SECOND;

// The same path gives the same seed, so a system made from it starts with the same random sequence
// each time.
std::uint64_t seedFromPath(const std::string& path) {
    std::uint64_t h = 0xcbf29ce484222325ULL; // FNV-1a
    // Unsigned, so bytes above 127 are not sign-extended into the hash.
    for (unsigned char c : path) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    return h;
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// How many particles are due after `frames` frames at `rate` per second.
long long dueAfter(int frames, float rate) {
    // The 1e-9 keeps a product that lands a hair under a whole number from losing a particle. At
    // 60 frames a second and a rate of 90, frames 1, 2 and 3 give totals of 1, 3 and 4.
    return static_cast<long long>(std::floor(double(frames) * double(rate) / FRAMES_PER_SECOND + 1e-9));
}

// A loaded frame wins over files. For "fx/fire.plist" and "spark.png" the files tried are
// "fx/spark.png", then "spark.png".
SpriteFramePtr findTexture(const std::string& path, const std::string& name) {
    if (SpriteFramePtr f = SpriteFrameCache::instance().getSpriteFrameByName(name)) return f;
    // An image is looked for beside the particle file first, then as a path of its own.
    auto slash = path.rfind('/');
    std::string beside = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + name;
    for (const std::string& candidate : {beside, name}) {
        if (!services().files.exists(candidate)) continue;
        // A file that exists but gives no texture does not end the search; the next candidate is
        // tried.
        if (TexturePtr t = TextureCache::instance().addImage(candidate))
            return SpriteFrame::createWithTexture(t);
    }
    return nullptr;
}

} // namespace

// Loads, validates and finds the texture in that order; the first failure is logged and gives
// null.
std::shared_ptr<ParticleSystem> ParticleSystem::create(const std::string& path) {
    auto reject = [&](const std::string& why) -> std::shared_ptr<ParticleSystem> {
        logWarning("ParticleSystem: %s: %s; no particle system made", path.c_str(), why.c_str());
        return nullptr;
    };
    std::string error;
    auto doc = plist::loadDictFile(path, nullptr, &error);
    if (!doc) return reject(error);
    const plist::Dict* root = doc->asDict();
    auto config = readParticleConfig(*root, &error);
    if (!config) return reject(error);
    SpriteFramePtr picture = findTexture(path, config->textureFileName);
    if (!picture)
        return reject("texture \"" + config->textureFileName + "\" is neither a loaded frame nor an image");
    return std::make_shared<ParticleSystem>(std::move(*config), std::move(picture), seedFromPath(path));
}

ParticleSystem::ParticleSystem(ParticleConfig config, SpriteFramePtr picture, std::uint64_t seed)
    : config_(std::move(config)), picture_(std::move(picture)), random_(seed) {
    // Every negative duration becomes -1, the mark stepParticles tests for endless emission.
    durationFrames_ = config_.duration < 0 ? -1 : secondsToFrames(config_.duration);
    particles_.reserve(static_cast<std::size_t>(config_.maxParticles));
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Removal drops what a node scheduled, so (re)schedule on every entry.
    scheduleUpdate([this](float) { stepParticles(); }, "particles");
}

// Live particles vanish at once and the emission clock restarts. random_ is not reseeded, so a
// restarted run does not repeat the first one's numbers.
void ParticleSystem::resetSystem() {
    particles_.clear();
    active_ = true;
    elapsedFrames_ = 0;
}

// Ends emission only; live particles play out their remaining frames in stepParticles.
void ParticleSystem::stopSystem() {
    active_ = false;
}

// The space of the result depends on the position type: world for Free, the parent's for Relative,
// zero for Grouped. draw() undoes it with the matching inverse, so the two must change together.
Vec2 ParticleSystem::emissionOrigin() const {
    switch (positionType_) {
    case PositionType::Free:
        return convertToWorldSpace({0, 0});
    case PositionType::Relative:
        return getPosition();
    case PositionType::Grouped:
        break;
    }
    return {};
}

// Picks a particle's start and end values and stores the step per frame between them. The order of
// the rand11() calls decides which number each property gets, so adding or moving one changes what
// a given seed produces.
void ParticleSystem::emit() {
    const ParticleConfig& c = config_;
    Particle p;
    float life = c.particleLifespan + c.particleLifespanVariance * rand11();
    // At least one frame, since the variance can make the life negative and the deltas below
    // divide by this count.
    p.framesLeft = std::max(1, static_cast<int>(std::lround(life * FRAMES_PER_SECOND)));
    const float frames = static_cast<float>(p.framesLeft);
    p.pos = {c.sourcePositionVariance.x * rand11(), c.sourcePositionVariance.y * rand11()};
    p.origin = emissionOrigin();

    auto vary = [&](const ColorF& base, const ColorF& var) {
        return ColorF{clamp01(base.r + var.r * rand11()), clamp01(base.g + var.g * rand11()),
                      clamp01(base.b + var.b * rand11()), clamp01(base.a + var.a * rand11())};
    };
    ColorF start = vary(c.startColor, c.startColorVariance);
    ColorF end = vary(c.finishColor, c.finishColorVariance);
    p.color = start;
    // Alpha going from 1 to 0 over 50 frames gives -0.02 a frame.
    p.deltaColor = {(end.r - start.r) / frames, (end.g - start.g) / frames, (end.b - start.b) / frames,
                    (end.a - start.a) / frames};

    float startSize = std::max(0.f, c.startParticleSize + c.startParticleSizeVariance * rand11());
    // With -1 the end equals the start after variance, so deltaSize is 0.
    float endSize = c.finishParticleSize == -1
                        ? startSize
                        : std::max(0.f, c.finishParticleSize + c.finishParticleSizeVariance * rand11());
    p.size = startSize;
    p.deltaSize = (endSize - startSize) / frames;

    float startRotation = c.rotationStart + c.rotationStartVariance * rand11();
    float endRotation = c.rotationEnd + c.rotationEndVariance * rand11();
    p.rotation = startRotation;
    p.deltaRotation = (endRotation - startRotation) / frames;

    float angle = (c.angle + c.angleVariance * rand11()) * DEG;
    if (c.emitterType == ParticleConfig::Emitter::Gravity) {
        float speed = c.speed + c.speedVariance * rand11();
        // A velocity in units per second, not a unit direction.
        p.dir = Vec2{std::cos(angle), std::sin(angle)} * speed;
        p.radialAccel = c.radialAcceleration + c.radialAccelVariance * rand11();
        p.tangentialAccel = c.tangentialAcceleration + c.tangentialAccelVariance * rand11();
    } else {
        float startRadius = c.maxRadius + c.maxRadiusVariance * rand11();
        float endRadius = c.minRadius + c.minRadiusVariance * rand11();
        p.radius = startRadius;
        // The radius runs from the maximum to the minimum over the particle's life.
        p.deltaRadius = (endRadius - startRadius) / frames;
        p.angle = angle;
        // After the factor DEG this holds radians per second, matching p.angle; stepParticles
        // multiplies it by DT alone.
        p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVariance * rand11()) * DEG;
        // Replaces the position drawn from sourcePositionVariance, which has no effect in this
        // mode. The signs put angle 0 with radius 100 at (-100, 0).
        p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    particles_.push_back(p);
}

// One frame: age, move, emit, then end. Particles emitted here are first moved on the next step,
// so they are drawn once in their starting state.
void ParticleSystem::stepParticles() {
    const bool gravityMode = config_.emitterType == ParticleConfig::Emitter::Gravity;
    // Ageing comes before motion: a particle with one frame left goes now without moving again.
    std::erase_if(particles_, [](Particle& p) { return --p.framesLeft <= 0; });
    for (Particle& p : particles_) {
        if (gravityMode) {
            float len = p.pos.length();
            // At the exact centre there is no outward direction; the zero vector leaves only
            // gravity and avoids dividing by zero.
            Vec2 radial = len > 0 ? p.pos * (1 / len) : Vec2{};
            Vec2 tangential{-radial.y, radial.x};
            Vec2 acc = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
            // Velocity changes before position and the new velocity moves the particle; swapping
            // the lines would alter every path.
            p.dir += acc * DT;
            p.pos += p.dir * DT;
        } else {
            p.angle += p.degreesPerSecond * DT;
            p.radius += p.deltaRadius;
            p.pos = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
        }
        p.color = {p.color.r + p.deltaColor.r, p.color.g + p.deltaColor.g, p.color.b + p.deltaColor.b,
                   p.color.a + p.deltaColor.a};
        p.size = std::max(0.f, p.size + p.deltaSize);
        p.rotation += p.deltaRotation;
    }

    const bool timeLeft = durationFrames_ < 0 || elapsedFrames_ < durationFrames_;
    if (active_ && timeLeft) {
        ++elapsedFrames_;
        const float rate = config_.emissionRate();
        // Differences of running totals add up to dueAfter of the last frame, so rounding does not
        // build up over time.
        long long due = dueAfter(elapsedFrames_, rate) - dueAfter(elapsedFrames_ - 1, rate);
        // A full pool drops what is due rather than catching up later.
        for (long long i = 0; i < due && getParticleCount() < config_.maxParticles; ++i)
            emit();
    }
    // The frame counter has already advanced, so emission runs on exactly durationFrames_ steps; a
    // duration of 0 emits nothing.
    if (durationFrames_ >= 0 && elapsedFrames_ >= durationFrames_) active_ = false;
    // Kept last: removal may release the system, so no member may be touched after it.
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) removeFromParent();
}

void ParticleSystem::draw(Renderer& r, const VisitState& self) {
    if (particles_.empty()) return;
    const Texture& texture = *picture_->getTexture();
    const Rect src = picture_->getRect();
    const BlendMode blend = config_.blendMode();
    // Particles that stay behind when the system moves are drawn from their origin, taken back into the
    // system's own space.
    Affine toLocal;
    // Free origins are in world space and Relative ones in the parent's; each needs its own
    // inverse before self.world is applied below.
    if (positionType_ == PositionType::Free) toLocal = nodeToWorldTransform().inverse();
    if (positionType_ == PositionType::Relative) toLocal = nodeToParentTransform().inverse();
    const bool fromOrigin = positionType_ != PositionType::Grouped;
    for (const Particle& p : particles_) {
        if (p.size <= 0) continue;
        auto channel = [](float v, std::uint8_t tint) {
            return static_cast<std::uint8_t>(std::lround(clamp01(v) * float(tint)));
        };
        Color4B tint{
            channel(p.color.r, self.color.r), channel(p.color.g, self.color.g),
            channel(p.color.b, self.color.b),
            static_cast<std::uint8_t>(std::lround(clamp01(p.color.a) * clamp01(self.opacity) * 255))};
        if (tint.a == 0) continue;
        Vec2 centre = fromOrigin ? toLocal.apply(p.origin) + p.pos : p.pos;
        // Half the size, so the quad turns about its centre. Positive rotation is clockwise with y
        // up: at 90 degrees the corner offset (h, 0) would go to (0, -h).
        float h = p.size / 2, rot = p.rotation * DEG;
        float cr = std::cos(rot), sr = std::sin(rot);
        Vec2 corners[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
        for (Vec2& v : corners)
            v = self.world.apply(centre + Vec2{v.x * cr + v.y * sr, -v.x * sr + v.y * cr});
        r.drawTexturedQuad(texture, src, picture_->isRotated(), corners, tint, blend);
    }
}

} // namespace engine
