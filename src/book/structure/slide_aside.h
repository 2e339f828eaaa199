#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QVariantAnimation>
#include <QWidget>

#include <functional>

namespace qf {

// Widgets of the outline that slide from where they are drawn to where a layout change puts them,
// instead of jumping there: what a placeholder passes moves aside. Hit tests read where the widgets
// rest, so what is under the pointer does not change while they are on their way.
class SlideAside : public QObject {
    Q_OBJECT
public:
    static constexpr int durationMs = 150;

    // `canvas` paints under the widgets (tabs, rings) and is repainted at every step.
    explicit SlideAside(QWidget &canvas);

    // Runs `change`, which lays `widgets` out anew; each of them then slides from where it was drawn.
    void relayout(const QList<QWidget *> &widgets, const std::function<void()> &change);

    // How far the widget is still drawn from where it rests, within its parent.
    QPoint offsetOf(const QWidget *widget) const;
    // The widget's box in the coordinates of an ancestor, every slide left out.
    QRect restingBoxIn(const QWidget *widget, const QWidget *ancestor) const;
    bool isSliding() const { return m_motion.state() == QAbstractAnimation::Running; }

private:
    struct Slide {
        QPointer<QWidget> widget;
        QPoint resting;
        QPoint from; // offset at the start
    };
    void step(double progress);

    QWidget &m_canvas;
    QHash<const QWidget *, Slide> m_slides;
    QVariantAnimation m_motion;
};

} // namespace qf
