/*
 * Renders the desk behind the machine. It fills the image with a dark ground, tiles a seeded grain
 * texture over it, then adds a warm elliptical light near the centre and a darkening vignette. The
 * grain tile is generated once from a fixed seed, so it is identical on every run. The backdrop is
 * painted in logical coordinates onto an image sized in device pixels.
 */
#include "typewriter/paper_desk.h"

#include <QPainter>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qf {

namespace {

const QColor machineGround(0x2e, 0x2a, 0x25);

// Lattice noise that wraps around the tile: `cells` random values per side, smoothly interpolated.
class TilingNoise {
public:
    TilingNoise(int cells, QRandomGenerator &random) : m_cells(cells), m_values(size_t(cells) * cells) {
        // Each lattice value is drawn from the generator in [0, 1).
        for (double &v : m_values) v = random.generateDouble();
    }
    double at(double u, double v) const { // u, v in cells
        const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
        const double fx = smooth(u - x0), fy = smooth(v - y0);
        const auto value = [this](int x, int y) {
            // Wraps indices, negative ones included; with 154 cells, -1 becomes 153, so the edges
            // of the tile match.
            x = ((x % m_cells) + m_cells) % m_cells;
            y = ((y % m_cells) + m_cells) % m_cells;
            return m_values[size_t(y) * m_cells + x];
        };
        const double top = value(x0, y0) + (value(x0 + 1, y0) - value(x0, y0)) * fx;
        const double bottom = value(x0, y0 + 1) + (value(x0 + 1, y0 + 1) - value(x0, y0 + 1)) * fx;
        // Bilinear blend of the four surrounding lattice values, with smoothstep weights so the
        // gradient has no creases at cell borders.
        return top + (bottom - top) * fy;
    }

private:
    static double smooth(double t) { return t * t * (3 - 2 * t); }
    int m_cells;
    std::vector<double> m_values;
};

// An ellipse of radii (rx, ry) about `centre` as a radial gradient brush.
QBrush ellipseBrush(QPointF centre, double rx, double ry, QGradientStops stops) {
    QRadialGradient gradient(QPointF(0, 0), 1);
    gradient.setStops(stops);
    QBrush brush(gradient);
    // Scales the unit-radius gradient to the two radii, then moves it to the centre, which turns
    // the circle into an ellipse.
    brush.setTransform(QTransform::fromScale(rx, ry) * QTransform::fromTranslate(centre.x(), centre.y()));
    return brush;
}

} // namespace

const QImage &deskGrainTile() {
    static const QImage tile = [] {
        constexpr int side = 220;
        constexpr double baseFrequency = 0.7;
        // A fixed seed makes the grain the same on every run.
        QRandomGenerator random(220);
        // Two octaves of fractal noise; the lattice counts are whole so the tile wraps seamlessly.
        const TilingNoise coarse(int(std::lround(side * baseFrequency)), random);
        // 220 * 0.7 gives 154 coarse cells and 220 * 1.4 gives 308 fine ones. Sampling x * 0.7
        // spans exactly 154 cells across 220 px, so both octaves wrap at the tile edge.
        const TilingNoise fine(int(std::lround(side * baseFrequency * 2)), random);
        QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < side; ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < side; ++x) {
                const double noise = (coarse.at(x * baseFrequency, y * baseFrequency) +
                                      fine.at(x * baseFrequency * 2, y * baseFrequency * 2) * 0.5) / 1.5;
                // Noise lies in [0, 1], so alpha runs from 0, for noise below about 0.29, up to
                // 0.25, which is 64 of 255.
                const double alpha = std::clamp(0.35 * noise - 0.1, 0.0, 1.0);
                line[x] = qRgba(0, 0, 0, int(std::lround(alpha * 255)));
            }
        }
        return image;
    }();
    return tile;
}

QImage deskBackdrop(QSize size, double devicePixelRatio) {
    // Sized in device pixels; the pixel ratio lets the painter work in logical units.
    QImage image(size * devicePixelRatio, QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(machineGround);
    QPainter painter(&image);
    const QRectF all(QPointF(0, 0), QSizeF(size));
    const double w = all.width(), h = all.height();
    painter.fillRect(all, QBrush(deskGrainTile()));
    // A faint warm light just above the centre, fading to nothing at 72% of its radii.
    painter.fillRect(all, ellipseBrush({w * 0.5, h * 0.46}, w * 0.58, h * 0.52,
                                       {{0, QColor(0xf3, 0xd6, 0xa0, 0x1f)}, {0.72, QColor(0xf3, 0xd6, 0xa0, 0)}}));
    // A vignette that stays clear to 52% of its radii, then darkens towards the edges.
    painter.fillRect(all, ellipseBrush({w * 0.5, h * 0.5}, w * 1.1, h * 0.95,
                                       {{0, QColor(10, 8, 6, 0)}, {0.52, QColor(10, 8, 6, 0)},
                                        {1, QColor(0x0a, 0x08, 0x06, 0x9e)}}));
    return image;
}

} // namespace qf
