/*
 * Turns a parsed property list into a ParticleConfig, or into one message saying why it can't. The
 * required keys are checked first, then each value goes through Reader, which hands back a
 * fallback on a bad number and remembers only the first complaint. Reading therefore carries on
 * after a bad value, and the collected error is looked at near the end. Range checks in between
 * run only while no error is stored, so a fallback is not reported as an out-of-range value.
 */
#include "engine/ParticleConfig.h"

#include <cmath>

namespace engine {

namespace {

struct Reader {
    // Held by reference, so the dictionary must outlive the Reader.
    const plist::Dict& dict;
    std::string error;

    // A number under `key`, `fallback` when absent; a present key that is not a finite number is an error.
    float number(const char* key, float fallback) {
        auto it = dict.find(key);
        if (it == dict.end()) return fallback;
        auto n = it->second.asNumber();
        if (!n || !std::isfinite(*n)) {
            // Only the first bad key is kept; later ones still return their fallback.
            if (error.empty()) error = std::string("\"") + key + "\" is not a number";
            return fallback;
        }
        return static_cast<float>(*n);
    }
    bool has(const char* key) const { return dict.count(key) != 0; }
    // The four keys are the prefix plus a channel name, such as "startColorRed". Braces evaluate
    // left to right, so the red key's error is met first.
    ColorF color(const std::string& prefix, ColorF fallback) {
        return {number((prefix + "Red").c_str(), fallback.r), number((prefix + "Green").c_str(), fallback.g),
                number((prefix + "Blue").c_str(), fallback.b),
                number((prefix + "Alpha").c_str(), fallback.a)};
    }
};

} // namespace

// On success `error` is left untouched; it may be null when the caller wants no message.
std::optional<ParticleConfig> readParticleConfig(const plist::Dict& dict, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<ParticleConfig> {
        if (error) *error = why;
        return std::nullopt;
    };
    // This check also lets the later dict.at("textureFileName") run without throwing.
    for (const char* key : {"maxParticles", "duration", "particleLifespan", "textureFileName"})
        if (!dict.count(key)) return fail(std::string("no \"") + key + "\"");

    Reader r{dict, {}};
    ParticleConfig c;
    float maxParticles = r.number("maxParticles", 0);
    // 2.5 fails because its floor is 2. The range also keeps the cast to int exact and bounds the
    // memory the particle system reserves.
    if (r.error.empty() &&
        (maxParticles < 1 || maxParticles > 100000 || maxParticles != std::floor(maxParticles)))
        return fail("\"maxParticles\" must be a whole number from 1 to 100000");
    c.maxParticles = static_cast<int>(maxParticles);
    // A negative duration means emission without end in ParticleSystem.
    c.duration = r.number("duration", -1);
    float emitter = r.number("emitterType", 0);
    if (r.error.empty() && emitter != 0 && emitter != 1)
        return fail("\"emitterType\" must be 0 (gravity) or 1 (radius)");
    c.emitterType = emitter == 1 ? ParticleConfig::Emitter::Radius : ParticleConfig::Emitter::Gravity;
    c.angle = r.number("angle", 0);
    c.angleVariance = r.number("angleVariance", 0);
    c.particleLifespan = r.number("particleLifespan", 1);
    c.particleLifespanVariance = r.number("particleLifespanVariance", 0);
    // Only the base value is checked; the variance may still push a single life to zero or below,
    // which emit() raises to one frame.
    if (r.error.empty() && !(c.particleLifespan > 0))
        return fail("\"particleLifespan\" must be greater than 0");
    c.startParticleSize = r.number("startParticleSize", 0);
    c.startParticleSizeVariance = r.number("startParticleSizeVariance", 0);
    // ParticleSystem::emit() reads exactly -1 as "keep the start size".
    c.finishParticleSize = r.number("finishParticleSize", -1);
    c.finishParticleSizeVariance = r.number("finishParticleSizeVariance", 0);
    c.startColor = r.color("startColor", {1, 1, 1, 1});
    c.startColorVariance = r.color("startColorVariance", {});
    c.finishColor = r.color("finishColor", {1, 1, 1, 1});
    c.finishColorVariance = r.color("finishColorVariance", {});
    c.rotationStart = r.number("rotationStart", 0);
    c.rotationStartVariance = r.number("rotationStartVariance", 0);
    c.rotationEnd = r.number("rotationEnd", 0);
    c.rotationEndVariance = r.number("rotationEndVariance", 0);
    c.sourcePositionVariance = {r.number("sourcePositionVariancex", 0),
                                r.number("sourcePositionVariancey", 0)};
    c.blendFuncSource = static_cast<int>(r.number("blendFuncSource", 770));
    c.blendFuncDestination = static_cast<int>(r.number("blendFuncDestination", 771));
    c.speed = r.number("speed", 0);
    c.speedVariance = r.number("speedVariance", 0);
    c.gravity = {r.number("gravityx", 0), r.number("gravityy", 0)};
    c.radialAcceleration = r.number("radialAcceleration", 0);
    c.radialAccelVariance = r.number("radialAccelVariance", 0);
    c.tangentialAcceleration = r.number("tangentialAcceleration", 0);
    c.tangentialAccelVariance = r.number("tangentialAccelVariance", 0);
    c.maxRadius = r.number("maxRadius", 0);
    c.maxRadiusVariance = r.number("maxRadiusVariance", 0);
    c.minRadius = r.number("minRadius", 0);
    c.minRadiusVariance = r.number("minRadiusVariance", 0);
    c.rotatePerSecond = r.number("rotatePerSecond", 0);
    c.rotatePerSecondVariance = r.number("rotatePerSecondVariance", 0);
    // Must come before success is returned: up to here a bad number has only been replaced by its
    // fallback.
    if (!r.error.empty()) return fail(r.error);

    const std::string* texture = dict.at("textureFileName").asString();
    if (!texture || texture->empty()) return fail("\"textureFileName\" is not a file or frame name");
    c.textureFileName = *texture;
    return c;
}

} // namespace engine
