// The game's music and effects, synthesized: the menu loop and the button tap.
#pragma once

#include <filesystem>
#include <span>
#include <string_view>

namespace artgen {

enum class SoundKind { MenuMusic, TouchEffect };

struct SoundSpec {
    std::string_view path; // "res/sound/" + the sound key in lower case + ".wav"
    SoundKind kind;
};

extern const std::span<const SoundSpec> SOUNDS;

bool writeSound(const SoundSpec& sound, const std::filesystem::path& outDir);

} // namespace artgen
