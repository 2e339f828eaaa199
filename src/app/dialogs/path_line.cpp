#include "app/dialogs/path_line.h"

#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace qf {

PathLine::PathLine(QWidget *parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PathLine::setText(const QString &text) {
    m_text = text;
    setAccessibleName(text);
    updateGeometry();
    update();
}

QRectF PathLine::laidOut(int width, QTextLayout &layout) const {
    layout.setText(m_text);
    layout.setFont(font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition({0, y});
        y += line.height();
    }
    layout.endLayout();
    return {0, 0, double(width), y};
}

int PathLine::heightForWidth(int width) const {
    QTextLayout layout;
    return int(std::ceil(laidOut(width, layout).height()));
}

QSize PathLine::sizeHint() const { return {200, heightForWidth(200)}; }

QSize PathLine::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void PathLine::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    QTextLayout layout;
    laidOut(width(), layout);
    layout.draw(&painter, {0, 0});
}

} // namespace qf
