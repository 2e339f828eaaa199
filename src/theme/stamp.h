#pragma once

#include "theme/text_widget.h"

class QPainter;

namespace qf::theme {

// A rubber stamp: capitals in a double frame, inked unevenly, turned a little. Red and violet inks are
// multiplied onto the ground like real ink; the ink for dark grounds lies on top instead, in a lighter red.
enum class StampInk { Red, Violet, OnDark };
enum class StampSize { Regular, Small };

struct StampLook {
    StampInk ink = StampInk::Red;
    StampSize size = StampSize::Regular;
};

// The bounds of the turned stamp, frame and outline included.
QSizeF stampFootprint(const QString &text, StampLook look = {});
void paintStamp(QPainter &painter, QPointF centre, const QString &text, StampLook look = {});

class Stamp : public TextWidget {
    Q_OBJECT
public:
    explicit Stamp(const QString &text, StampLook look = {}, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StampLook m_look;
};

} // namespace qf::theme
