#pragma once

#include "theme/shadow.h"

#include <QGraphicsEffect>
#include <QPainterPath>

#include <functional>

namespace qf::theme {

// Gives a widget a box shadow that falls outside its rectangle without taking room in the layout.
class ShadowEffect : public QGraphicsEffect {
    Q_OBJECT
public:
    using ShapeOf = std::function<QPainterPath(const QRectF &box)>;
    ShadowEffect(Shadow shadow, ShapeOf shape, QObject *parent = nullptr);
    // The common case: the widget's rectangle with rounded corners.
    ShadowEffect(Shadow shadow, double cornerRadius, QObject *parent = nullptr);

    QRectF boundingRectFor(const QRectF &rect) const override;

protected:
    void draw(QPainter *painter) override;

private:
    Shadow m_shadow;
    ShapeOf m_shape;
};

QPainterPath roundedBox(const QRectF &box, double radius);

} // namespace qf::theme
