#include "theme/fractal_noise.h"

#include <algorithm>
#include <cmath>

namespace qf::theme {

namespace {

// The lattice lies far from the origin so that negative coordinates never reach it.
constexpr int latticeOffset = 4096;

// Park and Miller's minimal standard generator: small, exact and the same everywhere.
struct MinimalRandom {
    static constexpr long m = 2147483647, a = 16807, q = 127773, r = 2836;
    long state;
    explicit MinimalRandom(long seed) {
        if (seed <= 0) seed = -(seed % (m - 1)) + 1;
        state = std::min(seed, m - 1);
    }
    long next() {
        state = a * (state % q) - r * (state / q);
        if (state <= 0) state += m;
        return state;
    }
};

// The nearest frequency that puts a whole number of lattice cells across the tile.
double stitchedFrequency(double frequency, int tile) {
    if (frequency <= 0) return 0;
    const double low = std::floor(tile * frequency) / tile, high = std::ceil(tile * frequency) / tile;
    if (low <= 0) return high;
    return frequency / low < high / frequency ? low : high;
}

double smooth(double t) { return t * t * (3 - 2 * t); }
double lerp(double t, double a, double b) { return a + t * (b - a); }
// A fractal sum as an image channel takes it.
double toUnit(double sum) { return std::clamp((sum + 1) / 2, 0.0, 1.0); }

} // namespace

FractalNoise::FractalNoise(const Params &params)
    : m_frequencyX(stitchedFrequency(params.baseFrequencyX, params.tileWidth)),
      m_frequencyY(stitchedFrequency(params.baseFrequencyY, params.tileHeight)),
      m_stitchWidth(int(std::lround(params.tileWidth * m_frequencyX))),
      m_stitchHeight(int(std::lround(params.tileHeight * m_frequencyY))), m_octaves(params.octaves) {
    MinimalRandom random(params.seed);
    for (auto &gradients : m_gradient) {
        for (int i = 0; i < latticeSize; ++i) {
            auto &g = gradients[i];
            for (double &component : g) component = double(random.next() % (2 * latticeSize) - latticeSize) / latticeSize;
            const double length = std::hypot(g[0], g[1]);
            if (length > 0) g = {g[0] / length, g[1] / length};
        }
    }
    for (int i = 0; i < latticeSize; ++i) m_lattice[i] = i;
    for (int i = latticeSize - 1; i > 0; --i) std::swap(m_lattice[i], m_lattice[random.next() % latticeSize]);
    for (int i = 0; i < latticeSize + 2; ++i) {
        m_lattice[latticeSize + i] = m_lattice[i];
        for (auto &gradients : m_gradient) gradients[latticeSize + i] = gradients[i];
    }
}

FractalNoise::Axis FractalNoise::axis(double t, int stitch) {
    const double shifted = t + latticeOffset;
    const int cell = int(std::floor(shifted));
    // Cells past the tile's right or lower edge wrap to its first cells, which makes the noise repeat.
    const auto wrap = [stitch](int c) {
        if (stitch > 0 && c >= latticeOffset + stitch) c -= stitch;
        return c & (latticeSize - 1);
    };
    const double offset = shifted - cell;
    return {wrap(cell), wrap(cell + 1), offset, offset - 1, smooth(offset)};
}

double FractalNoise::noise(int channel, const Axis &x, const Axis &y) const {
    const auto &gradients = m_gradient[channel];
    const int i = m_lattice[x.cell0], j = m_lattice[x.cell1];
    const auto dot = [&](int corner, double rx, double ry) {
        const auto &g = gradients[corner];
        return rx * g[0] + ry * g[1];
    };
    const double top = lerp(x.weight, dot(m_lattice[i + y.cell0], x.offset0, y.offset0),
                            dot(m_lattice[j + y.cell0], x.offset1, y.offset0));
    const double bottom = lerp(x.weight, dot(m_lattice[i + y.cell1], x.offset0, y.offset1),
                               dot(m_lattice[j + y.cell1], x.offset1, y.offset1));
    return lerp(y.weight, top, bottom);
}

void FractalNoise::appendAxes(double t, int stitch, std::vector<Axis> &axes) const {
    for (int octave = 0; octave < m_octaves; ++octave) {
        axes.push_back(axis(t, stitch));
        t *= 2;
        stitch *= 2;
    }
}

double FractalNoise::octaveSum(int channel, const Axis *x, const Axis *y) const {
    double sum = 0, weight = 1;
    for (int octave = 0; octave < m_octaves; ++octave) {
        sum += noise(channel, x[octave], y[octave]) * weight;
        weight /= 2;
    }
    return sum;
}

double FractalNoise::sample(int channel, double x, double y) const {
    std::vector<Axis> column, row;
    appendAxes(x * m_frequencyX, m_stitchWidth, column);
    appendAxes(y * m_frequencyY, m_stitchHeight, row);
    return octaveSum(channel, column.data(), row.data());
}

double FractalNoise::value(int channel, double x, double y) const { return toUnit(sample(channel, x, y)); }

std::vector<double> FractalNoise::values(int channel, int width, int height) const {
    // Each column's and each row's place on the lattice at every octave, worked out once for it.
    std::vector<Axis> columns, rows;
    columns.reserve(size_t(width) * size_t(m_octaves));
    rows.reserve(size_t(height) * size_t(m_octaves));
    for (int x = 0; x < width; ++x) appendAxes(x * m_frequencyX, m_stitchWidth, columns);
    for (int y = 0; y < height; ++y) appendAxes(y * m_frequencyY, m_stitchHeight, rows);
    std::vector<double> out;
    out.reserve(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            out.push_back(toUnit(octaveSum(channel, &columns[size_t(x) * size_t(m_octaves)],
                                           &rows[size_t(y) * size_t(m_octaves)])));
    return out;
}

} // namespace qf::theme
