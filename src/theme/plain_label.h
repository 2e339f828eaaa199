#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QLabel;
class QWidget;

namespace qf {

// A label that shows its text as typed, never as markup, in a font and the colour given (else the
// palette's). Workspace texts reach the screen only through labels like this.
QLabel *plainLabel(const QString &text, const QFont &font, const QColor &colour = {});
// The same, wrapped at blanks.
QLabel *wrappedLabel(const QString &text, const QFont &font, const QColor &colour = {});

// A rule of one pixel across its row.
QWidget *ruleLine(const QColor &colour);

} // namespace qf
