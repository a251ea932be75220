// Measures the drawn sounds as a phone plays them: true peaks, the effects' loudness through a 300 Hz
// high-pass, the music under the effects, the explosion's body, the menu music's brightness, and a dense
// minute of battle mixed at the game's volumes, which must not clip.
#include "Biquad.h"
#include "Wave.h"
#include "engine/Audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <numeric>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using pcm::readWave;
using pcm::Wave;

const fs::path SOUND_DIR = fs::path(HALVORINTH_GEN_DIR) / "res" / "sound";

Wave readSound(const std::string& name) {
    return readWave(SOUND_DIR / (name + ".wav"));
}

// Fourth order (two sections): steep enough to tell bands apart.
std::vector<double> filtered(const std::vector<double>& v, double cutoff, int rate, bool high) {
    Biquad a(cutoff, rate, high), b(cutoff, rate, high);
    std::vector<double> out(v.size());
    for (size_t i = 0; i < v.size(); ++i)
        out[i] = b(a(v[i]));
    return out;
}

std::vector<double> band(const std::vector<double>& v, double low, double high, int rate) {
    return filtered(filtered(v, low, rate, true), high, rate, false);
}

double energy(const std::vector<double>& v) {
    double e = 0;
    for (double x : v)
        e += x * x;
    return e;
}

double db(double power) {
    return 10 * std::log10(std::max(power, 1e-12));
}

// What a phone speaker plays: the sound through a 300 Hz high-pass.
std::vector<double> phoneBand(const Wave& w) {
    return filtered(w.mono(), 300, w.rate, true);
}

// An effect's loudness: the mean square of its loudest 300 ms (the whole sound when shorter), in dB.
double effectLoudnessDb(const Wave& w) {
    const std::vector<double> y = phoneBand(w);
    const size_t window = std::min(y.size(), size_t(0.3 * w.rate));
    std::vector<double> sum(y.size() + 1, 0.0);
    for (size_t i = 0; i < y.size(); ++i)
        sum[i + 1] = sum[i] + y[i] * y[i];
    double best = 0;
    for (size_t i = 0; i + window <= y.size(); i += size_t(w.rate / 200))
        best = std::max(best, (sum[i + window] - sum[i]) / double(window));
    return db(best);
}

// A loop's loudness: the mean square over the whole loop, in dB.
double musicLoudnessDb(const Wave& w) {
    const std::vector<double> y = phoneBand(w);
    return db(energy(y) / double(y.size()));
}

// The true peak in dB: every channel oversampled four times by a windowed sinc, as a converter would
// reconstruct the wave between its samples.
double truePeakDb(const Wave& w) {
    constexpr int OVER = 4, HALF = 16; // taps on each side, in input samples
    std::vector<double> kernel; // kernel[phase * 2 HALF + k]
    for (int p = 0; p < OVER; ++p)
        for (int k = -HALF + 1; k <= HALF; ++k) {
            const double t = k - double(p) / OVER; // distance from the sample, in samples
            const double sinc = t == 0 ? 1 : std::sin(M_PI * t) / (M_PI * t);
            const double hann = 0.5 + 0.5 * std::cos(M_PI * t / HALF);
            kernel.push_back(sinc * hann);
        }
    double peak = 0;
    for (const auto& c : w.ch) {
        const long n = long(c.size());
        for (long i = 0; i < n; ++i) {
            peak = std::max(peak, std::abs(c[size_t(i)]));
            for (int p = 1; p < OVER; ++p) {
                double v = 0;
                const double* kp = &kernel[size_t(p * 2 * HALF)];
                for (int k = -HALF + 1; k <= HALF; ++k) {
                    const long j = i + k;
                    if (j >= 0 && j < n) v += c[size_t(j)] * kp[k + HALF - 1];
                }
                peak = std::max(peak, std::abs(v));
            }
        }
    }
    return 20 * std::log10(std::max(peak, 1e-9));
}

// The effects the battle plays, and those of the menus.
const char* const BATTLE_EFFECTS[] = {"boom_effect",     "lightboom_effect",   "level_up_effect",
                                      "powerfull_effect", "reward_effect",      "sheild_lose_effect",
                                      "tto_effect",       "warning_effect",     "flyaway_effect"};
