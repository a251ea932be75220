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
    int rate = 22050; // music at 44100
};

// Every effect is brought to this loudness (see effectLoudnessDb), so that none stands out of the mix.
inline constexpr double EFFECT_LOUDNESS_DB = -14;

extern const std::span<const SoundSpec> SOUNDS;

bool writeSound(const SoundSpec& sound, const std::filesystem::path& outDir);

} // namespace artgen
