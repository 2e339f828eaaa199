#pragma once

#include "typewriter/paper_motion.h"
#include "typewriter/paper_shadow.h"
#include "typewriter/platen_knob_drawing.h"

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace qf {

enum class TurnSource { Click, Drag, Wheel, Key };
enum class KnobHover { None, Up, Down };

// The platen knob at the right end of the platen: a side view of a ribbed grip that turns the paper
// by a line (half a line with Alt) on a click, a drag, the wheel or the arrow keys.
class PlatenKnob : public QWidget {
    Q_OBJECT
public:
    struct Options {
        double size = 58; // px across the grip
        double angle = 0; // degrees
        bool interactive = true;
        KnobHover hover = KnobHover::None; // a fixed hover state
        KnobStub stub = KnobStub::Sliver;
        bool marker = false;
        QString tip = QStringLiteral("line · Alt — ½");
    };

    explicit PlatenKnob(const Options &options, QWidget *parent = nullptr);

    // Turns by `lines` (positive feeds the paper forward) and reports it.
    void step(double lines, TurnSource source);
    void setAngle(double degrees);
    double angle() const; // the drawn angle now
    double targetAngle() const { return m_turn.target(); }

    void setKnobSize(double size);
    double knobSize() const { return m_options.size; }
    // Where the drawing's frame (170 x 232 units) lies inside the widget, in px.
    QRectF frameRect() const;

    void setClock(MotionClock clock) { m_clock = std::move(clock); }

signals:
    void lineTurned(double lines, qf::TurnSource source);

protected:
    void paintEvent(QPaintEvent *) override;
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void mouseReleaseEvent(QMouseEvent *) override;
    void wheelEvent(QWheelEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void focusInEvent(QFocusEvent *) override;
    void focusOutEvent(QFocusEvent *) override;

private:
    struct Drag {
        double pressY = 0;
        double startAngle = 0;
        double lastDetent = 0;
        bool moved = false;
        bool upperHalf = false;
        bool altAtPress = false;
    };

    double scale() const { return m_options.size / 100; }
    double axisY() const; // widget px
    QRectF gripRect() const;
    void turnTo(double target);
    void settleTurn(); // a running turn ends at its target now
    void setHoverState(bool hovered, KnobHover hot);
    void fadeTo(Motion &fade, double value);
    void updateCursor(QPointF pos);
    void ensureFrames();
    const QImage &gripAt(double angle); // the grip drawn at an angle, kept while the knob rests
    void paintArrows(QPainter &painter, qint64 now);
    void paintTip(QPainter &painter, qint64 now);

    Options m_options;
    MotionClock m_clock = steadyClock();
    Motion m_turn;
    Motion m_upArrow, m_downArrow, m_tipFade;
    std::optional<Drag> m_drag;
    bool m_keyboardFocus = false; // focus the writer moved here with the keyboard: outlined
    double m_wheelAccumulated = 0;
    qint64 m_lastWheelStep = -1;
    QTimer m_frames;
    QImage m_body; // shadows and the parts that never move, at the current size
    QImage m_grip;
    double m_gripAngle = 0;
    QMarginsF m_margins;
};

} // namespace qf
