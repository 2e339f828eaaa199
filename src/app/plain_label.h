#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;

namespace qf {

// Text shown as typed, never as markup, wrapped at blanks; in the colour given, else the palette's.
QLabel *plainLabel(const QString &text, const QFont &font, const QColor &colour = {});

} // namespace qf
