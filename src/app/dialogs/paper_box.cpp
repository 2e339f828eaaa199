#include "app/dialogs/paper_box.h"

#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/paper_surface.h"
#include "theme/shadow_effect.h"

#include <QPainter>
#include <QVBoxLayout>

namespace qf {

using namespace theme;

PaperBox::PaperBox(double padding, const Shadow &shadow, QWidget *parent) : QWidget(parent) {
    setPalette(paperPalette());
    setFont(faceFont(Face::Interface, remPx));
    if (!shadow.isEmpty()) setGraphicsEffect(new ShadowEffect(shadow, paperRadius, this));
    m_column = new QVBoxLayout(this);
    const int inset = qRound(padding);
    m_column->setContentsMargins(inset, inset, inset, inset);
    m_column->setSpacing(qRound(rem(0.6)));
}

void PaperBox::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(roundedBox(rect(), paperRadius), color(Token::Paper));
}

DialogBox::DialogBox(QWidget *parent) : PaperBox(rem(0.75), liftShadow(), parent) {
    setMaximumWidth(520);
}

QSize DialogBox::sizeHint() const { return {maximumWidth(), PaperBox::sizeHint().height()}; }

} // namespace qf
