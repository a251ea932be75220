/*
 * Builds a particle property list as one string, filling it partly from a table row and partly
 * from values fixed in the code. Each numeric setting goes through one small formatter, and the
 * finished text goes to the shared text writer, whose result is returned. A new effect that
 * differs only in the row's fields needs just another row; changing a fixed value alters the files
 * of all rows.
 */
#include "Particles.h"

#include "Output.h"

#include <cstdio>
#include <string>

namespace artgen {

namespace {

// The task button's sparkle: the bar moves the emitter round the button and the particles stay where they
// are born, so a short life and little speed leave a short glittering trail of warm gold motes.
constexpr ParticleSpec PARTICLE_TABLE[] = {
    {"res/cui/newui/tip.plist", "tip_spark.png", 26, 0.5, 0.15, 180, 18, 10, 16, 3, 1.0, 0.86, 0.4, 3, 3},
};

// %g keeps six significant digits and drops trailing zeros, so 10 prints as 10 and 0.15 as 0.15.
// It follows the C locale's decimal point. snprintf cuts anything longer than the buffer.
std::string real(const char* key, double v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "    <key>%s</key><real>%g</real>\n", key, v);
    return buf;
}

} // namespace

// The header's extern declaration gives this const external linkage; without it the name would
// stay local to this source.
const std::span<const ParticleSpec> PARTICLES{PARTICLE_TABLE};

bool writeParticleFile(const ParticleSpec& p, const std::filesystem::path& outDir) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                      "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                      "<plist version=\"1.0\">\n<dict>\n";
    xml += "    <key>maxParticles</key><integer>" + std::to_string(p.maxParticles) + "</integer>\n";
    xml += real("duration", -1);
    xml += "    <key>emitterType</key><integer>0</integer>\n";
    xml += real("particleLifespan", p.lifespan) + real("particleLifespanVariance", p.lifespanVariance);
    // Around the fixed 90, the table's variance of 180 reaches from -90 to 270, a full turn.
    xml += real("angle", 90) + real("angleVariance", p.angleVariance);
    xml += real("speed", p.speed) + real("speedVariance", p.speedVariance);
    xml += real("gravityx", 0) + real("gravityy", 10);
    xml += real("sourcePositionVariancex", p.spreadX) + real("sourcePositionVariancey", p.spreadY);
    xml += real("startParticleSize", p.startSize) + real("finishParticleSize", p.finishSize);
    xml += real("startColorRed", p.red) + real("startColorGreen", p.green) + real("startColorBlue", p.blue) +
           real("startColorAlpha", 1);
    // The table's gold ends at green 0.688 and blue 0.2, so motes redden as they fade.
    xml += real("finishColorRed", p.red) + real("finishColorGreen", p.green * 0.8) +
           real("finishColorBlue", p.blue * 0.5) + real("finishColorAlpha", 0);
    xml += "    <key>blendFuncSource</key><integer>770</integer>\n"
           "    <key>blendFuncDestination</key><integer>1</integer>\n";
    // The texture name goes in unescaped, so it must hold no XML special characters.
    xml += "    <key>textureFileName</key><string>" + std::string(p.texture) + "</string>\n";
    xml += "</dict>\n</plist>\n";
    return writeTextFile(outputPath(outDir, p.path), xml);
}

} // namespace artgen
