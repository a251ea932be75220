// A node that emits and draws particles as configured by a particle file, stepping one frame at a time
// through its own scheduled update. It draws with its own random generator, so effects never take
// numbers from the game's.
#pragma once
#include "engine/Node.h"
#include "engine/ParticleConfig.h"
#include "engine/Random.h"
#include "engine/SpriteFrame.h"
#include <vector>

namespace engine {

class ParticleSystem : public Node {
  public:
    // Where live particles stay when the system moves: Free, where they were emitted in the world;
    // Relative, where they were emitted in the parent's space (they follow the parent); Grouped, with
    // the system.
    enum class PositionType { Free, Relative, Grouped };

    // Active from creation. Null, with a console line naming the file and the fault, when the file is
    // missing or malformed or its texture can be found neither as a loaded frame nor as an image.
    static std::shared_ptr<ParticleSystem> create(const std::string& path);
    ParticleSystem(ParticleConfig config, SpriteFramePtr picture, std::uint64_t seed);

    const ParticleConfig& getConfig() const { return config_; }
    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }

    // Removes every particle and emits again from the start of the duration.
    void resetSystem();
    // Stops emitting; live particles run out their lives.
    void stopSystem();
    bool isActive() const { return active_; }
    // Once stopped (or past its duration) with no particle left, the system removes itself from its parent.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    int getParticleCount() const { return static_cast<int>(particles_.size()); }
    // Each system starts from a seed made from its file's path, so a run is the same every time.
    void setRandomSeed(std::uint64_t seed) { random_.seed(seed); }

    // One game frame: age and move the live particles, drop the dead, then emit what is due.
    void stepParticles();

    void onEnter() override;
    void draw(Renderer& r, const VisitState& self) override;

  private:
    struct Particle {
        Vec2 pos;    // from the emission origin
        Vec2 origin; // emission origin: world (Free), parent space (Relative) or unused (Grouped)
        Vec2 dir;    // gravity emitter: velocity, px/s
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0; // radius emitter
        ColorF color, deltaColor;                                           // per frame
        float size = 0, deltaSize = 0, rotation = 0, deltaRotation = 0;
        int framesLeft = 0;
    };
    void emit();
    Vec2 emissionOrigin() const;
    float rand11() { return static_cast<float>(random_.real() * 2 - 1); }

    ParticleConfig config_;
    SpriteFramePtr picture_;
    Random random_;
    PositionType positionType_ = PositionType::Free;
    std::vector<Particle> particles_;
    bool active_ = true, autoRemove_ = false;
    int elapsedFrames_ = 0; // frames emitted since the last reset
    int durationFrames_ = -1;
};

using ParticleSystemPtr = std::shared_ptr<ParticleSystem>;

} // namespace engine