const char* const MENU_EFFECTS[] = {"get_diamond_effect", "consolidate_effect",    "upgrade_effect",
                                    "level_unlock_effect", "open_transform_effect"};
const char* const MUSIC[] = {"menu_bg", "game_bg_0", "game_boss_bg"};

// The targets docs/art.md states: battle effects at −21 dB through the phone band, the tap 6 dB or more
// under them, the battle loops 4–6 dB under them.
constexpr double EFFECT_TARGET_DB = -21, EFFECT_TOLERANCE_DB = 2;

double meanBattleEffectDb() {
    double sum = 0;
    for (const char* name : BATTLE_EFFECTS)
        sum += effectLoudnessDb(readSound(name));
    return sum / double(std::size(BATTLE_EFFECTS));
}

TEST(SoundMix, EveryFilePeaksAtMinusOneDbTruePeakOrBelow) {
    std::vector<std::string> all(std::begin(MUSIC), std::end(MUSIC));
    all.insert(all.end(), std::begin(BATTLE_EFFECTS), std::end(BATTLE_EFFECTS));
    all.insert(all.end(), std::begin(MENU_EFFECTS), std::end(MENU_EFFECTS));
    all.emplace_back("touch_effect");
    for (const std::string& name : all) {
        const Wave w = readSound(name);
        ASSERT_FALSE(w.ch.empty()) << name;
        EXPECT_EQ(w.rate, 44100) << name << ": every file at 44.1 kHz, for its highs";
        EXPECT_LE(truePeakDb(w), -1.0) << name;
    }
}

