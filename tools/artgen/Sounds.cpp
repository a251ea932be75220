#include "Sounds.h"

#include "BattleMusic.h"
#include "Output.h"
#include "SoundEffects.h"
#include "Synth.h"
#include "Wav.h"

#include <array>
#include <span>

namespace artgen {

namespace {

struct MelodyNote {
    double beat, beats;
    int midi;
};

// The menu loop. Four-bar phrases over Am F C G; A, B, A again makes a 12-bar loop of 30 s at 96 beats a
// minute.
constexpr MelodyNote PHRASE_A[] = {
    {0, 1, 76},      {1, 1, 81},  {2, 0.5, 79}, {2.5, 0.5, 76}, {3, 1, 74}, {4, 1.5, 72},
    {5.5, 0.5, 74},  {6, 1, 76},  {7, 1, 77},   {8, 1, 76},     {9, 1, 79}, {10, 1.5, 79},
    {11.5, 0.5, 76}, {12, 1, 74}, {13, 1, 71},  {14, 2, 74},
};
constexpr MelodyNote PHRASE_B[] = {
    {0, 0.5, 81},   {0.5, 0.5, 79}, {1, 1, 76},    {2, 1, 81},      {3, 1, 83},  {4, 1.5, 84},
    {5.5, 0.5, 81}, {6, 1, 77},     {7, 1, 81},    {8, 1, 79},      {9, 1, 76},  {10, 1, 79},
    {11, 1, 84},    {12, 2, 83},    {14, 0.5, 81}, {14.5, 0.5, 79}, {15, 1, 74},
};

// Chord tones (MIDI) of Am, F, C, G.
constexpr std::array<std::array<int, 3>, 4> CHORDS = {
    {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62}}};

std::vector<float> menuMusic() {
    constexpr double BEAT = 60.0 / 96.0;
    constexpr int BARS = 12;
    StereoBuffer buf(MUSIC_RATE, BARS * 4 * BEAT);
    const Envelope pad{0.35, 0.4, 0.75, 0.6};
    const Envelope pluck{0.005, 0.18, 0.25, 0.12};
    const Envelope lead{0.03, 0.15, 0.7, 0.18};
    const Envelope arp{0.003, 0.12, 0.1, 0.1};
    const Envelope glock{0.002, 0.3, 0.0, 0.35};
    for (int bar = 0; bar < BARS; ++bar) {
        const auto& chord = CHORDS[bar % 4];
        const double t0 = bar * 4 * BEAT;
        // Pad: the chord held through the bar, detuned left and right for width.
        for (int n : chord) {
            buf.note(t0, 4 * BEAT - 0.1, midiToHz(n) * 0.998, 0.05, Wave::SoftSaw, pad, -0.5);
            buf.note(t0, 4 * BEAT - 0.1, midiToHz(n) * 1.002, 0.05, Wave::SoftSaw, pad, 0.5);
        }
        // Bass on the root: one, the "and" of two, three.
        for (double b : {0.0, 1.5, 2.0, 3.0})
            buf.note(t0 + b * BEAT, BEAT * 0.45, midiToHz(chord[0] - 12), 0.14, Wave::SoftSaw, pluck, 0);
        // Sparkling sixteenth arpeggio an octave up, swinging across the stereo field.
        for (int s = 0; s < 16; ++s) {
            const int tone = chord[s % 3] + 12 + ((s / 3) % 2) * 12;
            buf.note(t0 + s * BEAT / 4, BEAT / 5, midiToHz(tone), 0.045, Wave::Sine, arp,
                     (s % 4 < 2) ? -0.6 : 0.6);
        }
        // A glockenspiel over it on the eighths, three octaves up: the sparkle of the sky, in the 2-6 kHz
        // that a small speaker plays clearly.
        for (int e = 0; e < 8; ++e) {
            const double f = midiToHz(chord[(e * 2) % 3] + 36);
            const double t = t0 + e * BEAT / 2;
            const double pan = e % 2 ? 0.5 : -0.5;
            buf.note(t, 0.05, f, 0.09, Wave::Sine, glock, pan);
            buf.note(t, 0.03, f * 2.76, 0.035, Wave::Sine, glock, pan); // the bar's inharmonic overtone
        }
        // Light drums: kick on one and three, hats on the eighths, a shaker on the sixteenths.
        buf.kick(t0, 0.25);
        buf.kick(t0 + 2 * BEAT, 0.2);
        for (int e = 0; e < 8; ++e)
            buf.hat(t0 + e * BEAT / 2, 0.06, e % 2 ? 0.22 : 0.11, e % 4 < 2 ? 0.4 : -0.4);
        for (int s = 0; s < 16; ++s)
            buf.hat(t0 + s * BEAT / 4, 0.03, s % 2 ? 0.08 : 0.05, -0.2);
    }
    auto addPhrase = [&](std::span<const MelodyNote> phrase, int startBar) {
        for (const auto& m : phrase) {
            const double t = (startBar * 4 + m.beat) * BEAT;
            buf.note(t, m.beats * BEAT * 0.9, midiToHz(m.midi), 0.12, Wave::Triangle, lead, -0.1, 0.004);
            buf.note(t, m.beats * BEAT * 0.9, midiToHz(m.midi + 12), 0.03, Wave::SoftSaw, lead, 0.2);
        }
    };
    addPhrase(PHRASE_A, 0);
    addPhrase(PHRASE_B, 4);
    addPhrase(PHRASE_A, 8);
    buf.highPass(90);
    buf.room(0.5);
    return buf.mixdown(0.8);
}

std::vector<float> touchEffect() {
    // A bright two-step blip: quick, high and soft enough to hear on every tap.
    StereoBuffer buf(AUDIO_RATE, 0.12, false);
    const Envelope click{0.003, 0.03, 0.2, 0.03};
    buf.note(0, 0.03, 1568, 0.5, Wave::Sine, click, 0);
    buf.note(0.025, 0.03, 2349, 0.35, Wave::Sine, click, 0);
    buf.hat(0, 0.01, 0.2, 0);
    return buf.mixdownMono(0.7);
}

constexpr SoundSpec SOUND_TABLE[] = {
    {"res/sound/menu_bg.wav", menuMusic, 2, MUSIC_LOUDNESS_DB},
    {"res/sound/game_bg_0.wav", battleMusic, 2, MUSIC_LOUDNESS_DB},
    {"res/sound/game_boss_bg.wav", bossMusic, 2, MUSIC_LOUDNESS_DB},
    {"res/sound/touch_effect.wav", touchEffect, 1, TAP_LOUDNESS_DB},
    {"res/sound/boom_effect.wav", boomEffect, 1},
    {"res/sound/flyaway_effect.wav", flyawayEffect, 1},
    {"res/sound/get_diamond_effect.wav", getDiamondEffect, 1},
    {"res/sound/level_up_effect.wav", levelUpEffect, 1},
    {"res/sound/lightboom_effect.wav", lightBoomEffect, 1},
    {"res/sound/powerfull_effect.wav", powerfulEffect, 1},
    {"res/sound/reward_effect.wav", rewardEffect, 1},
    {"res/sound/sheild_lose_effect.wav", shieldLoseEffect, 1},
    {"res/sound/tto_effect.wav", countdownEffect, 1},
    {"res/sound/warning_effect.wav", warningEffect, 1},
    {"res/sound/consolidate_effect.wav", consolidateEffect, 1},
    {"res/sound/upgrade_effect.wav", upgradeEffect, 1},
    {"res/sound/level_unlock_effect.wav", levelUnlockEffect, 1},
    {"res/sound/open_transform_effect.wav", openTransformEffect, 1},
};

} // namespace

const std::span<const SoundSpec> SOUNDS{SOUND_TABLE};

bool writeSound(const SoundSpec& sound, const std::filesystem::path& outDir) {
    std::vector<float> samples = sound.render();
    const double now = sound.channels == 1 ? effectLoudnessDb(samples, AUDIO_RATE)
                                           : musicLoudnessDb(samples, MUSIC_RATE);
    samples = withGain(std::move(samples), sound.loudnessDb - now);
    const auto bytes = wavBytes(samples, sound.channels, sound.channels == 1 ? AUDIO_RATE : MUSIC_RATE);
    return writeBinaryFile(outputPath(outDir, sound.path), bytes.data(), bytes.size());
}

} // namespace artgen
