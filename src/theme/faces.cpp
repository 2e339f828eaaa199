#include "theme/faces.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QWidget>

namespace qf::theme {

namespace {

// Until the settings apply a typeface, the paper face is the default typeface's list.
QStringList paperFamilies = {QStringLiteral("Typewriter Pica CYR"), QStringLiteral("Courier Prime"),
                             QStringLiteral("Tinos")};

QFont::StyleHint genericFamily(Face face) {
    switch (face) {
    case Face::Display: return QFont::Serif;
    case Face::Interface:
    case Face::Label: return QFont::SansSerif;
    case Face::Paper: return QFont::TypeWriter;
    }
    return QFont::AnyStyle;
}

} // namespace

QStringList faceFamilies(Face face) {
    switch (face) {
    case Face::Display: return {QStringLiteral("Old Standard TT"), QStringLiteral("PT Serif")};
    case Face::Interface: return {QStringLiteral("PT Sans")};
    case Face::Label: return {QStringLiteral("PT Sans Narrow"), QStringLiteral("PT Sans")};
    case Face::Paper: return paperFamilies;
    }
    return {};
}

QFont faceFont(Face face, double pixelSize, QFont::Weight weight, double letterSpacingEm) {
    QFont font;
    font.setFamilies(faceFamilies(face));
    font.setStyleHint(genericFamily(face));
    // Fonts take whole pixels: 12.5 px sets at 13. A point size would scale with the screen's dpi instead.
    font.setPixelSize(qRound(pixelSize));
    font.setWeight(weight);
    setLetterSpacingEm(font, letterSpacingEm);
    return font;
}

void setLetterSpacingEm(QFont &font, double em) {
    font.setLetterSpacing(QFont::AbsoluteSpacing, em * font.pixelSize());
}

QFont capitalsFont(Face face, double pixelSize, QFont::Weight weight, double letterSpacingEm) {
    QFont font = faceFont(face, pixelSize, weight, letterSpacingEm);
    font.setCapitalization(QFont::AllUppercase);
    return font;
}

QSizeF lineSize(const QFont &font, const QString &text) {
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void setPaperFamilies(const QStringList &families) {
    if (families == paperFamilies) return;
    paperFamilies = families;
    // Typed-looking components read the face when they measure and paint.
    for (QWidget *widget : QApplication::allWidgets()) {
        widget->updateGeometry();
        widget->update();
    }
}

} // namespace qf::theme
