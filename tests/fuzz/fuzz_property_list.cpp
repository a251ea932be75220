// The property-list reader with what reads its results: geometry texts, particle settings and frame lists.
#include "FuzzSupport.h"
#include "engine/ParticleConfig.h"
#include "engine/PropertyList.h"
#include "engine/SpriteFrameCache.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

// Text is parsed once, then the strings in the resulting tree go through the geometry parsers,
// descending dictionaries and arrays alike. A root dictionary is also read as particle settings
// and, written to disk, as a frame list. Results are discarded; the one property checked is that a
// refused text gives a reason.
void readGeometry(const engine::plist::Value& v, int depth) {
    if (const std::string* s = v.asString()) {
        (void)engine::plist::parseRect(*s);
        (void)engine::plist::parsePoint(*s);
    } else if (const auto* d = v.asDict()) {
        for (const auto& [key, child] : *d)
            readGeometry(child, depth + 1);
    } else if (const auto* a = v.asArray()) {
        for (const auto& child : *a)
            readGeometry(child, depth + 1);
    }
}

const std::string& folder() {
    static const std::string dir = fuzz::scratchFolder("plist");
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::setUpOnce();
    const std::string xml(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto doc = engine::plist::parse(xml, &error);
    if (!doc) {
        if (error.empty()) fuzz::broken("a refused list gave no reason");
        return 0;
    }
    readGeometry(*doc, 0);
    if (const auto* dict = doc->asDict()) {
        std::string why;
        (void)engine::readParticleConfig(*dict, &why);
        // As a frame list, against a real 48x16 texture.
        std::ofstream(folder() + "f.plist", std::ios::binary) << xml;
        // The temporary stream above is closed at the end of its statement, so the file is
        // complete before the cache opens it.
        auto& cache = engine::SpriteFrameCache::instance();
        cache.addSpriteFramesWithFile(folder() + "f.plist", FUZZ_ATLAS_PNG);
        // The cache outlives this call, so frames left in it would carry over into the next input.
        cache.removeAllSpriteFrames();
    }
    return 0;
}
