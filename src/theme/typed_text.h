#pragma once

#include "theme/text_widget.h"

#include <QFont>

class QPainter;

namespace qf::theme {

// Text that looks typed on paper: the paper face in the sheet's ink, with a faint ink bleed.
QFont typedFont(double pixelSize);
void paintTypedText(QPainter &painter, const QRectF &box, int alignment, const QString &text, const QFont &font);

// One line of typed text, cut with an ellipsis when it gets less room than it asks for.
class TypedLabel : public TextWidget {
    Q_OBJECT
public:
    explicit TypedLabel(const QString &text = {}, double pixelSize = 15, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_pixelSize;
};

} // namespace qf::theme