TEST(SoundMix, EffectsThroughAPhoneBandSitAtOneLoudnessAndTheTapUnderThem) {
    std::map<std::string, double> loudness;
    for (const char* name : BATTLE_EFFECTS)
        loudness[name] = effectLoudnessDb(readSound(name));
    for (const char* name : MENU_EFFECTS)
        loudness[name] = effectLoudnessDb(readSound(name));
    for (const auto& [name, l] : loudness)
        EXPECT_NEAR(l, EFFECT_TARGET_DB, EFFECT_TOLERANCE_DB) << name;
    const auto [quietest, loudest] = std::minmax_element(
        loudness.begin(), loudness.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_LE(loudest->second - quietest->second, 3.0)
        << "spread: " << loudest->first << " " << loudest->second << " dB, " << quietest->first << " "
        << quietest->second << " dB";
    const double tap = effectLoudnessDb(readSound("touch_effect"));
    for (const char* name : BATTLE_EFFECTS)
        EXPECT_LE(tap, loudness[name] - 6) << "the tap against " << name;
}

TEST(SoundMix, BattleMusicSitsFourToSixDbUnderTheEffects) {
    const double effects = meanBattleEffectDb();
    for (const char* name : {"game_bg_0", "game_boss_bg"}) {
        const double gap = effects - musicLoudnessDb(readSound(name));
        EXPECT_GE(gap, 4.0) << name;
        EXPECT_LE(gap, 6.0) << name;
    }
}

TEST(SoundMix, ExplosionsHaveTheirBodyWhereAPhonePlays) {
    for (const char* name : {"boom_effect", "lightboom_effect"}) {
        const Wave w = readSound(name);
        const std::vector<double> m = w.mono();
        const double total = energy(m);
        ASSERT_GT(total, 0) << name;
        EXPECT_GE(energy(band(m, 200, 3000, w.rate)) / total, 0.5) << name << ": body between 200 Hz and 3 kHz";
        EXPECT_LE(energy(filtered(m, 100, w.rate, false)) / total, 0.25) << name << ": rumble a phone drops";
    }
}

TEST(SoundMix, TheMenuMusicIsBrightBetweenTwoAndSixKilohertz) {
    const Wave w = readSound("menu_bg");
    const std::vector<double> m = w.mono();
    EXPECT_GE(energy(band(m, 2000, 6000, w.rate)) / energy(m), 0.04);
}

// SDL_mixer's way, as the game opens it (floats, then the limiter): the music plays at full volume, each effect takes a free channel of eight (none free:
// the effect is dropped) and is added at full volume, a mono effect equally to both sides.
struct Mixer {
    static constexpr int CHANNELS = 8;
    int rate;
    std::vector<double> left, right;
    std::vector<size_t> busyUntil = std::vector<size_t>(CHANNELS, 0);
    int dropped = 0;

    Mixer(const Wave& music, double seconds) : rate(music.rate) {
        const size_t n = size_t(seconds * rate), loop = music.ch[0].size();
        left.resize(n);
        right.resize(n);
        for (size_t i = 0; i < n; ++i) {
            left[i] = music.ch[0][i % loop];
            right[i] = music.ch[1][i % loop];
        }
    }
    void play(const Wave& fx, double at) {
        const size_t start = size_t(at * rate);
        const auto free = std::find_if(busyUntil.begin(), busyUntil.end(), [&](size_t t) { return t <= start; });
        if (free == busyUntil.end()) {
            ++dropped;
            return;
        }
        *free = start + fx.ch[0].size();
        for (size_t i = 0; i < fx.ch[0].size() && start + i < left.size(); ++i) {
            left[start + i] += fx.ch[0][i];
            right[start + i] += fx.ch.back()[i];
        }
    }
    // What leaves the mixer: the sum through the game's limiter. Counts the samples at full scale and the
    // share of the time the limiter had to turn the sum down by more than 1 dB.
    struct Output {
        long clipped = 0;
        double rawPeakDb = 0, limitedShare = 0;
    };
    Output output() const {
        std::vector<float> out(left.size() * 2);
        double raw = 0;
        for (size_t i = 0; i < left.size(); ++i) {
            out[2 * i] = float(left[i]);
            out[2 * i + 1] = float(right[i]);
            raw = std::max({raw, std::abs(left[i]), std::abs(right[i])});
        }
        engine::PeakLimiter limiter(rate);
        Output o;
        o.rawPeakDb = 20 * std::log10(raw);
        long limited = 0;
        constexpr size_t BLOCK = 64;
        for (size_t f = 0; f < left.size(); f += BLOCK) {
            const size_t n = std::min(BLOCK, left.size() - f);
            limiter.process(out.data() + 2 * f, n, 2);
            limited += limiter.gain() < 0.89f ? long(n) : 0;
        }
        for (float v : out)
            o.clipped += std::abs(v) >= 32767 / 32768.0f;
        o.limitedShare = double(limited) / double(left.size());
        return o;
    }
};

TEST(SoundMix, ADenseMinuteOfBattleDoesNotClip) {
    std::map<std::string, Wave> fx;
    for (const char* name : BATTLE_EFFECTS)
        fx[name] = readSound(name);
    for (const char* music : {"game_bg_0", "game_boss_bg"}) {
        Mixer mix(readSound(music), 60);
        std::mt19937 rng(20);
        std::uniform_real_distribution<double> jitter(0, 0.08);
        // A swarm going down: an explosion every 100–180 ms, a pickup every quarter second, a power-up
        // every 4 s, a bomb every 10 s, the shield lost and a power surge now and then, the boss alarm.
        for (double t = 0; t < 60; t += 0.1 + jitter(rng))
            mix.play(fx["boom_effect"], t);
        for (double t = 0.05; t < 60; t += 0.25)
            mix.play(fx["reward_effect"], t);
        for (double t = 1; t < 60; t += 4)
            mix.play(fx["level_up_effect"], t);
        for (double t = 3; t < 60; t += 10)
            mix.play(fx["lightboom_effect"], t);
        for (double t = 7; t < 60; t += 15) {
            mix.play(fx["sheild_lose_effect"], t);
            mix.play(fx["powerfull_effect"], t + 2);
        }
        mix.play(fx["warning_effect"], 30);
        const Mixer::Output out = mix.output();
        EXPECT_EQ(out.clipped, 0) << music;
        // The levels leave the headroom: the limiter only rounds off the densest moments.
        EXPECT_LE(out.rawPeakDb, 3.0) << music;
        EXPECT_LT(out.limitedShare, 0.01) << music << " (effects dropped for want of a channel: " << mix.dropped
                                          << ")";
    }
}

} // namespace
