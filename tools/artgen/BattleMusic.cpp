/*
 * Composes two 16-bar loops from constant tables of chords and melody notes and returns them as
 * mixed-down samples. Each composer sizes a stereo buffer to exactly its bar count, walks the bars
 * to lay down pads, bass, arpeggio or ostinato and drums from that bar's chord, then adds the lead
 * as four phrases of four bars. The tables count time in beats, which are turned into seconds as
 * the notes are placed. Filter, room and mixdown come last, once every note is in the buffer.
 */
#include "BattleMusic.h"

#include "Synth.h"

#include <array>
#include <span>

namespace artgen {

namespace {

// Start and length are in beats counted from the start of the phrase, not of the piece, so a
// phrase can be placed at more than one bar. The phrases below each fill 16 beats without gaps:
// changing one note's length means moving the starts after it.
struct MelodyNote {
    double beat, beats;
    int midi;
};

using Chord = std::array<int, 3>;

void addMelody(StereoBuffer& buf, std::span<const MelodyNote> phrase, int startBar, double beat, double gain,
               Wave wave, Envelope env, double pan) {
    for (const auto& m : phrase) {
        // beat is the length of one beat in seconds, while m.beat is a position in beats. The last
        // note of BATTLE_B2 starts at (12 * 4 + 14) * 60 / 140 = 26.57 s. Sounding for 88% of the
        // written length leaves a small gap, so repeated pitches stay separate notes.
        const double t = (startBar * 4 + m.beat) * beat;
        buf.note(t, m.beats * beat * 0.88, midiToHz(m.midi), gain, wave, env, pan, 0.005);
        // A quiet octave above thickens the line without hardening it.
        buf.note(t, m.beats * beat * 0.88, midiToHz(m.midi + 12), gain * 0.18, Wave::Sine, env, -pan);
    }
}

// The level theme: 140 beats a minute, Em–C–G–D twice, then Am–Em–C–B and Am–Em–C–D: 16 bars, 27.4 s.
constexpr Chord EM{52, 55, 59}, C{48, 52, 55}, G{47, 50, 55}, D{50, 54, 57}, AM{45, 48, 52}, B{47, 51, 54};
// One chord per bar, and the array's size sets the length of the piece. The bass plays the first
// entry of each chord, so the order inside a chord matters.
constexpr std::array<Chord, 16> BATTLE_BARS = {EM, C, G, D, EM, C, G, D, AM, EM, C, B, AM, EM, C, D};

constexpr MelodyNote BATTLE_A[] = {
    {0, 0.5, 76},   {0.5, 0.5, 79}, {1, 1, 83},      {2, 0.5, 81},   {2.5, 0.5, 79},
    {3, 1, 76},     {4, 1.5, 76},   {5.5, 0.5, 79},  {6, 1, 79},     {7, 0.5, 76},
    {7.5, 0.5, 74}, {8, 1, 74},     {9, 0.5, 71},    {9.5, 0.5, 74}, {10, 1, 79},
    {11, 1, 78},    {12, 1.5, 78},  {13.5, 0.5, 76}, {14, 1, 74},    {15, 1, 78},
};
constexpr MelodyNote BATTLE_A2[] = {
    {0, 0.5, 76}, {0.5, 0.5, 79}, {1, 1, 83},  {2, 0.5, 81}, {2.5, 0.5, 83}, {3, 1, 84},
    {4, 1.5, 83}, {5.5, 0.5, 79}, {6, 2, 76},  {8, 1, 74},   {9, 0.5, 76},   {9.5, 0.5, 79},
    {10, 1, 83},  {11, 1, 81},    {12, 1, 78}, {13, 1, 81},  {14, 2, 83},
};
constexpr MelodyNote BATTLE_B[] = {
    {0, 1, 81},     {1, 0.5, 79}, {1.5, 0.5, 81}, {2, 1, 84},   {3, 1, 83},     {4, 1.5, 79},
    {5.5, 0.5, 76}, {6, 2, 79},   {8, 1, 76},     {9, 0.5, 79}, {9.5, 0.5, 81}, {10, 1, 83},
    {11, 1, 84},    {12, 1, 83},  {13, 1, 81},    {14, 2, 78},
};
constexpr MelodyNote BATTLE_B2[] = {
    {0, 1, 81},     {1, 0.5, 79},  {1.5, 0.5, 81},  {2, 1, 84},  {3, 1, 86},  {4, 1.5, 83},
    {5.5, 0.5, 79}, {6, 2, 83},    {8, 1, 79},      {9, 1, 84},  {10, 1, 83}, {11, 1, 79},
    {12, 1, 78},    {13, 0.5, 79}, {13.5, 0.5, 81}, {14, 2, 83},
};

// The boss theme: 128 beats a minute in D minor over a driving sixteenth ostinato: 16 bars, 30 s.
constexpr Chord DM{50, 53, 57}, BB{46, 50, 53}, GM{43, 46, 50}, A{45, 49, 52};
constexpr std::array<Chord, 16> BOSS_BARS = {DM, BB, GM, A, DM, BB, GM, A, DM, DM, BB, A, GM, GM, A, A};
// Semitones above the bass note, one per sixteenth of the bar, the same for every chord. Over DM
// the bass is 50 - 12 = 38, so the steps 12, 10, 7 and 3 sound 50, 48, 45 and 41.
constexpr int OSTINATO[16] = {0, 0, 12, 0, 0, 0, 10, 0, 0, 0, 12, 0, 7, 0, 3, 0};

constexpr MelodyNote BOSS_A[] = {
    {0, 2, 74}, {2, 1, 72},  {3, 1, 69},  {4, 3, 70},  {7, 1, 69},
    {8, 2, 67}, {10, 1, 70}, {11, 1, 74}, {12, 3, 73}, {15, 1, 76},
};
constexpr MelodyNote BOSS_B[] = {
    {0, 1.5, 74}, {1.5, 0.5, 76}, {2, 2, 77},  {4, 1, 77},  {5, 1, 76},
    {6, 2, 74},   {8, 2, 70},     {10, 2, 74}, {12, 2, 73}, {14, 2, 69},
};
constexpr MelodyNote BOSS_C[] = {
    {0, 1, 81}, {1, 1, 77},  {2, 1, 74},  {3, 1, 77},  {4, 2, 76},  {6, 2, 73},  {8, 1, 79},
    {9, 1, 77}, {10, 1, 74}, {11, 1, 70}, {12, 2, 73}, {14, 1, 76}, {15, 1, 73},
};

} // namespace

std::vector<float> battleMusic() {
    constexpr double BEAT = 60.0 / 140.0;
    StereoBuffer buf(MUSIC_RATE, BATTLE_BARS.size() * 4 * BEAT);
    const Envelope pad{0.2, 0.3, 0.7, 0.4};
    const Envelope pluck{0.004, 0.12, 0.3, 0.06};
    const Envelope arp{0.002, 0.08, 0.1, 0.06};
    const Envelope lead{0.01, 0.12, 0.75, 0.12};
    for (size_t bar = 0; bar < BATTLE_BARS.size(); ++bar) {
        const Chord& chord = BATTLE_BARS[bar];
        const double t0 = static_cast<double>(bar) * 4 * BEAT;
        for (int n : chord) {
            // Each chord note is played twice, 0.3% flat on one side and 0.3% sharp on the other;
            // the slow beating between the two widens the pad.
            buf.note(t0, 4 * BEAT - 0.05, midiToHz(n) * 0.997, 0.035, Wave::SoftSaw, pad, -0.6);
            buf.note(t0, 4 * BEAT - 0.05, midiToHz(n) * 1.003, 0.035, Wave::SoftSaw, pad, 0.6);
        }
        // Pumping eighth-note bass: root low, then an octave up on the off-beats.
        for (int e = 0; e < 8; ++e)
            buf.note(t0 + e * BEAT / 2, BEAT * 0.4, midiToHz(chord[0] - 12 + (e % 2) * 12), 0.13,
                     e % 2 ? Wave::Triangle : Wave::SoftSaw, pluck, 0);
        // (s * 2) % 3 walks the chord as 0, 2, 1 and round again, two octaves up. Three does not
        // divide 16, so the pattern shifts against the beat and starts afresh in each bar.
        for (int s = 0; s < 16; ++s)
            buf.note(t0 + s * BEAT / 4, BEAT / 5, midiToHz(chord[(s * 2) % 3] + 24), 0.03, Wave::Square, arp,
                     s % 2 ? 0.5 : -0.5);
        // Drums: kick on one and three (plus a push before three in odd bars), snare on two and four.
        buf.kick(t0, 0.32);
        buf.kick(t0 + 2 * BEAT, 0.3);
        if (bar % 2) buf.kick(t0 + 1.5 * BEAT, 0.2);
        buf.snare(t0 + BEAT, 0.28);
        buf.snare(t0 + 3 * BEAT, 0.28);
        if (bar % 4 == 3) {
            buf.snare(t0 + 3.5 * BEAT, 0.18, -0.3);
            buf.snare(t0 + 3.75 * BEAT, 0.22, 0.3);
        }
        for (int e = 0; e < 8; ++e)
            buf.hat(t0 + e * BEAT / 2, e % 2 ? 0.09 : 0.04, e % 2 ? 0.07 : 0.04, 0.35);
    }
    const Envelope leadEnv = lead;
    addMelody(buf, BATTLE_A, 0, BEAT, 0.1, Wave::Square, leadEnv, -0.15);
    addMelody(buf, BATTLE_A2, 4, BEAT, 0.1, Wave::Square, leadEnv, -0.15);
    addMelody(buf, BATTLE_B, 8, BEAT, 0.1, Wave::Square, leadEnv, -0.15);
    addMelody(buf, BATTLE_B2, 12, BEAT, 0.1, Wave::Square, leadEnv, -0.15);
    buf.highPass(130);
    buf.room(0.45);
    return buf.mixdown(0.8);
}

std::vector<float> bossMusic() {
    constexpr double BEAT = 60.0 / 128.0;
    StereoBuffer buf(MUSIC_RATE, BOSS_BARS.size() * 4 * BEAT);
    const Envelope pad{0.4, 0.4, 0.7, 0.5};
    const Envelope pluck{0.003, 0.09, 0.2, 0.05};
    const Envelope stab{0.005, 0.25, 0.3, 0.2};
    const Envelope brass{0.06, 0.2, 0.8, 0.25};
    for (size_t bar = 0; bar < BOSS_BARS.size(); ++bar) {
        const Chord& chord = BOSS_BARS[bar];
        const double t0 = static_cast<double>(bar) * 4 * BEAT;
        for (int n : chord) {
            buf.note(t0, 4 * BEAT - 0.05, midiToHz(n + 12) * 0.996, 0.03, Wave::SoftSaw, pad, -0.7);
            buf.note(t0, 4 * BEAT - 0.05, midiToHz(n + 12) * 1.004, 0.03, Wave::SoftSaw, pad, 0.7);
            // A brassy stab on the downbeat.
            buf.note(t0, BEAT * 0.5, midiToHz(n), 0.06, Wave::SoftSaw, stab, 0);
        }
        for (int s = 0; s < 16; ++s)
            buf.note(t0 + s * BEAT / 4, BEAT / 5, midiToHz(chord[0] - 12 + OSTINATO[s]), 0.11, Wave::SoftSaw,
                     pluck, s % 2 ? 0.2 : -0.2);
        // Taiko-like drums: one, the "and" of two, three; a snare on four; a roll into every fourth bar.
        buf.tom(t0, 80, 0.36, 0);
        buf.tom(t0 + 1.5 * BEAT, 100, 0.24, -0.3);
        buf.tom(t0 + 2 * BEAT, 80, 0.33, 0);
        buf.snare(t0 + 3 * BEAT, 0.3);
        // The roll starts together with the snare on four and runs in sixteenths: the second
        // argument falls 110, 100, 90, 80 while the third climbs 0.25, 0.30, 0.35, 0.40 into the
        // next bar.
        if (bar % 4 == 3)
            for (int k = 0; k < 4; ++k)
                buf.tom(t0 + (3 + k * 0.25) * BEAT, 110 - k * 10, 0.25 + k * 0.05, k % 2 ? 0.4 : -0.4);
        for (int s = 0; s < 16; ++s)
            buf.hat(t0 + s * BEAT / 4, 0.03, s % 4 == 2 ? 0.05 : 0.025, 0.4);
    }
    addMelody(buf, BOSS_A, 0, BEAT, 0.09, Wave::SoftSaw, brass, 0.1);
    addMelody(buf, BOSS_B, 4, BEAT, 0.09, Wave::SoftSaw, brass, 0.1);
    addMelody(buf, BOSS_C, 8, BEAT, 0.09, Wave::SoftSaw, brass, 0.1);
    // BOSS_B is used twice, over DM, BB, GM, A from bar 4 and over GM, GM, A, A from bar 12, so a
    // change to its notes has to fit both.
    addMelody(buf, BOSS_B, 12, BEAT, 0.09, Wave::SoftSaw, brass, 0.1);
    buf.highPass(150);
    buf.room(0.45);
    return buf.mixdown(0.8);
}

} // namespace artgen
