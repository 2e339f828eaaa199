#include "theme/muted_label.h"

#include "theme/faces.h"
#include "theme/palette.h"

namespace qf::theme {

QColor mutedColor(Ground ground) {
    if (ground == Ground::Paper) {
        // The muted ink taken a third of the way to the ink: the paper's grain and its darker edges (aged
        // paper, tape, a card's vignette) still leave it 4.5 : 1 and more.
        const QColor muted = color(Token::InkMuted), ink = color(Token::Ink);
        constexpr float towardInk = 0.35f;
        return QColor::fromRgbF(muted.redF() + (ink.redF() - muted.redF()) * towardInk,
                                muted.greenF() + (ink.greenF() - muted.greenF()) * towardInk,
                                muted.blueF() + (ink.blueF() - muted.blueF()) * towardInk);
    }
    QColor muted = color(Token::OnDeskMuted);
    muted.setAlphaF(0.65f);
    return muted;
}

MutedLabel::MutedLabel(const QString &text, double pixelSize, QWidget *parent)
    : MutedLabel(text, Ground::Desk, pixelSize, parent) {}

MutedLabel::MutedLabel(const QString &text, Ground ground, double pixelSize, QWidget *parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setFont(faceFont(Face::Interface, pixelSize));
    QPalette muted = palette();
    muted.setColor(QPalette::WindowText, mutedColor(ground));
    setPalette(muted);
}

} // namespace qf::theme
