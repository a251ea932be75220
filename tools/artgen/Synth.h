// A tiny software synthesizer: voices rendered into a stereo buffer that wraps around, for seamless loops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace artgen {

enum class Wave { Sine, Triangle, SoftSaw, Square };

struct Envelope {
    double attack = 0.01, decay = 0.1, sustain = 0.7, release = 0.2; // seconds, level 0..1
};

class StereoBuffer {
  public:
    StereoBuffer(int sampleRate, double seconds);
    int sampleRate() const { return rate_; }
    size_t frames() const { return left_.size(); }
    // Adds a sample at frame i, wrapping past the end so that tails ring into the loop's start.
    void add(size_t i, double l, double r) {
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
    // Peak-normalises to the level with a gentle saturation, then interleaves.
    std::vector<float> mixdown(double peak) const;
    std::vector<float> mixdownMono(double peak) const;

  private:
    int rate_;
    std::vector<double> left_, right_;
    std::uint32_t noiseState_ = 0x9E3779B9u;
    double noise();
};

double midiToHz(int midi);

} // namespace artgen
