#include "theme/muted_label.h"

#include "theme/faces.h"
#include "theme/palette.h"

namespace qf::theme {

QColor mutedColor() {
    QColor muted = color(Token::OnDeskMuted);
    muted.setAlphaF(0.65f);
    return muted;
}

MutedLabel::MutedLabel(const QString &text, double pixelSize, QWidget *parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setFont(faceFont(Face::Interface, pixelSize));
    QPalette muted = palette();
    muted.setColor(QPalette::WindowText, mutedColor());
    setPalette(muted);
}

} // namespace qf::theme
