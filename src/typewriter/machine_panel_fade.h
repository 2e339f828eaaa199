#pragma once

#include "theme/shadow_effect.h"

#include <QVariantAnimation>
#include <QWidget>

namespace qf {

// A shadow drawn together with its widget at one opacity, so both fade alike.
class ShadowOpacityEffect : public theme::ShadowEffect {
    Q_OBJECT
public:
    ShadowOpacityEffect(const theme::Shadow &shadow, ShapeOf shape, QObject *parent = nullptr);
    void setOpacity(double opacity);

protected:
    void draw(QPainter *painter) override;

private:
    double m_opacity = 1;
};

// A machine panel that fades in and out at one edge of the screen. Hidden, it is fully transparent,
// takes no pointer input and sits 8 px further towards its edge; shown, it is opaque and in place.
class FadingPanel : public QWidget {
    Q_OBJECT
public:
    enum class Edge { Top, Bottom };

    FadingPanel(Edge edge, const theme::Shadow &shadow, QWidget *parent = nullptr);

    // Eases in over 0.18 s or out over 0.42 s; `animate` false jumps there (for start-up).
    void setShown(bool shown, bool animate = true);
    bool isShown() const { return m_shown; }

    // Where the panel rests when shown, in the parent's coordinates.
    void setRestGeometry(const QRect &rest);
    QRect restGeometry() const { return m_rest; }

    static constexpr int travelPx = 8;
    static constexpr int showMs = 180;
    static constexpr int hideMs = 420;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The panel began to show or to hide.
    virtual void shownChanged() {}

private:
    void applyProgress(double shown); // 0 hidden, 1 shown

    Edge m_edge;
    bool m_shown = false;
    double m_progress = 0;
    QRect m_rest;
    QVariantAnimation m_fade;
    ShadowOpacityEffect *m_effect;
};

} // namespace qf
