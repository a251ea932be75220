// A tiny software synthesizer: voices rendered into a stereo buffer that wraps around, for seamless loops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace artgen {

// Effects and music are written at the output device's rate, for their highs.
inline constexpr int AUDIO_RATE = 44100;
inline constexpr int MUSIC_RATE = 44100;

enum class Wave { Sine, Triangle, SoftSaw, Square };

struct Envelope {
    double attack = 0.01, decay = 0.1, sustain = 0.7, release = 0.2; // seconds, level 0..1
};

class StereoBuffer {
  public:
    // A looping buffer wraps tails into its start; a one-shot one drops what rings past its end.
    StereoBuffer(int sampleRate, double seconds, bool loop = true);
    int sampleRate() const { return rate_; }
    size_t frames() const { return left_.size(); }
    // Adds a sample at frame i, wrapping past the end so that tails ring into the loop's start.
    void add(size_t i, double l, double r) {
        if (!loop_ && i >= left_.size()) return;
        const size_t k = i % left_.size();
        left_[k] += l;
        right_[k] += r;
    }
    // A pitched note: start and length in seconds, pan −1 (left) .. 1 (right).
    void note(double start, double length, double freq, double gain, Wave wave, Envelope env, double pan,
              double vibrato = 0);
    // A short kick: a falling sine.
    void kick(double start, double gain);
    // A hi-hat: a burst of bright noise.
    void hat(double start, double length, double gain, double pan);
    // A snare: a noise crack over a short tone.
    void snare(double start, double gain, double pan = 0);
    // A low drum: a tom or taiko hit, pitch falling from freq.
    void tom(double start, double freq, double gain, double pan = 0);
    // A pitch glide from f0 to f1 (exponential) over the note's length.
    void sweep(double start, double length, double f0, double f1, double gain, Wave wave, Envelope env,
               double pan);
    // Noise through a low-pass whose cutoff glides from c0 to c1 (0..1, fraction of the band), decaying
    // at the rate given (per second).
    void rumble(double start, double length, double c0, double c1, double gain, double decay, double pan);
    // Noise through a band whose corners glide from (low0, high0) to (low1, high1) Hz, decaying at the rate
    // given (per second): the body of an explosion.
    void noiseBand(double start, double length, double low0, double low1, double high0, double high1,
                   double gain, double decay, double pan);
    // Crackle: short bright pops at random moments, thinning out at the decay rate (per second).
    void crackle(double start, double length, double popsPerSecond, double gain, double decay, double pan);
    // A short stereo room: early reflections that cross between the channels widen the image. Wraps in a
    // looping buffer.
    void room(double wet);
    // Cuts the low end below cutoff (second order), so that the weight sits where small speakers play.
    void highPass(double cutoff);
    // Peak-normalises to the level, then interleaves.
    std::vector<float> mixdown(double peak) const;
    std::vector<float> mixdownMono(double peak) const;

  private:
    int rate_;
    bool loop_;
    std::vector<double> left_, right_;
    std::uint32_t noiseState_ = 0x9E3779B9u;
    double noise();
};

double midiToHz(int midi);

// A second-order Butterworth high-pass, run sample by sample.
class HighPass {
  public:
    HighPass(double cutoff, int rate);
    double step(double x);

  private:
    double b0_, b1_, b2_, a1_, a2_, x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Loudness as a phone speaker plays it (mono, through a 300 Hz high-pass), in dB of mean square: of an
// effect, its loudest 300 ms (the whole sound when shorter); of a stereo loop, the whole loop.
double effectLoudnessDb(const std::vector<float>& mono, int rate);
double musicLoudnessDb(const std::vector<float>& interleaved, int rate);
// Scales samples by the gain given, rounding off the rare peak that would pass 0.8.
std::vector<float> withGain(std::vector<float> samples, double gainDb);

} // namespace artgen
