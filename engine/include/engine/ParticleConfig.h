// The settings of a particle effect as read from a particle file (an XML property list with the usual
// particle-designer keys, docs/particles.md).
#pragma once
#include "engine/PropertyList.h"
#include "engine/Types.h"
#include <optional>
#include <string>

namespace engine {

struct ColorF {
    float r = 0, g = 0, b = 0, a = 0; // 0..1
};

struct ParticleConfig {
    enum class Emitter { Gravity = 0, Radius = 1 };

    int maxParticles = 0;
    float duration = -1; // seconds; -1 emits for ever
    Emitter emitterType = Emitter::Gravity;
    float angle = 0, angleVariance = 0; // degrees, counter-clockwise from +x
    float particleLifespan = 1, particleLifespanVariance = 0;
    float startParticleSize = 0, startParticleSizeVariance = 0;
    float finishParticleSize = -1, finishParticleSizeVariance = 0; // -1: the start size
    ColorF startColor{1, 1, 1, 1}, startColorVariance;
    ColorF finishColor{1, 1, 1, 1}, finishColorVariance;
    float rotationStart = 0, rotationStartVariance = 0; // degrees clockwise
    float rotationEnd = 0, rotationEndVariance = 0;
    Vec2 sourcePositionVariance;
    int blendFuncSource = 770, blendFuncDestination = 771;
    std::string textureFileName;

    // Gravity emitter.
    float speed = 0, speedVariance = 0;
    Vec2 gravity;
    float radialAcceleration = 0, radialAccelVariance = 0;
    float tangentialAcceleration = 0, tangentialAccelVariance = 0;

    // Radius emitter.
    float maxRadius = 0, maxRadiusVariance = 0;
    float minRadius = 0, minRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    // Particles per second: every slot refilled once per lifespan.
    float emissionRate() const { return float(maxParticles) / particleLifespan; }
    // A destination factor of GL_ONE adds the particles onto what is behind them.
    BlendMode blendMode() const {
        return blendFuncDestination == 1 ? BlendMode::Additive : BlendMode::Normal;
    }
};

// Reads the settings from a parsed particle file. On failure returns nothing and sets `error` to the key
// and what is wrong with it; the caller adds the file name.
std::optional<ParticleConfig> readParticleConfig(const plist::Dict& dict, std::string* error);

} // namespace engine
