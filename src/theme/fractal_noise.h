#pragma once

#include <array>
#include <vector>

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
    // value() at every whole point of a width x height image, row by row. What depends on a column or a row
    // alone is worked out once for it instead of at every point; the values are the very same.
    std::vector<double> values(int channel, int width, int height) const;

private:
    static constexpr int latticeSize = 256;
    std::array<int, 2 * latticeSize + 2> m_lattice{};
    std::array<std::array<std::array<double, 2>, 2 * latticeSize + 2>, 4> m_gradient{};
    double m_frequencyX, m_frequencyY;
    int m_stitchWidth, m_stitchHeight; // lattice cells across the tile at the base octave
    int m_octaves;

    // Where a coordinate falls on the lattice at one octave: its two wrapped cells, the offsets from them
    // and the smoothed weight between them.
    struct Axis {
        int cell0, cell1;
        double offset0, offset1, weight;
    };
    static Axis axis(double t, int stitch);
    // Where `t` falls at every octave, from the base one up, appended to `axes`.
    void appendAxes(double t, int stitch, std::vector<Axis> &axes) const;
    double noise(int channel, const Axis &x, const Axis &y) const;
    // The octaves summed, each half the weight of the one before, at places x[octave], y[octave].
    double octaveSum(int channel, const Axis *x, const Axis *y) const;
};

} // namespace qf::theme
