/*
 * Checks exporting a sheet as a PNG picture and as UTF-8 text, with each offered file captured by
 * CapturedDownloads instead of saved. Pictures are judged by the darkest red value inside one
 * cell, so ink drawn over paper reads as a level between the paper's red (0xf2) and the ink's.
 * Blank output, opacity blending, strike offsets, the font chosen for each script and the text's
 * trimming are covered.
 */
#include "typewriter/sheet_export.h"

#include "model/machine/machine.h"
#include "support/builtin_fonts_environment.h"
#include "support/captured_downloads.h"

#include <QFontInfo>
#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>

using namespace qf;

namespace {

// The one file offered.
struct CapturedDownload : test::CapturedDownloads {
    // Only the first offer is read; QList::value returns a default-built offer if none was made.
    int count() const { return int(offers.size()); }
    QString suggestedName() const { return offers.value(0).suggestedName; }
    QByteArray bytes() const { return offers.value(0).bytes; }
};

const QColor paper(0xf2, 0xea, 0xd8);

// The darkest red value inside one cell of the picture.
int darkestIn(const QImage &image, int row, int col) {
    int darkest = 255;
    // The cell's fractional rectangle is widened to whole pixels so that no edge pixel of the cell
    // is missed.
    const QRect cell = QRectF(col * cellWidthPx, row * lineHeightPx, cellWidthPx, lineHeightPx).toAlignedRect();
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x) darkest = std::min(darkest, qRed(image.pixel(x, y)));
    return darkest;
}

Strike block(double opacity, Ribbon ribbon = Ribbon::Black) {
    Strike strike;
    strike.ch = QString(QChar(0x2588)); // a full block: its middle is solid ink
    strike.opacity = opacity;
    strike.color = ribbon;
    return strike;
}

} // namespace

// A machine with no paper inserted still exports a 952 × 2170 picture of plain paper and an empty
// text.
TEST(SheetExport, BlankSheetGivesPlainPaperAndAnEmptyText) {
    Machine machine;
    CapturedDownload png, text;
    exportSheetImage(machine, cellWidthPx, "courier-times", png);
    exportSheetText(machine, text);

    ASSERT_EQ(png.count(), 1);
    EXPECT_EQ(png.suggestedName(), "sheet.png");
    QImage image;
    ASSERT_TRUE(image.loadFromData(png.bytes(), "PNG"));
    EXPECT_EQ(image.size(), QSize(952, 2170));
    const QImage plain = image.convertToFormat(QImage::Format_RGB32);
    QImage expected(plain.size(), QImage::Format_RGB32);
    expected.fill(paper);
    EXPECT_TRUE(plain == expected);

    EXPECT_EQ(text.count(), 1);
    EXPECT_EQ(text.suggestedName(), "sheet.txt");
    EXPECT_TRUE(text.bytes().isEmpty());
}

TEST(SheetExport, InkKeepsTheStrikesFullOpacityRange) {
    struct Case {
        QList<Strike> strikes;
        double expectedRed;
    };
    // With paper red 242 and ink 42, opacity 0.28 gives 242 - 56 = 186, 0.64 gives 114, and
    // correction tape at 0.92 over full ink gives 42 + 184 = 226.
    const int ink = 0x2a, bare = paper.red();
    const Case cases[] = {
        {{block(0.28)}, bare - 0.28 * (bare - ink)},
        {{block(0.64)}, bare - 0.64 * (bare - ink)},
        {{block(1)}, ink},
        {{block(1, Ribbon::Red)}, 0x8b},
        // The correction tape covers the letter with paper colour.
        {{block(1), block(0.92, Ribbon::Correction)}, ink + 0.92 * (bare - ink)},
    };
    for (const Case &c : cases) {
        Sheet sheet(pageCols, 43);
        for (const Strike &strike : c.strikes) sheet.imprint(3, 12, strike);
        const QImage image = sheetImage(sheet, cellWidthPx, "courier-times");
        // Allows 2 levels of difference for antialiasing.
        EXPECT_NEAR(darkestIn(image, 3, 12), c.expectedRed, 2) << c.strikes.size() << " " << c.strikes[0].opacity;
    }
}

TEST(SheetExport, StrikesSitAtTheirCellWithTheirOffset) {
    Sheet sheet(pageCols, 43);
    Strike moved = block(1);
    // A dy of one line height moves the ink into row 41 and leaves row 40 as bare paper.
    moved.dy = lineHeightPx; // a whole line down
    sheet.imprint(40, 5, moved);
    const QImage image = sheetImage(sheet, cellWidthPx, "pt-mono");
    EXPECT_EQ(darkestIn(image, 40, 5), paper.red());
    EXPECT_LT(darkestIn(image, 41, 5), 60);
}

TEST(SheetExport, CourierTimesSetsCyrillicInTheSerifFace) {
    // 0x0416 is a Cyrillic letter. Courier-times sets it in a serif face and Latin in Courier
    // Prime, while pt-mono uses PT Mono for both.
    const auto family = [](const QString &typeface, QChar ch) { return QFontInfo(exportQFont(typeface, ch)).family(); };
    EXPECT_TRUE(QStringList({"Times New Roman", "Tinos"}).contains(family("courier-times", QChar(0x0416))));
    EXPECT_EQ(family("courier-times", 'a'), "Courier Prime");
    EXPECT_EQ(family("pt-mono", QChar(0x0416)), "PT Mono");
    EXPECT_EQ(family("pt-mono", 'a'), "PT Mono");
}

TEST(SheetExport, TextIsTheSheetsTextInUtf8WithoutALineBreakAtTheEnd) {
    Machine machine;
    machine.insertPaper();
    machine.space();
    machine.space();
    machine.strike("a", 1000);
    machine.strike(QString(QChar(0x0436)), 2000);
    for (int i = 0; i < 3; ++i) machine.space();
    CapturedDownload text;
    exportSheetText(machine, text);
    // The 12 leading characters are the carriage's starting column plus the two typed spaces; the
    // three trailing spaces and any final line break are left out.
    EXPECT_EQ(text.bytes(), QString(QString(12, ' ') + "a" + QChar(0x0436)).toUtf8());
}
