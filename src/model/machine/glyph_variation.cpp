/*
 * Derives a character's offsets from the machine seed without keeping state. Each of the three
 * values comes from a generator seeded by a different mix of seed and character, so equal inputs
 * always give equal offsets.
 */
#include "model/machine/glyph_variation.h"

#include <cmath>

namespace qf {

std::uint32_t seedState(double seed) {
    if (!std::isfinite(seed))
        return 0;
    constexpr double twoTo32 = 4294967296.0;
    // fmod keeps the sign of the seed, so adding 2^32 turns -1 into 4294967295, as an unsigned
    // wrap would.
    double wrapped = std::fmod(std::trunc(seed), twoTo32);
    if (wrapped < 0)
        wrapped += twoTo32;
    return static_cast<std::uint32_t>(wrapped);
}

double mulberry32First(std::uint32_t state) {
    std::uint32_t s = state + 0x6D2B79F5u;
    std::uint32_t z = (s ^ (s >> 15)) * (s | 1u);
    z ^= z + (z ^ (z >> 7)) * (z | 61u);
    return static_cast<double>(z ^ (z >> 14)) / 4294967296.0;
}

GlyphOffsets glyphVariation(double seed, const QString &character) {
    const double c = character.isEmpty() ? 0 : character.at(0).unicode();
    const double u1 = mulberry32First(seedState(seed * 997 + c * 7919));
    const double u2 = mulberry32First(seedState(seed * 13 + c * 17 + 3));
    const double u3 = mulberry32First(seedState(seed * 29 + c * 31 + 7));
    return {(u1 - 0.5) * 0.7, (u2 - 0.5) * 0.9, (u3 - 0.5) * 1.1};
}

} // namespace qf
