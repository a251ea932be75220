#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr double PI = 3.14159265358979323846;

double oscillator(Wave wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
    case Wave::Sine:
        return std::sin(2 * PI * p);
    case Wave::Triangle:
        return 4 * std::abs(p - 0.5) - 1;
    case Wave::SoftSaw: { // first four harmonics only: bright but not buzzy
        // The harmonics from one sine and cosine by the multiple-angle formulas.
        const double s1 = std::sin(2 * PI * p), c1 = std::cos(2 * PI * p);
        const double s2 = 2 * s1 * c1, c2 = 1 - 2 * s1 * s1;
        const double s3 = s1 * (3 - 4 * s1 * s1), s4 = 2 * s2 * c2;
        return (s1 + s2 / 2 + s3 / 3 + s4 / 4) * 0.55;
    }
    case Wave::Square: {
        const double s = std::sin(2 * PI * p), s2 = s * s;
        const double s3 = s * (3 - 4 * s2), s5 = s * (5 - 20 * s2 + 16 * s2 * s2);
        return (s + s3 / 3 + s5 / 5) * 0.8;
    }
    }
    return 0;
}

double envelopeAt(const Envelope& e, double t, double length) {
    double level;
    if (t < e.attack)
        level = t / e.attack;
    else if (t < e.attack + e.decay)
        level = 1 - (1 - e.sustain) * (t - e.attack) / e.decay;
    else
        level = e.sustain;
    if (t > length) level *= std::max(0.0, 1 - (t - length) / e.release);
    return level;
}

} // namespace

double midiToHz(int midi) {
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

StereoBuffer::StereoBuffer(int sampleRate, double seconds, bool loop)
    : rate_(sampleRate), loop_(loop), left_(static_cast<size_t>(std::lround(sampleRate * seconds)), 0.0),
      right_(left_.size(), 0.0) {}

double StereoBuffer::noise() {
    // xorshift32: the same noise on every machine.
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    return noiseState_ / 2147483647.5 - 1.0;
}

void StereoBuffer::note(double start, double length, double freq, double gain, Wave wave, Envelope env,
                        double pan, double vibrato) {
    const size_t first = static_cast<size_t>(std::lround(start * rate_));
    const size_t count = static_cast<size_t>((length + env.release) * rate_);
    const double gl = gain * std::sqrt((1 - pan) / 2), gr = gain * std::sqrt((1 + pan) / 2);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate_;
        // Vibrato fades in after the attack, as a player would.
        const double vib = vibrato == 0 ? 0 : vibrato * std::min(1.0, t / 0.3) * std::sin(2 * PI * 5.5 * t);
        phase += freq * (1 + vib) / rate_;
        const double v = oscillator(wave, phase) * envelopeAt(env, t, length);
        add(first + i, v * gl, v * gr);
    }
}

void StereoBuffer::kick(double start, double gain) {
    const size_t first = static_cast<size_t>(std::lround(start * rate_));
    const size_t count = static_cast<size_t>(0.25 * rate_);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate_;
        phase += (45 + 110 * std::exp(-t * 35)) / rate_;
        const double v = std::sin(2 * PI * phase) * std::exp(-t * 14) * gain;
        add(first + i, v, v);
    }
}

void StereoBuffer::hat(double start, double length, double gain, double pan) {
    const size_t first = static_cast<size_t>(std::lround(start * rate_));
    const size_t count = static_cast<size_t>(length * rate_);
    const double gl = gain * std::sqrt((1 - pan) / 2), gr = gain * std::sqrt((1 + pan) / 2);
    double previous = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate_;
        const double n = noise();
        const double bright = n - previous; // a first difference keeps only the hiss
        previous = n;
        // A short attack: a hit that starts at full level clicks.
        const double v = bright * std::exp(-t * 60) * std::min(1.0, t / 0.0015);
        add(first + i, v * gl, v * gr);
    }
}

