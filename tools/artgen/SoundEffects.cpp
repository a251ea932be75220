#include "SoundEffects.h"

#include "Synth.h"

namespace artgen {

namespace {

constexpr Envelope BELL{0.002, 0.25, 0.0, 0.2};
constexpr Envelope BLIP{0.003, 0.05, 0.6, 0.05};
constexpr Envelope SWELL{0.05, 0.2, 0.8, 0.2};

// Notes one after another, each ringing on: a quick arpeggio.
void arpeggio(StereoBuffer& buf, double start, double step, std::initializer_list<int> notes, double gain,
              Wave wave, Envelope env, double ring) {
    double t = start;
    for (int n : notes) {
        buf.note(t, ring, midiToHz(n), gain, wave, env, 0);
        t += step;
    }
}

} // namespace

std::vector<float> boomEffect() {
    // A crack, then a burst with its body in the middle of the band that darkens as it fades, crackle
    // over it, and a short thump under it for larger speakers.
    StereoBuffer buf(AUDIO_RATE, 0.8, false);
    buf.hat(0, 0.02, 0.2, 0);
    buf.noiseBand(0, 0.8, 300, 160, 2600, 600, 2.4, 4.5, 0);
    buf.noiseBand(0, 0.25, 500, 300, 3500, 1500, 0.6, 12, 0);
    buf.crackle(0.02, 0.7, 90, 0.2, 5, 0);
    buf.sweep(0, 0.22, 170, 60, 0.35, Wave::Sine, {0.003, 0.08, 0.5, 0.12}, 0);
    return buf.mixdownMono(0.85);
}

std::vector<float> flyawayEffect() {
    // A jet whoosh rising past the listener.
    StereoBuffer buf(AUDIO_RATE, 1.0, false);
    buf.rumble(0, 0.92, 0.05, 0.5, 1.0, 1.8, 0);
    buf.sweep(0, 0.78, 220, 1100, 0.25, Wave::SoftSaw, {0.2, 0.3, 0.6, 0.18}, 0);
    return buf.mixdownMono(0.75);
}

std::vector<float> getDiamondEffect() {
    StereoBuffer buf(AUDIO_RATE, 0.6, false);
    arpeggio(buf, 0, 0.05, {84, 88, 91, 96}, 0.4, Wave::Sine, BELL, 0.2);
    buf.note(0.2, 0.25, midiToHz(103), 0.15, Wave::Sine, BELL, 0);
    return buf.mixdownMono(0.7);
}

std::vector<float> levelUpEffect() {
    StereoBuffer buf(AUDIO_RATE, 0.6, false);
    arpeggio(buf, 0, 0.06, {72, 76, 79, 84}, 0.3, Wave::Square, BLIP, 0.06);
    buf.note(0.24, 0.2, midiToHz(88), 0.25, Wave::Triangle, BELL, 0);
    return buf.mixdownMono(0.7);
}

std::vector<float> lightBoomEffect() {
    // The bomb: a bright flash that drops into a long, wide roar full of crackle.
    StereoBuffer buf(AUDIO_RATE, 1.6, false);
    buf.sweep(0, 0.8, 1400, 120, 0.3, Wave::SoftSaw, {0.005, 0.3, 0.5, 0.3}, 0);
    buf.noiseBand(0, 1.6, 300, 150, 3000, 500, 2.4, 2.2, 0);
    buf.crackle(0.05, 1.4, 70, 0.2, 2.5, 0);
    buf.sweep(0, 0.4, 140, 50, 0.3, Wave::Sine, {0.003, 0.2, 0.6, 0.3}, 0);
    return buf.mixdownMono(0.9);
}

std::vector<float> powerfulEffect() {
    // Power surging up into a major chord.
    StereoBuffer buf(AUDIO_RATE, 1.1, false);
    buf.sweep(0, 0.5, 150, 1200, 0.3, Wave::SoftSaw, {0.02, 0.2, 0.8, 0.05}, 0);
    for (int n : {67, 71, 74, 79})
        buf.note(0.5, 0.35, midiToHz(n), 0.16, Wave::Square, {0.005, 0.15, 0.5, 0.25}, 0);
    buf.snare(0.5, 0.3);
    return buf.mixdownMono(0.8);
}

std::vector<float> rewardEffect() {
    StereoBuffer buf(AUDIO_RATE, 0.4, false);
    buf.note(0, 0.08, midiToHz(79), 0.35, Wave::Triangle, BELL, 0);
    buf.note(0.08, 0.2, midiToHz(84), 0.35, Wave::Triangle, BELL, 0);
    buf.note(0.08, 0.2, midiToHz(96), 0.08, Wave::Sine, BELL, 0);
    return buf.mixdownMono(0.7);
}

std::vector<float> shieldLoseEffect() {
    // The bubble fizzles out: a falling tone with crackle.
    StereoBuffer buf(AUDIO_RATE, 0.55, false);
    buf.sweep(0, 0.45, 1000, 180, 0.35, Wave::Triangle, {0.005, 0.2, 0.6, 0.08}, 0);
    buf.rumble(0, 0.5, 0.9, 0.3, 0.35, 5, 0);
    return buf.mixdownMono(0.7);
}

std::vector<float> countdownEffect() {
    StereoBuffer buf(AUDIO_RATE, 0.2, false);
    buf.note(0, 0.08, 880, 0.5, Wave::Square, BLIP, 0);
    buf.note(0, 0.08, 1760, 0.1, Wave::Sine, BLIP, 0);
    return buf.mixdownMono(0.6);
}

std::vector<float> warningEffect() {
    // A two-tone alarm, three times: the boss is coming. A few harmonics only, so that it stays clean, and
    // every sweep fades out well before the sound ends.
    StereoBuffer buf(AUDIO_RATE, 2.4, false);
    const Envelope siren{0.015, 0.05, 0.9, 0.06};
    for (int k = 0; k < 3; ++k) {
        buf.sweep(k * 0.78, 0.34, 520, 760, 0.3, Wave::SoftSaw, siren, 0);
        buf.sweep(k * 0.78 + 0.4, 0.34, 760, 520, 0.3, Wave::SoftSaw, siren, 0);
    }
    return buf.mixdownMono(0.5);
}

std::vector<float> consolidateEffect() {
    // A hammer on metal, then a shimmer as the item takes the new strength.
    StereoBuffer buf(AUDIO_RATE, 0.8, false);
    buf.note(0, 0.02, 1318, 0.4, Wave::Square, {0.001, 0.12, 0.0, 0.1}, 0);
    buf.note(0, 0.02, 1975, 0.25, Wave::Sine, {0.001, 0.3, 0.0, 0.2}, 0);
    buf.hat(0, 0.06, 0.5, 0);
    arpeggio(buf, 0.15, 0.04, {84, 88, 91, 96, 100}, 0.18, Wave::Sine, BELL, 0.25);
    return buf.mixdownMono(0.75);
}

std::vector<float> upgradeEffect() {
    // A short fanfare: the item turns into a better model.
    StereoBuffer buf(AUDIO_RATE, 1.3, false);
    arpeggio(buf, 0, 0.1, {67, 72, 76}, 0.25, Wave::Square, {0.005, 0.1, 0.6, 0.1}, 0.09);
    for (int n : {72, 76, 79, 84})
        buf.note(0.3, 0.6, midiToHz(n), 0.14, Wave::SoftSaw, SWELL, 0);
    buf.note(0.3, 0.6, midiToHz(96), 0.06, Wave::Sine, BELL, 0);
    buf.kick(0.3, 0.4);
    return buf.mixdownMono(0.8);
}

std::vector<float> levelUnlockEffect() {
    // A lock clicks open and a rising chime follows.
    StereoBuffer buf(AUDIO_RATE, 0.9, false);
    buf.hat(0, 0.03, 0.6, 0);
    buf.note(0, 0.015, 2500, 0.3, Wave::Square, {0.001, 0.03, 0.0, 0.02}, 0);
    buf.hat(0.07, 0.03, 0.5, 0);
    arpeggio(buf, 0.15, 0.07, {76, 79, 83, 88}, 0.28, Wave::Triangle, BELL, 0.3);
    return buf.mixdownMono(0.7);
}

std::vector<float> openTransformEffect() {
    // A magical swirl rising into a bright chord: the prize is revealed.
    StereoBuffer buf(AUDIO_RATE, 1.3, false);
    buf.sweep(0, 0.7, 300, 1500, 0.12, Wave::Sine, {0.1, 0.2, 0.8, 0.1}, 0);
    arpeggio(buf, 0, 0.06, {72, 76, 79, 83, 84, 88, 91, 95}, 0.12, Wave::Sine, BELL, 0.2);
    for (int n : {72, 79, 84, 88})
        buf.note(0.6, 0.5, midiToHz(n), 0.1, Wave::Triangle, SWELL, 0);
    return buf.mixdownMono(0.75);
}

} // namespace artgen
