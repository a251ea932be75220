// The generated sounds read back for measuring: 16-bit PCM WAV, each channel as samples in -1..1.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Named apart from the game's own `Wave` (a level's wave of enemies), which the test binary links too.
namespace pcm {

struct Wave {
    int rate = 0, channels = 0;
    std::vector<std::vector<double>> ch; // one row of samples per channel

    // The channels averaged.
    std::vector<double> mono() const {
        std::vector<double> m(ch.empty() ? 0 : ch[0].size());
        for (const auto& c : ch)
            for (size_t i = 0; i < m.size(); ++i)
                m[i] += c[i] / double(ch.size());
        return m;
    }
    // A channel, or the only one for a mono sound.
    const std::vector<double>& channel(size_t i) const { return ch[i < ch.size() ? i : 0]; }
};

// Walks the RIFF chunks for "fmt " and "data", so a header with extra chunks reads right; anything but
// 16-bit PCM gives an empty wave, which the tests' size checks then report.
inline Wave readWave(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto le = [&](size_t o, int n) {
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | (unsigned char)b[o + size_t(i)];
        return v;
    };
    Wave w;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return w;
    int bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const size_t size = le(at + 4, 4), body = at + 8;
        if (body + size > b.size()) break;
        if (id == "fmt " && size >= 16) {
            if (le(body, 2) != 1) return {}; // not PCM
            w.channels = int(le(body + 2, 2));
            w.rate = int(le(body + 4, 4));
            bits = int(le(body + 14, 2));
        } else if (id == "data" && w.channels > 0 && bits == 16) {
            const size_t frames = size / 2 / size_t(w.channels);
            w.ch.assign(size_t(w.channels), std::vector<double>(frames));
            for (size_t i = 0; i < frames; ++i)
                for (size_t c = 0; c < size_t(w.channels); ++c)
                    w.ch[c][i] = std::int16_t(le(body + (i * size_t(w.channels) + c) * 2, 2)) / 32768.0;
            return w;
        }
        at = body + size + (size & 1);
    }
    return {};
}

} // namespace pcm
