#pragma once

#include <cstdint>
#include <vector>

// Small building blocks for physically flavoured one-shot sounds: seeded noise, damped modal resonators
// and second-order filters. Everything is plain double-precision arithmetic with our own random source,
// so the same seed gives the same samples on every machine.
namespace qf::synth {

inline constexpr int sampleRate = 44100;

using Signal = std::vector<double>;

int samplesFor(double ms);

// SplitMix64: tiny, fast and fully specified (std distributions are not portable across libraries).
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next();
    double uniform(); // [-1, 1)
    double between(double low, double high);

private:
    std::uint64_t m_state;
};

// White noise under an exponential envelope: the raw impact of metal on metal or on rubber.
Signal noiseBurst(int length, double decayMs, Rng &rng);

// A struck mode: a two-pole resonator at `hz` whose ring falls by 60 dB in `t60Ms`.
Signal resonate(const Signal &excitation, double hz, double t60Ms);

Signal highPass(const Signal &in, double hz);
Signal lowPass(const Signal &in, double hz);

double peakOf(const Signal &s);
Signal normalized(Signal s);

// Adds `gain` x `part` into `out` starting `atMs` in; whatever runs past the end is dropped.
void mixInto(Signal &out, const Signal &part, double gain, double atMs = 0);

// A raised-cosine fade that reaches true silence at `endMs`; everything after it is silent too.
void fadeOut(Signal &s, double endMs, double fadeMs);

// Scales to the given peak and rounds to 16-bit PCM.
std::vector<std::int16_t> toPcm16(const Signal &s, double peak);

} // namespace qf::synth
