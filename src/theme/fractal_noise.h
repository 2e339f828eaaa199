#pragma once

#include <array>

namespace qf::theme {

// Perlin noise summed over octaves (fractal sum) with four independent channels, stitched so that it repeats
// with the tile: a value at x + tileWidth joins the value at x. Same seed, same noise, on every machine.
class FractalNoise {
public:
    struct Params {
        int tileWidth = 0, tileHeight = 0;
        double baseFrequencyX = 0, baseFrequencyY = 0; // cycles per pixel, nudged to fit the tile
        int octaves = 1;
        int seed = 0;
    };
    explicit FractalNoise(const Params &params);

    // The channel's sum at a point, around 0 (roughly -1 to 1).
    double sample(int channel, double x, double y) const;
    // The same mapped to 0..1, as an image channel takes it.
    double value(int channel, double x, double y) const;

private:
    static constexpr int latticeSize = 256;
    std::array<int, 2 * latticeSize + 2> m_lattice{};
    std::array<std::array<std::array<double, 2>, 2 * latticeSize + 2>, 4> m_gradient{};
    double m_frequencyX, m_frequencyY;
    int m_stitchWidth, m_stitchHeight; // lattice cells across the tile at the base octave
    int m_octaves;

    double noise(int channel, double x, double y, int stitchWidth, int stitchHeight) const;
};

} // namespace qf::theme
