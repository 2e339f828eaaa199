#pragma once

#include "typewriter/paper_sprite.h"

#include <QString>

class QPainter;

namespace qf {

class Machine;

// What the parts around the print point show for the machine's state.
struct ChromeState {
    bool hasPaper = false;
    double leftMargin = 10;
    double rightMargin = 75;
    bool zoneLit = false;        // the bell zone: the carriage is within eight columns of the stop
    bool stopHit = false;        // the carriage stands at the right stop
    bool marginReleased = false; // the right stop shows hollow
    bool holderHit = false;      // the type holder sits a pixel lower
    QString callout;             // the bell callout; empty when hidden
};

ChromeState chromeFor(const Machine &machine);

// "ding · 7 to margin" down to "stop"; empty outside the last eight columns or without paper.
QString bellCallout(bool hasPaper, double rightMargin, int col);

// The platen, field scale, stops, type holder and bell callout, drawn in the machine layer with the print
// point at the origin. The parts that only move are kept as sprites for the current cell size and zoom.
class MachineChrome {
public:
    void setCellWidth(double cellWidth);
    double platenReach() const; // how far the platen reaches beyond each side of the paper

    // Parts that move with the carriage take the paper's left edge, `paperX`.
    void paintPlaten(QPainter &painter, const LayerFrame &frame, double paperX);
    void paintFront(QPainter &painter, const LayerFrame &frame, double paperX, const ChromeState &state);

private:
    void ensureSprites(const LayerFrame &frame);
    double paperWidth() const;
    double scaleX(double column) const { return 40 + column * m_cellWidth; }

    double m_cellWidth = 11.6;
    Sprite m_platen;
    Sprite m_fieldScale;
    Sprite m_typeHolder;
    Sprite m_zoneGlow;
};

} // namespace qf
