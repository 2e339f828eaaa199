#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace qf {

// A label that shows its text as typed, never as markup, in a font and colour.
QLabel *plainLabel(const QString &text, const QFont &font, const QColor &color);

// A rule of one pixel across its row.
QWidget *ruleLine(const QColor &color);

} // namespace qf
