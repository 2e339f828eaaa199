/*
 * Builds one-shot sounds from double-precision primitives: seeded noise bursts feed two-pole
 * resonators and biquad filters, mixInto sums the results, fadeOut shapes them, and toPcm16 scales
 * them to 16-bit. Filters and resonators start from zero state on each call, so their output
 * depends only on their input and the Rng's seed.
 */
#include "synth_dsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qf::synth {
namespace {

constexpr double ln1000 = 6.907755278982137; // 60 dB

struct Biquad {
    double b0, b1, b2, a1, a2;

    Signal run(const Signal &in) const {
        Signal out(in.size());
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (size_t i = 0; i < in.size(); ++i) {
            const double y = b0 * in[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = in[i], y2 = y1, y1 = y;
            out[i] = y;
        }
        return out;
    }
};

// Butterworth sections (Q = 1/sqrt 2, so alpha = sin w / sqrt 2) after the audio EQ cookbook.
Biquad cookbook(double hz, bool high) {
    // Normalised angular frequency in radians per sample; 1000 Hz gives about 0.1425.
    const double w = 2 * std::numbers::pi * hz / sampleRate;
    const double alpha = std::sin(w) / std::numbers::sqrt2;
    const double c = std::cos(w);
    const double a0 = 1 + alpha;
    const double edge = high ? (1 + c) / 2 : (1 - c) / 2;
    const double middle = high ? -(1 + c) : 1 - c;
    return {edge / a0, middle / a0, edge / a0, -2 * c / a0, (1 - alpha) / a0};
}

} // namespace

// Rounds to the nearest sample: 39 ms is 1719.9 samples, so 1720.
int samplesFor(double ms) { return int(std::lround(ms * sampleRate / 1000.0)); }

std::uint64_t Rng::next() {
    std::uint64_t z = (m_state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// The top 53 bits scaled by 2^-52 span [0, 2), which the minus one shifts to [-1, 1).
double Rng::uniform() { return double(next() >> 11) * 0x1.0p-52 - 1.0; }

// Because uniform stays below 1, the result lies in [low, high).
double Rng::between(double low, double high) { return low + (uniform() + 1) / 2 * (high - low); }

Signal noiseBurst(int length, double decayMs, Rng &rng) {
    Signal s(length);
    // The envelope falls by a factor of e every decayMs; 0.8 ms is 35.28 samples.
    const double perSample = std::exp(-1000.0 / (decayMs * sampleRate));
    double envelope = 1;
    for (auto &v : s) {
        v = rng.uniform() * envelope;
        envelope *= perSample;
    }
    return s;
}

Signal resonate(const Signal &excitation, double hz, double t60Ms) {
    // Pole radius chosen so that r raised to the T60 sample count is 1/1000; 42 ms is 1852.2
    // samples, giving r of about 0.9963.
    const double r = std::exp(-ln1000 * 1000.0 / (t60Ms * sampleRate));
    const double c = 2 * r * std::cos(2 * std::numbers::pi * hz / sampleRate);
    Signal out(excitation.size());
    double y1 = 0, y2 = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double y = excitation[i] + c * y1 - r * r * y2;
        y2 = y1, y1 = y;
        out[i] = y;
    }
    return normalized(std::move(out));
}

Signal highPass(const Signal &in, double hz) { return cookbook(hz, true).run(in); }

Signal lowPass(const Signal &in, double hz) { return cookbook(hz, false).run(in); }

double peakOf(const Signal &s) {
    double peak = 0;
    for (double v : s) peak = std::max(peak, std::abs(v));
    return peak;
}

Signal normalized(Signal s) {
    const double peak = peakOf(s);
    // An all-zero signal comes back unchanged, with no division.
    if (peak > 0)
        for (auto &v : s) v /= peak;
    return s;
}

void mixInto(Signal &out, const Signal &part, double gain, double atMs) {
    const size_t start = size_t(samplesFor(atMs));
    // A start at or past the end of out adds nothing.
    for (size_t i = 0; i < part.size() && start + i < out.size(); ++i) out[start + i] += gain * part[i];
}

void fadeOut(Signal &s, double endMs, double fadeMs) {
    const size_t end = std::min(s.size(), size_t(samplesFor(endMs)));
    // The fade is clipped to the samples before end; 4 ms is 176 samples.
    const size_t n = std::min(end, size_t(samplesFor(fadeMs)));
    for (size_t i = 0; i < n; ++i) {
        const double x = double(i + 1) / double(n); // 1/n .. 1: the last faded sample is exactly 0
        s[end - n + i] *= 0.5 * (1 + std::cos(std::numbers::pi * x));
    }
    std::fill(s.begin() + std::ptrdiff_t(end), s.end(), 0.0);
}

std::vector<std::int16_t> toPcm16(const Signal &s, double peak) {
    // The 1e-12 floor turns a silent signal into zeros; a peak of 0.89 maps the loudest sample to
    // 29163.
    const double scale = peak * 32767.0 / std::max(peakOf(s), 1e-12);
    std::vector<std::int16_t> pcm(s.size());
    for (size_t i = 0; i < s.size(); ++i)
        pcm[i] = std::int16_t(std::clamp(std::lround(s[i] * scale), -32767L, 32767L));
    return pcm;
}

} // namespace qf::synth
