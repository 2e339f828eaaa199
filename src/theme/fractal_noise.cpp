/*
 * Makes tileable Perlin noise. The constructor fits the frequencies to the tile and fills four
 * gradient tables and one permutation from a seeded generator. It copies the first entries past
 * latticeSize, so index lookups plus an offset stay in range. sample sums the octaves, and value
 * maps that sum to 0..1.
 */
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
        // Seeds of zero or below become positive: 0 gives 1, -5 gives 6. Seeds above m-1 are
        // capped there.
        if (seed <= 0) seed = -(seed % (m - 1)) + 1;
        state = std::min(seed, m - 1);
    }
    long next() {
        // Schrage's method for a·state mod m without overflow, since q = m / a and r = m % a.
        state = a * (state % q) - r * (state / q);
        if (state <= 0) state += m;
        return state;
    }
};

// The nearest frequency that puts a whole number of lattice cells across the tile.
double stitchedFrequency(double frequency, int tile) {
    if (frequency <= 0) return 0;
    const double low = std::floor(tile * frequency) / tile, high = std::ceil(tile * frequency) / tile;
    // A frequency under one cell per tile would round to zero cells, so it rises to one cell.
    if (low <= 0) return high;
    // Example: tile 256 at 0.013 gives low 3/256 ≈ 0.0117 and high 4/256 ≈ 0.0156. The ratios are
    // 1.11 against 1.20, so low wins: 3 cells across.
    return frequency / low < high / frequency ? low : high;
}

// Smoothstep has zero slope at both ends of a cell, so blends meet the lattice lines without
// creases.
double smooth(double t) { return t * t * (3 - 2 * t); }
double lerp(double t, double a, double b) { return a + t * (b - a); }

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
            // Components run from -1 to 255/256 in steps of 1/256. A zero vector is left
            // unnormalised.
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

double FractalNoise::noise(int channel, double x, double y, int stitchWidth, int stitchHeight) const {
    const double tx = x + latticeOffset, ty = y + latticeOffset;
    const int cellX = int(std::floor(tx)), cellY = int(std::floor(ty));
    // Cells past the tile's right or lower edge wrap to its first cells, which makes the noise repeat.
    const auto wrap = [](int cell, int period) {
        // Only cells at or past the tile's end wrap, by one period. With period 3, cell
        // latticeOffset + 3 becomes latticeOffset, the cell at x = 0.
        if (period > 0 && cell >= latticeOffset + period) cell -= period;
        return cell & (latticeSize - 1);
    };
    const int x0 = wrap(cellX, stitchWidth), x1 = wrap(cellX + 1, stitchWidth);
    const int y0 = wrap(cellY, stitchHeight), y1 = wrap(cellY + 1, stitchHeight);
    const double rx0 = tx - cellX, rx1 = rx0 - 1, ry0 = ty - cellY, ry1 = ry0 - 1;

    const auto &gradients = m_gradient[channel];
    // i + y0 is at most 510, which stays inside the duplicated table.
    const int i = m_lattice[x0], j = m_lattice[x1];
    const auto dot = [&](int corner, double rx, double ry) {
        const auto &g = gradients[corner];
        return rx * g[0] + ry * g[1];
    };
    const double sx = smooth(rx0), sy = smooth(ry0);
    const double top = lerp(sx, dot(m_lattice[i + y0], rx0, ry0), dot(m_lattice[j + y0], rx1, ry0));
    const double bottom = lerp(sx, dot(m_lattice[i + y1], rx0, ry1), dot(m_lattice[j + y1], rx1, ry1));
    return lerp(sy, top, bottom);
}

double FractalNoise::sample(int channel, double x, double y) const {
    double sum = 0, weight = 1;
    double px = x * m_frequencyX, py = y * m_frequencyY;
    int stitchWidth = m_stitchWidth, stitchHeight = m_stitchHeight;
    for (int octave = 0; octave < m_octaves; ++octave) {
        sum += noise(channel, px, py, stitchWidth, stitchHeight) * weight;
        px *= 2;
        py *= 2;
        weight /= 2;
        // The period doubles with the frequency, so each octave still fits a whole number of cells
        // across the tile.
        stitchWidth *= 2;
        stitchHeight *= 2;
    }
    return sum;
}

double FractalNoise::value(int channel, double x, double y) const {
    return std::clamp((sample(channel, x, y) + 1) / 2, 0.0, 1.0);
}

} // namespace qf::theme
