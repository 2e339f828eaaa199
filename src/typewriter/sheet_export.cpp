/*
 * Turns the machine's whole sheet into a download: either a PNG, drawn by paintStrikes on a
 * paper-filled image the size of the nominal page, or UTF-8 text, both handed to the Downloader.
 */
#include "typewriter/sheet_export.h"

#include "model/machine/machine.h"

#include <QBuffer>
#include <QPainter>

#include <cmath>

namespace qf {

QImage sheetImage(const Sheet &sheet, double cellWidth, const QString &typeface) {
    // Both sides are rounded up, so a fractional page width still fits inside whole pixels.
    QImage image(int(std::ceil(cellWidth * pageCols)), int(std::ceil(lineHeightPx * nominalRows)), QImage::Format_RGB32);
    // A null image, for example when a side comes out as 0 or the image cannot be allocated, is
    // returned as it is and never painted on.
    if (image.isNull()) return image;
    image.fill(exportPaperColor());
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    paintStrikes(painter, sheet, cellWidth, typeface);
    return image;
}

void exportSheetImage(const Machine &machine, double cellWidth, const QString &typeface, Downloader &downloader) {
    const QImage image = sheetImage(machine.wholeSheet(), cellWidth, typeface);
    if (image.isNull()) return;
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is encoded into memory. A failed or empty encoding offers nothing.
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
