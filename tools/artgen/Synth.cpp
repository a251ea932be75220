#include "Synth.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {

constexpr double PI = 3.14159265358979323846;

// A band-limited oscillator: the wave as a sum of its harmonics, each faded out as it nears the top of the
// band, so that no partial folds back below half the sample rate (no aliasing, however high the note or
// fast the sweep). The harmonics come from one sine and cosine by the angle-sum recurrence.
constexpr int HARMONICS = 16;

struct HarmonicTable {
    double amp[HARMONICS + 1] = {};
};

// Amplitudes of the harmonics 1..16: a triangle (odd, 1/k², alternating), a saw that darkens as it rises and
// a square of odd harmonics, each scaled near the level of its naive wave.
HarmonicTable makeTable(Wave wave) {
    HarmonicTable t;
    for (int k = 1; k <= HARMONICS; ++k) {
        switch (wave) {
        case Wave::Triangle: t.amp[k] = (k % 2) ? 0.82 * ((k / 2) % 2 ? -1.0 : 1.0) / (k * k) : 0; break;
        case Wave::SoftSaw: t.amp[k] = 0.5 * std::exp(-0.12 * (k - 1)) / k; break;
        case Wave::Square: t.amp[k] = (k % 2) ? 0.72 * std::exp(-0.06 * (k - 1)) / k : 0; break;
        case Wave::Sine: t.amp[k] = k == 1; break;
        }
    }
    return t;
}

const HarmonicTable TABLES[] = {makeTable(Wave::Sine), makeTable(Wave::Triangle), makeTable(Wave::SoftSaw),
                                makeTable(Wave::Square)};

double oscillator(Wave wave, double phase, double freq, int rate) {
    const double p = phase - std::floor(phase);
    const double s1 = std::sin(2 * PI * p);
    if (wave == Wave::Sine) return s1;
    const double c2 = 2 * std::cos(2 * PI * p);
    // Harmonics fade out between 16 and 19 kHz (or 0.36 and 0.43 of the rate, when that is lower).
    const double top = std::min(19000.0, 0.43 * rate), fade = std::min(3000.0, 0.07 * rate);
    const double* amp = TABLES[static_cast<int>(wave)].amp;
    const int count = std::min(HARMONICS, static_cast<int>(top / std::max(freq, 1.0)));
    double prev = 0, cur = s1, sum = 0;
    for (int k = 1; k <= count; ++k) {
        const double f = k * freq;
        const double taper = f > top - fade ? (top - f) / fade : 1.0;
        sum += amp[k] * taper * cur;
        const double next = c2 * cur - prev; // sin((k + 1) x) = 2 cos x sin(k x) − sin((k − 1) x)
        prev = cur;
        cur = next;
    }
    return sum;
}

// A 2 ms rise for drums and noise: a hit that starts at full level clicks.
double onset(double t) {
    return t < 0.002 ? 0.5 - 0.5 * std::cos(PI * t / 0.002) : 1.0;
}

double envelopeAt(const Envelope& e, double t, double length) {
    // Every note rises over 3 ms at least, along a half cosine: a sudden start clicks across the band.
    const double attack = std::max(e.attack, 0.003);
    double level;
    if (t < attack)
        level = 0.5 - 0.5 * std::cos(PI * t / attack);
    else if (t < attack + e.decay)
        level = 1 - (1 - e.sustain) * (t - attack) / e.decay;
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
        const double v = oscillator(wave, phase, freq * (1 + vib), rate_) * envelopeAt(env, t, length);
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
        const double v = std::sin(2 * PI * phase) * std::exp(-t * 14) * gain * onset(t);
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
        const double v = bright * std::exp(-t * 60) * onset(t);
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
        const double v =
            (low * std::exp(-t * 22) * 0.8 + std::sin(2 * PI * phase) * std::exp(-t * 30) * 0.5) * onset(t);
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
        const double v =
            (std::sin(2 * PI * phase) * std::exp(-t * 8) + noise() * 0.08 * std::exp(-t * 50)) * onset(t);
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
        const double f = f0 * std::pow(f1 / f0, u);
        phase += f / rate_;
        const double v = oscillator(wave, phase, f, rate_) * envelopeAt(env, t, length);
        add(first + i, v * gl, v * gr);
    }
}

void StereoBuffer::rumble(double start, double length, double c0, double c1, double gain, double decay,
                          double pan) {
    const size_t first = static_cast<size_t>(std::lround(start * rate_));
    const size_t count = static_cast<size_t>(length * rate_);
    const double gl = gain * std::sqrt((1 - pan) / 2), gr = gain * std::sqrt((1 + pan) / 2);
    double low = 0, low2 = 0;
    // The cutoffs are one-pole coefficients at 22050 Hz; at another rate the same corner needs its own.
    const double scale = 22050.0 / rate_;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate_;
        const double u = t / length;
        const double cutoff = 1 - std::pow(1 - std::clamp(c0 + (c1 - c0) * u, 0.0, 0.999), scale);
        low += (noise() - low) * cutoff;
        low2 += (low - low2) * cutoff;
        const double fadeIn = std::min(1.0, t / 0.004), fadeOut = std::min(1.0, (length - t) / 0.05);
        const double v = low2 * std::exp(-t * decay) * fadeIn * fadeOut;
        add(first + i, v * gl, v * gr);
    }
}

