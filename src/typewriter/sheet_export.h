#pragma once

#include "model/machine/sheet.h"
#include "typewriter/downloader.h"
#include "typewriter/strike_drawing.h"

#include <QImage>

namespace qf {

class Machine;

// The sheet as a picture of the nominal page (82 cells by 70 lines of 31 px), strike by strike with
// every offset, tilt, ribbon colour and the full range of ink.
QImage sheetImage(const Sheet &sheet, double cellWidth, const QString &typeface);

// Offers the sheet in the machine as "sheet.png"; nothing is offered when no picture can be made.
void exportSheetImage(const Machine &machine, double cellWidth, const QString &typeface, Downloader &downloader);
// Offers the text of the sheet in the machine as "sheet.txt".
void exportSheetText(const Machine &machine, Downloader &downloader);
// Offers a text as UTF-8 without a byte order mark.
void downloadText(Downloader &downloader, const QString &fileName, const QString &text);

} // namespace qf
