// Particle files (particle-designer property lists) for the effects the screens name.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

namespace artgen {

struct ParticleSpec {
    std::string_view path;    // the .plist under the output folder
    std::string_view texture; // an image beside it (drawn in the image table)
    int maxParticles;
    double lifespan, lifespanVariance;
    double angleVariance, speed, speedVariance;
    double startSize, finishSize;
    double red, green, blue; // start colour; particles fade to transparent
    double spreadX, spreadY; // birth points either side of the origin
};

extern const std::span<const ParticleSpec> PARTICLES;

bool writeParticleFile(const ParticleSpec& spec, const std::filesystem::path& outDir);

} // namespace artgen