void StereoBuffer::snare(double start, double gain, double pan) {
    const size_t first = static_cast<size_t>(std::lround(start * rate_));
    const size_t count = static_cast<size_t>(0.2 * rate_);
    const double gl = gain * std::sqrt((1 - pan) / 2), gr = gain * std::sqrt((1 + pan) / 2);
    double phase = 0, low = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate_;
        phase += (180 + 60 * std::exp(-t * 40)) / rate_;
        low += (noise() - low) * 0.5;
        const double v = low * std::exp(-t * 22) * 0.8 + std::sin(2 * PI * phase) * std::exp(-t * 30) * 0.5;
        add(first + i, v * gl, v * gr);
    }
}

void StereoBuffer::tom(double start, double freq, double gain, double pan) {
    const size_t first = static_cast<size_t>(std::lround(start * rate_));
    const size_t count = static_cast<size_t>(0.45 * rate_);
    const double gl = gain * std::sqrt((1 - pan) / 2), gr = gain * std::sqrt((1 + pan) / 2);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate_;
        phase += freq * (0.7 + 0.3 * std::exp(-t * 12)) / rate_;
        const double v = std::sin(2 * PI * phase) * std::exp(-t * 8) + noise() * 0.08 * std::exp(-t * 50);
        add(first + i, v * gl, v * gr);
    }
}

void StereoBuffer::sweep(double start, double length, double f0, double f1, double gain, Wave wave,
                         Envelope env, double pan) {
    const size_t first = static_cast<size_t>(std::lround(start * rate_));
    const size_t count = static_cast<size_t>((length + env.release) * rate_);
    const double gl = gain * std::sqrt((1 - pan) / 2), gr = gain * std::sqrt((1 + pan) / 2);
    double phase = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate_;
        const double u = std::min(1.0, t / length);
        phase += f0 * std::pow(f1 / f0, u) / rate_;
        const double v = oscillator(wave, phase) * envelopeAt(env, t, length);
        add(first + i, v * gl, v * gr);
    }
}

void StereoBuffer::rumble(double start, double length, double c0, double c1, double gain, double decay,
                          double pan) {
    const size_t first = static_cast<size_t>(std::lround(start * rate_));
    const size_t count = static_cast<size_t>(length * rate_);
    const double gl = gain * std::sqrt((1 - pan) / 2), gr = gain * std::sqrt((1 + pan) / 2);
    double low = 0, low2 = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate_;
        const double u = t / length;
        const double cutoff = c0 + (c1 - c0) * u;
        low += (noise() - low) * cutoff;
        low2 += (low - low2) * cutoff;
        const double fadeIn = std::min(1.0, t / 0.004), fadeOut = std::min(1.0, (length - t) / 0.05);
        const double v = low2 * std::exp(-t * decay) * fadeIn * fadeOut;
        add(first + i, v * gl, v * gr);
    }
}

void StereoBuffer::room(double wet) {
    struct Tap {
        double ms, gain;
        bool cross;
    };
    // Different delays on each side, alternating between the own and the other channel.
    constexpr Tap LEFT[] = {{13, 0.32, true},  {29, 0.24, false}, {43, 0.2, true},
                            {67, 0.14, false}, {89, 0.11, true},  {131, 0.07, false}};
    constexpr Tap RIGHT[] = {{17, 0.32, true},  {31, 0.24, false}, {47, 0.2, true},
                             {71, 0.14, false}, {97, 0.11, true},  {139, 0.07, false}};
    const std::vector<double> l = left_, r = right_;
    const size_t n = l.size();
    const auto delayed = [&](const std::vector<double>& v, size_t i, double ms) {
        const size_t d = static_cast<size_t>(ms * rate_ / 1000);
        if (i >= d) return v[i - d];
        return loop_ ? v[(i + n - d % n) % n] : 0.0;
    };
    for (size_t i = 0; i < n; ++i) {
        double el = 0, er = 0;
        for (const Tap& t : LEFT)
            el += t.gain * delayed(t.cross ? r : l, i, t.ms);
        for (const Tap& t : RIGHT)
            er += t.gain * delayed(t.cross ? l : r, i, t.ms);
        left_[i] += wet * el;
        right_[i] += wet * er;
    }
}

