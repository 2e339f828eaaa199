#pragma once

#include "theme/text_widget.h"

class QPainter;

namespace qf::theme {

// A key cap: a key's name in the paper face inside a small outlined cap, heavier at the bottom.
QSizeF keyCapSize(const QString &text);
void paintKeyCap(QPainter &painter, const QRectF &cap, const QString &text);

class KeyCap : public TextWidget {
    Q_OBJECT
public:
    explicit KeyCap(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace qf::theme
