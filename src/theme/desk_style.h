#pragma once

#include <QProxyStyle>

namespace qf::theme {

// The program's one style: Fusion, with slim scroll bars and the focus ring in the theme's look. A bar is a
// thin track with a rounded thumb and no arrow buttons, light on dark grounds and dark on paper, so it
// sits on the desk as on a dialog's paper. Stock controls (check boxes, lists) mark the keyboard's focus
// with the theme's ring, as the program's own do.
class DeskStyle : public QProxyStyle {
    Q_OBJECT
public:
    DeskStyle();

    static constexpr int barWidth = 10;

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

} // namespace qf::theme
