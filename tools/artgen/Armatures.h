// The skeletal animations: the loading animation and the five bosses, written as armature JSON files
// (bones, displays and movements) beside the atlases that AtlasTable lists for them.
#pragma once

#include <filesystem>
#include <span>
#include <string>

namespace artgen {

struct ArmatureSpec {
    std::string_view path; // the .json under the output folder
    int boss;              // 1..5, or 0 for the loading animation
};

extern const std::span<const ArmatureSpec> ARMATURES;

// The armature's JSON text; the same bytes on every run.
std::string armatureJson(const ArmatureSpec& spec);
bool writeArmature(const ArmatureSpec& spec, const std::filesystem::path& outDir);

} // namespace artgen
