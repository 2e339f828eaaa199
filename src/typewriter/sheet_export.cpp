#include "typewriter/sheet_export.h"

#include "typewriter/model/machine.h"
#include "typewriter/model/typefaces.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace qf {

namespace {

const QColor paperColor(0xf2, 0xea, 0xd8);

QColor exportInk(Ribbon ribbon) {
    switch (ribbon) {
    case Ribbon::Red: return QColor(0x8b, 0x1e, 0x1e);
    case Ribbon::Correction: return paperColor;
    case Ribbon::Black: break;
    }
    return QColor(0x2a, 0x26, 0x22);
}

} // namespace

QFont exportQFont(const QString &typeface, QChar ch) {
    const FontChoice choice = exportFont(typeface, ch);
    QFont font(choice.families);
    font.setPixelSize(choice.pixelSize);
    font.setKerning(false);
    return font;
}

QImage sheetImage(const Sheet &sheet, double cellWidth, const QString &typeface) {
    const double lineHeight = lineHeightPx;
    QImage image(int(std::ceil(cellWidth * pageCols)), int(std::ceil(lineHeight * nominalRows)), QImage::Format_RGB32);
    if (image.isNull()) return image;
    image.fill(paperColor);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    for (const SheetCell &cell : sheet.entries()) {
        for (const Strike &strike : cell.strikes) {
            const QChar ch = strike.ch.isEmpty() ? QChar() : strike.ch.front();
            const QFont font = exportQFont(typeface, ch);
            const QFontMetricsF metrics(font);
            QColor ink = exportInk(strike.color);
            ink.setAlphaF(std::clamp(strike.opacity, 0.0, 1.0));
            painter.save();
            painter.translate(cell.col * cellWidth + cellWidth / 2 + strike.dx, cell.row * lineHeight + strike.dy);
            painter.rotate(strike.rot);
            painter.setFont(font);
            painter.setPen(ink);
            painter.drawText(QPointF(-metrics.horizontalAdvance(strike.ch) / 2, metrics.ascent()), strike.ch);
            painter.restore();
        }
    }
    return image;
}

void exportSheetImage(const Machine &machine, double cellWidth, const QString &typeface, Downloader &downloader) {
    const QImage image = sheetImage(machine.wholeSheet(), cellWidth, typeface);
    if (image.isNull()) return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG") || png.isEmpty()) return;
    downloader.offer(QStringLiteral("sheet.png"), png);
}

void exportSheetText(const Machine &machine, Downloader &downloader) {
    downloadText(downloader, QStringLiteral("sheet.txt"), sheetText(machine.wholeSheet()));
}

void downloadText(Downloader &downloader, const QString &fileName, const QString &text) {
    downloader.offer(fileName, text.toUtf8());
}

} // namespace qf