void StereoBuffer::noiseBand(double start, double length, double low0, double low1, double high0,
                             double high1, double gain, double decay, double pan) {
    const size_t first = static_cast<size_t>(std::lround(start * rate_));
    const size_t count = static_cast<size_t>(length * rate_);
    const double gl = gain * std::sqrt((1 - pan) / 2), gr = gain * std::sqrt((1 + pan) / 2);
    const auto coefficient = [&](double hz) { return 1 - std::exp(-2 * PI * hz / rate_); };
    double lowA = 0, lowB = 0, floorA = 0, floorB = 0; // two low-passes for the top, two for the bottom
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate_;
        const double u = t / length;
        const double top = coefficient(high0 * std::pow(high1 / high0, u));
        const double bottom = coefficient(low0 * std::pow(low1 / low0, u));
        const double n = noise();
        lowA += (n - lowA) * top;
        lowB += (lowA - lowB) * top;
        floorA += (lowB - floorA) * bottom;
        floorB += (floorA - floorB) * bottom;
        const double fadeOut = std::min(1.0, (length - t) / 0.05);
        const double v = (lowB - floorB) * std::exp(-t * decay) * onset(t) * fadeOut;
        add(first + i, v * gl, v * gr);
    }
}

void StereoBuffer::crackle(double start, double length, double popsPerSecond, double gain, double decay,
                           double pan) {
    const size_t first = static_cast<size_t>(std::lround(start * rate_));
    const size_t count = static_cast<size_t>(length * rate_);
    const size_t pop = static_cast<size_t>(0.004 * rate_);
    const double gl = gain * std::sqrt((1 - pan) / 2), gr = gain * std::sqrt((1 + pan) / 2);
    for (size_t i = 0; i + pop < count; ++i) {
        const double t = static_cast<double>(i) / rate_;
        const double chance = popsPerSecond * std::exp(-t * decay) / rate_;
        if ((noise() + 1) / 2 >= chance) continue;
        // One pop: a few milliseconds of bright noise, its level drawn at random, rising and falling smoothly.
        const double level = 0.4 + 0.6 * (noise() + 1) / 2;
        double previous = 0;
        for (size_t k = 0; k < pop; ++k) {
            const double n = noise();
            const double shape = std::sin(PI * static_cast<double>(k) / pop);
            const double v = (n - 0.6 * previous) * shape * shape * level;
            previous = n;
            add(first + i + k, v * gl, v * gr);
        }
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

namespace {

// A sound as a phone speaker plays it: mono, through a fourth-order 300 Hz high-pass.
std::vector<double> phoneBand(const std::vector<float>& samples, int channels, int rate) {
    HighPass a(300, rate), b(300, rate);
    std::vector<double> out(samples.size() / static_cast<size_t>(channels));
    for (size_t i = 0; i < out.size(); ++i) {
        double m = 0;
        for (int c = 0; c < channels; ++c)
            m += samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
        out[i] = b.step(a.step(m / channels));
    }
    return out;
}

double toDb(double power) {
    return 10 * std::log10(std::max(power, 1e-12));
}

} // namespace

double effectLoudnessDb(const std::vector<float>& mono, int rate) {
    const std::vector<double> y = phoneBand(mono, 1, rate);
    std::vector<double> sq(y.size() + 1, 0.0); // running sums of squares
    for (size_t i = 0; i < y.size(); ++i)
        sq[i + 1] = sq[i] + y[i] * y[i];
    const size_t window = std::min(y.size(), static_cast<size_t>(0.3 * rate));
    double best = 0;
    for (size_t i = 0; window > 0 && i + window <= y.size(); i += std::max<size_t>(1, rate / 200))
        best = std::max(best, (sq[i + window] - sq[i]) / window);
    return toDb(best);
}

double musicLoudnessDb(const std::vector<float>& interleaved, int rate) {
    const std::vector<double> y = phoneBand(interleaved, 2, rate);
    double sum = 0;
    for (double v : y)
        sum += v * v;
    return toDb(y.empty() ? 0 : sum / y.size());
}

std::vector<float> withGain(std::vector<float> samples, double gainDb) {
    const double gain = std::pow(10.0, gainDb / 20);
    for (float& v : samples) {
        double x = v * gain;
        // A safety knee: what would still pass 0.8 is rounded off towards 0.88 (−1.1 dB) instead of cut.
        if (std::abs(x) > 0.8) x = std::copysign(0.8 + 0.08 * std::tanh((std::abs(x) - 0.8) / 0.08), x);
        v = static_cast<float>(x);
    }
    return samples;
}

std::vector<float> StereoBuffer::mixdown(double peak) const {
    double maxAbs = 1e-9;
    for (size_t i = 0; i < left_.size(); ++i)
        maxAbs = std::max({maxAbs, std::abs(left_[i]), std::abs(right_[i])});
    // Linear: a saturating curve would add harmonics of its own, above the band and folded back into it.
    const double k = peak / maxAbs;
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
        out[2 * i] = static_cast<float>(left_[i] * k * g);
        out[2 * i + 1] = static_cast<float>(right_[i] * k * g);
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
