/*
 * Paints the platen knob in drawing units: x runs across from 0 to 170 and y is measured from the
 * turning axis, with the grip reaching 100 units above and below it. The fixed body (rubber platen
 * end, collar and flange) and the turning grip are painted by separate functions, which lets a
 * caller cache the body and redraw only the grip. The grip is 48 ribs on a cylinder, each
 * projected flat by the sine of its angle and shaded by knobShade's lighting. The same file
 * supplies the rounding, detent snapping and turn easing that the knob widget uses.
 */
#include "typewriter/platen_knob_drawing.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace qf {

namespace {

constexpr double pi = 3.14159265358979323846;

struct Vec3 {
    double x, y, z;
};

// It is called only on the two fixed directions below, both non-zero.
Vec3 normalised(Vec3 v) {
    const double n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / n, v.y / n, v.z / n};
}

const Vec3 lightDir = normalised({-0.2, 0.8, 0.56});
// The halfway vector between the light and a view along +z, used for the highlights.
const Vec3 halfDir = normalised({lightDir.x, lightDir.y, lightDir.z + 1});

// Lambert term of the cylinder's normal at angle phi, (0, sin phi, cos phi), towards v.
double facing(double phi, const Vec3 &v) { return std::max(0.0, std::sin(phi) * v.y + std::cos(phi) * v.z); }

using Stops = std::initializer_list<std::pair<double, QColor>>;

// Each stop's alpha is scaled by opacity, so one set of stops serves both faint and full versions.
QLinearGradient gradient(QPointF from, QPointF to, Stops stops, double opacity = 1) {
    QLinearGradient g(from, to);
    for (const auto &[at, color] : stops) {
        QColor c = color;
        c.setAlphaF(c.alphaF() * opacity);
        g.setColorAt(at, c);
    }
    return g;
}

QLinearGradient vertical(double top, double bottom, Stops stops, double opacity = 1) {
    return gradient({0, top}, {0, bottom}, stops, opacity);
}

QLinearGradient rubber(double opacity = 1) {
    return vertical(-78, 78,
                    {{0, QColor(0x0E0D0C)}, {0.1, QColor(0x37332E)}, {0.2, QColor(0x1E1C19)},
                     {0.55, QColor(0x100F0E)}, {0.86, QColor(0x080707)}, {1, QColor(0x040404)}},
                    opacity);
}

// Horizontal shades across the width of a part.
QLinearGradient leftShade(double from, double to, double opacity) {
    return gradient({from, 0}, {to, 0}, {{0, QColor(0, 0, 0, 140)}, {1, QColor(0, 0, 0, 0)}}, opacity);
}
QLinearGradient rightShade(double from, double to, double opacity) {
    return gradient({from, 0}, {to, 0}, {{0, QColor(0, 0, 0, 0)}, {1, QColor(0, 0, 0, 128)}}, opacity);
}

// Samples the lighting at 49 angles from the cylinder's top (phi = pi/2) to its bottom, each at
// its projected height. For example, e = 24 gives phi = 0 and a stop at (1 - 0) / 2 = 0.5, the
// axis.
QLinearGradient chamfer(double k) {
    QLinearGradient g(0, -100, 0, 100);
    for (int e = 0; e <= 48; ++e) {
        const double phi = pi / 2 - e * pi / 48;
        g.setColorAt((1 - std::sin(phi)) / 2, knobShade(phi, 0, k));
    }
    return g;
}

// Wraps into [-pi, pi), so the grip loop can skip the far side by clamping to plus or minus pi/2.
double wrapAngle(double a) {
    a = std::fmod(a + pi, 2 * pi);
    if (a < 0) a += 2 * pi;
    return a - pi;
}

QRectF span(double left, double right, double top, double bottom) { return {left, top, right - left, bottom - top}; }

const QRectF collarRect = span(64, 85, -36, 36);
const QRectF flangeRect = span(85, 94, -44, 44);

// A sliver stub starts the rubber at 62 units; the other stubs run it from 0.
double rubberLeft(KnobStub stub) { return stub == KnobStub::Sliver ? 62 : 0; }

