// 16-bit PCM WAV files from float samples.
#pragma once

#include <cstdint>
#include <vector>

namespace artgen {

// Interleaved samples in −1..1 (clamped) as a complete RIFF/WAVE file.
std::vector<std::uint8_t> wavBytes(const std::vector<float>& interleaved, int channels, int sampleRate);

} // namespace artgen
