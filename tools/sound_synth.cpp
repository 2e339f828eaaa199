#include "sound_synth.h"

#include "synth_dsp.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace qf::synth {
namespace {

constexpr std::uint64_t machineSeed = 1947;
constexpr double keyPeak = 0.89; // -1 dBFS: room for the mixer's level variation

// One ringing part of the machine, excited by its own short noise burst.
struct Mode {
    double hz, t60Ms, gain, exciteMs = 0.8;
};

// Metal striking metal: a band-limited noise snap plus the parts it sets ringing.
struct Impact {
    double snapGain, snapDecayMs, snapLowCutHz;
    std::vector<Mode> modes;
    double snapHighCutHz = 16000;
};

Signal strike(int length, const Impact &impact, Rng &rng) {
    Signal out(length);
    const Signal snap = noiseBurst(length, impact.snapDecayMs, rng);
    mixInto(out, lowPass(highPass(snap, impact.snapLowCutHz), impact.snapHighCutHz), impact.snapGain);
    for (const Mode &m : impact.modes)
        mixInto(out, resonate(noiseBurst(length, m.exciteMs, rng), m.hz, m.t60Ms), m.gain);
    return normalized(std::move(out));
}

// A type bar hitting ribbon and platen: the frame's body resonance (550 to 630 Hz, one per variant)
// carries the tail; the bar's own bright ring and the platen's rubber thud sit under the snap, and the
// escapement lets the carriage go a few milliseconds later.
Signal keyClick(int variant, Rng &rng) {
    const double lengthMs = 39 + variant;
    const int n = samplesFor(lengthMs);
    Signal out = strike(n,
                        {0.9, 0.35, 1800,
                         {{550.0 + 20 * variant, 42, 0.75, 0.9},
                          {rng.between(2700, 3100), 11, 0.32, 0.5},
                          {rng.between(4200, 4700), 7, 0.2, 0.4},
                          {165, 18, 0.3, 1.6}}},
                        rng);
    mixInto(out, highPass(noiseBurst(n, 0.25, rng), 2500), 0.22, rng.between(6.5, 9));
    fadeOut(out, lengthMs, 4);
    return out;
}

// The wide space bar: a duller, lower click with more platen in it.
Signal spaceBar(Rng &rng) {
    Signal out = strike(samplesFor(42),
                        {1.2, 0.6, 900, {{480, 38, 0.8, 1.2}, {130, 22, 0.45, 2}, {2300, 8, 0.12, 0.5}}, 4000},
                        rng);
    fadeOut(out, 42, 4);
    return out;
}

// The carriage stepping back one tooth: short and dry, little body.
Signal backspace(Rng &rng) {
    Signal out = strike(samplesFor(34),
                        {0.9, 0.3, 2200, {{1150, 9, 0.45, 0.5}, {2600, 6, 0.3, 0.4}, {700, 14, 0.3, 0.8}}}, rng);
    fadeOut(out, 34, 3);
    return out;
}

// The return lever: the line-space ratchet clicks three times while the carriage runs home, faintly
// rattling, and the carriage hits its stop with a ring; then the machine is still.
Signal carriageReturn(Rng &rng) {
    Signal out(samplesFor(400));
    const double clickTimes[] = {0, 30, 60};
    const double clickGains[] = {0.75, 0.8, 0.85};
    for (int i = 0; i < 3; ++i) {
        const Impact pawl{0.8, 0.3, 2000,
                          {{rng.between(1700, 1900), 12, 0.45, 0.5},
                           {rng.between(3300, 3700), 7, 0.25, 0.4},
                           {420, 20, 0.35, 1}}};
        mixInto(out, strike(samplesFor(50), pawl, rng), clickGains[i], clickTimes[i]);
    }
    Signal rattle = lowPass(highPass(noiseBurst(samplesFor(45), 30, rng), 300), 1400);
    fadeOut(rattle, 45, 20);
    mixInto(out, normalized(rattle), 0.05, 66);
    const Impact stop{1.0, 0.4, 1500, {{1250, 45, 0.6, 0.7}, {2750, 38, 0.35, 0.5}, {150, 30, 0.4, 2}}};
    mixInto(out, strike(samplesFor(70), stop, rng), 1.0, 110);
    fadeOut(out, 175, 30);
    return out;
}

// The margin bell: a struck 2500 Hz tone with its octave, losing a fifth of its level every 100 ms
// (the octave a little faster, as on a real bell), ending in silence.
Signal bell(Rng &rng) {
    const double lengthMs = 1200;
    const int n = samplesFor(lengthMs);
    Signal out(n);
    const double twoPi = 2 * std::numbers::pi;
    for (int i = 0; i < n; ++i) {
        const double t = double(i) / sampleRate;
        const double attack = 1 - std::exp(-t / 0.0003);
        out[i] = attack * (std::pow(0.8, t / 0.1) * std::sin(twoPi * 2500 * t) +
                           0.28 * std::pow(0.68, t / 0.1) * std::sin(twoPi * 5000 * t + 0.6));
    }
    mixInto(out, highPass(noiseBurst(n, 0.4, rng), 3000), 0.3);
    fadeOut(out, lengthMs, 60);
    return out;
}

// The platen knob turned by hand: the pawl clicks over three ratchet teeth, the hollow roller sounding under
// them. Backwards the pawl drags: slower, lower, softer.
Signal platenTurn(bool forward, Rng &rng) {
    const double lengthMs = 90;
    Signal out(samplesFor(lengthMs));
    const double spacingMs = forward ? 16 : 19;
    for (int i = 0; i < 3; ++i) {
        const Impact tooth{0.7, 0.2, 2500,
                           {{rng.between(forward ? 2000 : 1700, forward ? 2200 : 1900), 9, 0.4, 0.4},
                            {forward ? 340.0 : 300.0, 30, 0.35, 1}}};
        mixInto(out, strike(samplesFor(40), tooth, rng), (forward ? 1.0 : 0.8) - 0.12 * i, spacingMs * i);
    }
    fadeOut(out, lengthMs, 20);
    return out;
}

struct Recipe {
    std::string name;
    double peak;
    Signal (*make)(Rng &);
};

template <int Variant> Signal keyVariant(Rng &rng) { return keyClick(Variant, rng); }

const std::vector<Recipe> &recipes() {
    static const std::vector<Recipe> table = {
        {"key-01", keyPeak, keyVariant<0>},
        {"key-02", keyPeak, keyVariant<1>},
        {"key-03", keyPeak, keyVariant<2>},
        {"key-04", keyPeak, keyVariant<3>},
        {"key-05", keyPeak, keyVariant<4>},
        {"space", keyPeak / 3, spaceBar},
        {"backspace", 0.8, backspace},
        {"return", keyPeak, carriageReturn},
        {"bell", keyPeak, bell},
        {"platen-forward", 0.8, [](Rng &rng) { return platenTurn(true, rng); }},
        {"platen-back", 0.7, [](Rng &rng) { return platenTurn(false, rng); }},
    };
    return table;
}

// FNV-1a: each sample gets its own stream, so adding a sample never changes the others.
std::uint64_t seedFor(const std::string &name) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : name) h = (h ^ c) * 0x100000001b3ULL;
    return h ^ machineSeed;
}

void putLe(std::string &out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xff));
}

} // namespace

const std::vector<std::string> &soundNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> list;
        for (const Recipe &r : recipes()) list.push_back(r.name);
        return list;
    }();
    return names;
}

std::vector<std::int16_t> synthesize(const std::string &name) {
    for (const Recipe &r : recipes()) {
        if (r.name != name) continue;
        Rng rng(seedFor(name));
        return toPcm16(r.make(rng), r.peak);
    }
    throw std::invalid_argument("no such sound: " + name);
}

std::string wavFile(const std::vector<std::int16_t> &pcm) {
    const auto dataBytes = std::uint32_t(pcm.size() * 2);
    std::string out = "RIFF";
    putLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);             // fmt chunk size
    putLe(out, 1, 2);              // PCM
    putLe(out, 1, 2);              // mono
    putLe(out, sampleRate, 4);
    putLe(out, sampleRate * 2, 4); // bytes per second
    putLe(out, 2, 2);              // block align
    putLe(out, 16, 2);             // bits per sample
    out += "data";
    putLe(out, dataBytes, 4);
    for (std::int16_t s : pcm) putLe(out, std::uint16_t(s), 2);
    return out;
}

} // namespace qf::synth