// The rubber platen end; when it fades, it is drawn on a layer of its own and masked from the left.
void paintRubberEnd(QPainter &painter, KnobStub stub) {
    const auto paint = [stub](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(span(rubberLeft(stub), 64, -78, 78), rubber());
        p.fillRect(span(61, 64, -78, 78), rubber(0.9));
        p.fillRect(span(62.8, 64, -75, 75), QColor(0, 0, 0, 140));
    };
    // Only the fading stub needs its own layer; the other stubs paint straight onto the painter.
    if (stub != KnobStub::Fade) {
        paint(painter);
        return;
    }
    const QTransform toDevice = painter.worldTransform();
    // The layer covers the rubber's rect in device pixels, so the mask works at full resolution
    // whatever the transform.
    const QRect device = toDevice.mapRect(span(0, 64, -78, 78)).toAlignedRect();
    QImage layer(device.size(), QImage::Format_ARGB32_Premultiplied);
    layer.fill(Qt::transparent);
    {
        QPainter p(&layer);
        p.setTransform(toDevice * QTransform::fromTranslate(-device.left(), -device.top()));
        paint(p);
        // DestinationIn keeps the rubber only as opaque as the mask: fully clear at x = 0 and
        // fully opaque from 65 * 0.75 = 48.75 units on.
        p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        p.fillRect(span(0, 64, -78, 78),
                   gradient({0, 0}, {65 * 0.75, 0}, {{0, QColor(0, 0, 0, 0)}, {1, Qt::black}}));
    }
    painter.save();
    // The layer is already in device pixels, so it is drawn without a transform, and then the
    // painter's state is restored.
    painter.resetTransform();
    painter.drawImage(device.topLeft(), layer);
    painter.restore();
}

} // namespace

// a and o are the diffuse and highlight terms of the bare surface at theta, and d and c are the
// same terms for a facet tilted by tilt; k scales every lit term. Each channel adds them to a dark
// base and is clamped at 255, with the highlight tinted by the shine values.
QColor knobShade(double theta, double tilt, double k) {
    const double a = facing(theta, lightDir), o = facing(theta, halfDir);
    const double d = facing(theta + tilt, lightDir), c = facing(theta + tilt, halfDir);
    const double specular = (std::pow(o, 18) * (0.12 + 0.95 * std::pow(c, 28)) + std::pow(o, 3) * std::pow(c, 6) * 0.04) * k;
    // Surfaces turned downward (negative sin theta) get a faint extra glow.
    const double underGlow = std::max(0.0, -std::sin(theta)) * 0.035;
    const auto channel = [&](double base, double shine) {
        const double v = std::min(255.0, base + (7 * a + 15 * d * d) * k + 110 * underGlow + shine * specular * 0.72);
        return int(roundHalfUp(v));
    };
    return QColor(channel(10, 255), channel(9, 238), channel(8, 208));
}

// Halves round up for negative numbers too: -2.5 gives -2, where std::round gives -3.
double roundHalfUp(double x) { return std::floor(x + 0.5); }

// The offset f from the nearest detent, in [-0.5, 0.5], becomes sign(f) * |2f|^2.2 / 2. This keeps
// 0 and plus or minus 0.5 fixed but flattens the curve near the detent: f = 0.25 gives 0.5^2.2 /
// 2, about 0.109, so a quarter detent away is drawn about a tenth of a detent away.
double detentShape(double angleDegrees) {
    const double t = angleDegrees / knobDetentDegrees;
    const double n = roundHalfUp(t);
    const double f = t - n;
    const double sign = f > 0 ? 1 : (f < 0 ? -1 : 0);
    return (n + sign * std::pow(std::abs(2 * f), 2.2) / 2) * knobDetentDegrees;
}

// Rises to 1.06 by 60 percent of the time with a cubic ease-out, then a smoothstep brings it back
// to exactly 1 at p = 1; both pieces give 1.06 at p = 0.6.
double turnEase(double p) {
    if (p < 0.6) return 1.06 * (1 - std::pow(1 - p / 0.6, 3));
    const double q = (p - 0.6) / 0.4;
    return 1.06 - 0.06 * q * q * (3 - 2 * q);
}

