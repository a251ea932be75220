// The game's music and effects, synthesized: three music loops (menu, battle, boss) and the short
// effects of every sound key.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>
#include <vector>

namespace artgen {

// Loudness through a phone band (see effectLoudnessDb and musicLoudnessDb): every effect at one level, so
// that none stands out; the tap well under the battle's effects; the loops 5 dB under the effects. Together
// they leave the headroom that a dense battle on eight channels needs.
inline constexpr double EFFECT_LOUDNESS_DB = -21;
inline constexpr double TAP_LOUDNESS_DB = -29;
inline constexpr double MUSIC_LOUDNESS_DB = -26;

struct SoundSpec {
    std::string_view path; // "res/sound/" + the sound key in lower case + ".wav"
    std::vector<float> (*render)();
    int channels = 1; // music is stereo, effects mono
    double loudnessDb = EFFECT_LOUDNESS_DB;
};

extern const std::span<const SoundSpec> SOUNDS;

bool writeSound(const SoundSpec& sound, const std::filesystem::path& outDir);

} // namespace artgen
