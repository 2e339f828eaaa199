#pragma once

#include "theme/text_widget.h"

#include <QPainterPath>

#include <limits>

class QPainter;

namespace qf::theme {

// A strip of paper tape with a typed label and torn ends.
struct TapeLabelLook {
    double pixelSize = 12;
    double letterSpacingEm = 0;
    bool capitals = false;
};

// The torn outline, in proportion to the strip: the same shape at any length.
QPainterPath tornTapeOutline(const QRectF &strip);

// The strip's size for a text, no wider than `maximumWidth` (longer texts are cut with an ellipsis).
QSizeF tapeLabelSize(const QString &text, const TapeLabelLook &look = {},
                     double maximumWidth = std::numeric_limits<double>::infinity());

// Draws strip, grain, shadow and text; a text too long for the strip is cut with an ellipsis.
void paintTapeLabel(QPainter &painter, const QRectF &strip, const QString &text, const TapeLabelLook &look = {});

class TapeLabel : public TextWidget {
    Q_OBJECT
public:
    explicit TapeLabel(const QString &text = {}, QWidget *parent = nullptr);

    void setLook(const TapeLabelLook &look);
    void setMaximumStripWidth(double width);
    // Turned about its centre, clockwise for positive degrees; the widget grows to hold the turned strip.
    void setTilt(double degrees);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSizeF stripSize() const;

    TapeLabelLook m_look;
    double m_maximumStripWidth = std::numeric_limits<double>::infinity();
    double m_tilt = 0;
};

} // namespace qf::theme