// Painting order: the rubber, then the collar and flange with their left shades, and last a right
// shade clipped to the metal so it leaves the rubber alone.
void paintKnobBody(QPainter &painter, KnobStub stub) {
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing);
    paintRubberEnd(painter, stub);

    painter.fillRect(collarRect,
                     vertical(-36, 36,
                              {{0, QColor(0x34322E)}, {0.1, QColor(0xD3CCBE)}, {0.2, QColor(0x8A8377)},
                               {0.4, QColor(0x3E3B35)}, {0.55, QColor(0x1C1B19)}, {0.72, QColor(0x4A4640)},
                               {0.8, QColor(0x5E5A52)}, {0.9, QColor(0x2B2926)}, {1, QColor(0x141312)}}));
    painter.fillRect(span(64, 70, -36, 36), leftShade(64, 70, 1));

    QPainterPath flange;
    flange.addRoundedRect(flangeRect, 1.5, 1.5);
    painter.fillPath(flange, vertical(-44, 44,
                                      {{0, QColor(0x2A2825)}, {0.08, QColor(0xE3DCCF)}, {0.16, QColor(0x9A9387)},
                                       {0.38, QColor(0x46423B)}, {0.52, QColor(0x1E1C1A)}, {0.7, QColor(0x55514A)},
                                       {0.82, QColor(0x6A655C)}, {0.92, QColor(0x2B2926)}, {1, QColor(0x121110)}}));
    painter.fillRect(span(85, 86, -44, 44), QColor(0, 0, 0, 115));
    QPainterPath metal;
    metal.addRect(collarRect);
    metal.addPath(flange);
    painter.setClipPath(metal.simplified(), Qt::IntersectClip);
    painter.fillRect(span(80, 94, -44, 44), rightShade(80, 94, 0.6));
    painter.restore();
}

void paintKnobGrip(QPainter &painter, double angleDegrees, bool marker) {
    // These gradients are built once and shared by every call.
    static const QLinearGradient leftChamfer = chamfer(0.75), rightChamfer = chamfer(0.85);
    static const QLinearGradient streak =
        vertical(-100, 100, {{0, QColor(255, 238, 208, 0)}, {0.2, QColor(255, 238, 208, 15)},
                             {0.32, QColor(255, 238, 208, 5)}, {1, QColor(255, 238, 208, 0)}});

    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath grip;
    grip.addRoundedRect(knobGrip, 6, 10);
    painter.setClipPath(grip, Qt::IntersectClip);
    painter.fillRect(knobGrip, QColor(0x0A0908));
    painter.fillRect(span(94, 101, -100, 100), leftChamfer);
    painter.fillRect(span(157, 164, -100, 100), rightChamfer);

    struct Band {
        double from, to, tilt, strength; // from and to as offsets from the ridge's centre
    };
    // 48 ribs around the cylinder, one pitch apart.
    const double pitch = 2 * pi / 48;
    // Each rib is drawn as four bands: a facet tilted one way, a flat crest, a facet tilted the
    // other way, and a faint line at the rib's edge.
    const std::array<Band, 4> bands = {{
        {-pitch / 2, -0.1 * pitch, -26 * pi / 180, 1},
        {-0.1 * pitch, 0.1 * pitch, 0, 1.1},
        {0.1 * pitch, pitch / 2, 26 * pi / 180, 0.9},
        {pitch / 2 - 0.03, pitch / 2 + 0.03, 0, 0.12},
    }};
    const double base = angleDegrees * pi / 180;
    for (int e = 0; e < 48; ++e) {
        // The ribs turn with the angle. Only the part of each band on the front half, clamped to
        // plus or minus pi/2, is drawn, projected to y = -100 sin t.
        const double a = wrapAngle(base + e * pitch);
        for (const Band &band : bands) {
            const double t1 = std::max(a + band.from, -pi / 2), t2 = std::min(a + band.to, pi / 2);
            if (t2 <= t1) continue;
            const double top = -100 * std::sin(t2);
            // The height is padded by 0.25 units and kept at least 0.05, so neighbouring bands
            // overlap without seams.
            const double height = std::max(0.05, 100 * std::sin(t2) - 100 * std::sin(t1) + 0.25);
            painter.fillRect(QRectF(101, top, 56, height), knobShade((t1 + t2) / 2, band.tilt, band.strength));
        }
        // The marker follows rib 0 and shows only while that rib faces the front; it thins as the
        // rib turns away, to no less than 1.2 units.
        if (marker && e == 0 && std::cos(a) > 0.05) {
            const double t = std::max(1.2, 6 * std::cos(a));
            painter.setBrush(QColor(236, 226, 205, 199));
            painter.drawRoundedRect(QRectF(109, -100 * std::sin(a) - t / 2, 40, t), t / 2, t / 2);
        }
    }
    // The streak and the side shades go over all the ribs, inside the grip's rounded clip.
    painter.fillRect(knobGrip, streak);
    painter.fillRect(knobGrip, leftShade(94, 164, 0.35));
    painter.fillRect(span(154, 164, -100, 100), rightShade(154, 164, 0.55));
    painter.restore();
}

} // namespace qf
