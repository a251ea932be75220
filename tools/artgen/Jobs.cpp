/*
 * Turns static tables of outputs into a flat list of named closures, then drains that list on
 * several threads. Building the list writes nothing; the work happens when runJobs calls the
 * closures. The workers share one atomic index and one failure count, so jobs may finish in any
 * order and must not depend on one another.
 */
#include "Jobs.h"

#include "Armatures.h"
#include "AtlasTable.h"
#include "Fonts.h"
#include "Particles.h"
#include "Sounds.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

namespace artgen {

// An absent folder skips its whole group; with both absent the list is empty and runJobs returns
// 0.
std::vector<Job> makeJobs(const std::optional<std::filesystem::path>& outDir,
                          const std::optional<std::filesystem::path>& sheetDir) {
    std::vector<Job> jobs;
    if (outDir) {
        const std::filesystem::path& out = *outDir;
        // The closures copy the folder path, so they outlive the arguments, but refer to the table
        // entry, so the tables must outlive the jobs.
        for (const auto& atlas : ATLASES)
            jobs.push_back({std::string(atlas.plist), [&atlas, out] { return writeAtlas(atlas, out); }});
        for (const auto& image : IMAGES)
            jobs.push_back({std::string(image.path), [&image, out] { return writeImage(image, out); }});
        for (const auto& font : FONTS)
            jobs.push_back({std::string(font.fntPath), [&font, out] { return writeBitmapFont(font, out); }});
        for (const auto& sound : SOUNDS)
            jobs.push_back({std::string(sound.path), [&sound, out] { return writeSound(sound, out); }});
        for (const auto& armature : ARMATURES)
            jobs.push_back(
                {std::string(armature.path), [&armature, out] { return writeArmature(armature, out); }});
        for (const auto& particle : PARTICLES)
            jobs.push_back(
                {std::string(particle.path), [&particle, out] { return writeParticleFile(particle, out); }});
    }
    if (sheetDir) {
        const std::filesystem::path& sheets = *sheetDir;
        for (const auto& atlas : ATLASES)
            jobs.push_back({"sheet of " + std::string(atlas.plist),
                            [&atlas, sheets] { return writeContactSheet(atlas, sheets); }});
    }
    return jobs;
}

int runJobs(const std::vector<Job>& jobs) {
    std::atomic<size_t> next{0};
    std::atomic<int> failures{0};
    // hardware_concurrency may return 0 when the count is unknown, which max turns into 1; 16
    // cores are capped at 8.
    const unsigned workers = std::max(1u, std::min(8u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned i = 0; i < workers; ++i)
        pool.emplace_back([&] {
            // The atomic post-increment gives each index to one worker; an index past the end
            // stops that worker.
            for (size_t j = next++; j < jobs.size(); j = next++) {
                if (!jobs[j].run()) {
                    std::fprintf(stderr, "artgen: failed: %s\n", jobs[j].name.c_str());
                    ++failures;
                }
            }
        });
    // The threads use locals of this function by reference, so all must be joined before it
    // returns.
    for (auto& t : pool)
        t.join();
    return failures;
}

} // namespace artgen
