// The game's music and effects, synthesized: three music loops (menu, battle, boss) and the short
// effects of every sound key.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace artgen {

struct SoundSpec {
    std::string_view path; // "res/sound/" + the sound key in lower case + ".wav"
    std::vector<float> (*render)();
    int channels = 1; // music is stereo, effects mono
};

extern const std::span<const SoundSpec> SOUNDS;

bool writeSound(const SoundSpec& sound, const std::filesystem::path& outDir);

} // namespace artgen
