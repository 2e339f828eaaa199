#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace qf {

// The knob is drawn in units of a 170 x 232 frame whose axis runs through y = 0.
inline constexpr QRectF knobFrame{0, -116, 170, 232};
inline constexpr QRectF knobGrip{94, -100, 70, 200};
inline constexpr double knobDetentDegrees = 18; // one line of the platen
inline constexpr int knobTurnMs = 140;

enum class KnobStub {
    Sliver, // a 2-unit sliver of the rubber platen end
    Whole,
    Fade,   // the whole end, fading in from the left
};

// Colour of a band of the grip whose middle lies at angle `theta` (0 faces the viewer, positive up),
// its face tilted by `tilt` radians, lit with strength `k`.
QColor knobShade(double theta, double tilt, double k);

// Where the drawn knob sits for a free angle: it clings to each detent and snaps across half-way.
double detentShape(double angleDegrees);

// The turn motion's progress: overshoots by 6 % and settles.
double turnEase(double p);

// Round half up, as the knob counts detents.
double roundHalfUp(double x);

// The parts that never move (platen end, collar, flange), in frame units.
void paintKnobBody(QPainter &painter, KnobStub stub);
// The ribbed grip at a rotation, in frame units.
void paintKnobGrip(QPainter &painter, double angleDegrees, bool marker);

} // namespace qf
