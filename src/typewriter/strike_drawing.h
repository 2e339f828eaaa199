#pragma once

#include "model/machine/sheet.h"

#include <QFont>
#include <QPointF>

class QPainter;

namespace qf {

// The face a character of the sheet picture is drawn with.
QFont exportQFont(const QString &typeface, QChar ch);

// Where a strike's anchor lies on the nominal page: the middle of its cell moved by its offset. The glyph
// hangs from the anchor, centred, turned about it by the strike's tilt.
QPointF strikeAnchor(double row, int col, const Strike &strike, double cellWidth);

// Draws every strike of the sheet, cell by cell and oldest first, in its export face, ribbon ink and
// opacity, on the painter's page of `cellWidth` cells and 31 px lines. The sheet picture and the pages
// of the PDF draw through this one function. In a PDF only the letter a cell reads as is set as text;
// letters struck over and the correction tape are drawn as shapes, out of its text.
void paintStrikes(QPainter &painter, const Sheet &sheet, double cellWidth, const QString &typeface);

// The paper colour of exported pages, which the correction ribbon also strikes in.
QColor exportPaperColor();

} // namespace qf
