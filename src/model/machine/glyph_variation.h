#pragma once

#include <QString>
#include <cstdint>

namespace qf {

// A number from a seed expression computed in double precision: truncated toward zero and
// wrapped into 32 bits; NaN and infinities give 0.
std::uint32_t seedState(double seed);

// The first number in [0, 1) of a Mulberry32 generator started at `state`.
double mulberry32First(std::uint32_t state);

// How far the type slug of one character sits off its cell on a given machine.
struct GlyphOffsets {
    double dx = 0;  // px
    double dy = 0;  // px
    double rot = 0; // degrees

    bool operator==(const GlyphOffsets &) const = default;
};

// The same character on the same machine seed always sits and leans alike.
GlyphOffsets glyphVariation(double seed, const QString &character);

} // namespace qf