void StereoBuffer::highPass(double cutoff) {
    for (std::vector<double>* ch : {&left_, &right_}) {
        HighPass f(cutoff, rate_);
        // A loop is filtered twice round, keeping the second pass, so that its seam carries the filter's
        // state.
        if (loop_)
            for (double v : *ch)
                f.step(v);
        for (double& v : *ch)
            v = f.step(v);
    }
}

HighPass::HighPass(double cutoff, int rate) {
    const double k = std::tan(PI * cutoff / rate), q = std::sqrt(0.5);
    const double norm = 1 / (1 + k / q + k * k);
    b0_ = norm;
    b1_ = -2 * norm;
    b2_ = norm;
    a1_ = 2 * (k * k - 1) * norm;
    a2_ = (1 - k / q + k * k) * norm;
}

double HighPass::step(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return y;
}

double effectLoudnessDb(const std::vector<float>& mono, int rate) {
    HighPass f(100, rate);
    std::vector<double> sq(mono.size() + 1, 0.0); // running sums of squares
    for (size_t i = 0; i < mono.size(); ++i) {
        const double y = f.step(mono[i]);
        sq[i + 1] = sq[i] + y * y;
    }
    const size_t window = std::min(mono.size(), static_cast<size_t>(0.3 * rate));
    double best = 0;
    for (size_t i = 0; window > 0 && i + window <= mono.size(); i += std::max<size_t>(1, rate / 200))
        best = std::max(best, (sq[i + window] - sq[i]) / window);
    return 10 * std::log10(std::max(best, 1e-12));
}

std::vector<float> withLoudness(std::vector<float> mono, int rate, double targetDb) {
    const double gain = std::pow(10.0, (targetDb - effectLoudnessDb(mono, rate)) / 20);
    float peak = 0;
    for (float& v : mono) {
        v = static_cast<float>(v * gain);
        peak = std::max(peak, std::abs(v));
    }
    // Peaks above full scale are rounded off rather than cut, as the mixdown does.
    if (peak > 0.95f)
        for (float& v : mono)
            v = static_cast<float>(std::tanh(v / 0.95) * 0.95);
    return mono;
}

std::vector<float> StereoBuffer::mixdown(double peak) const {
    double maxAbs = 1e-9;
    for (size_t i = 0; i < left_.size(); ++i)
        maxAbs = std::max({maxAbs, std::abs(left_[i]), std::abs(right_[i])});
    const double k = 1.3 / maxAbs;
    const double norm = peak / std::tanh(1.3);
    std::vector<float> out(left_.size() * 2);
    const size_t n = left_.size();
    const double fadeIn = 0.0015 * rate_, fadeOut = 0.02 * rate_;
    for (size_t i = 0; i < n; ++i) {
        // A one-shot rises over 1.5 ms and fades over its last 20 ms, so it neither starts nor ends with a
        // click; a loop runs on into its own start.
        double g = 1;
        if (!loop_) {
            g = std::min(1.0, static_cast<double>(i) / fadeIn);
            const double left = static_cast<double>(n - 1 - i) / fadeOut;
            if (left < 1) g *= 0.5 - 0.5 * std::cos(PI * left);
        }
        out[2 * i] = static_cast<float>(std::tanh(left_[i] * k) * norm * g);
        out[2 * i + 1] = static_cast<float>(std::tanh(right_[i] * k) * norm * g);
    }
    return out;
}

std::vector<float> StereoBuffer::mixdownMono(double peak) const {
    const auto stereo = mixdown(peak);
    std::vector<float> out(left_.size());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = (stereo[2 * i] + stereo[2 * i + 1]) / 2;
    return out;
}

} // namespace artgen
