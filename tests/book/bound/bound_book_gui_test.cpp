#include "book/book_fixture.h"

#include "book/bound/bound_book.h"
#include "book/bound/bound_contents.h"
#include "book/bound/bound_exports.h"
#include "book/bound/bound_pages.h"
#include "book/bound/typescript_page.h"

#include "model/machine/typefaces.h"
#include "storage/workspace_paths.h"
#include "theme/theme_button.h"
#include "typewriter/sheet_export.h"

#include <QFile>
#include <QRegularExpression>
#include <QPainter>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryFile>

namespace qf::test {
namespace {

StructureItem partItem(const QString &id, const QString &title, double order) {
    return {id, QString(kindPart), title, {}, {}, std::nullopt, order};
}

StructureItem chapterItem(const QString &id, const QString &title, double order,
                          std::optional<QString> parent = std::nullopt) {
    return {id, QString(kindScene), title, {}, {}, std::move(parent), order};
}

// A sheet typed from row 2 at the left margin, a line of text per row, each strike a little off as the
// machine strikes.
SheetRecord typedSheet(const QString &text, const QString &id) {
    SheetRecord record = newSheetRecord(pageCols, 43, 1'700'000'000'000, [id] { return id; });
    const QStringList lines = text.split(u'\n');
    for (qsizetype row = 0; row < lines.size(); ++row) {
        for (qsizetype col = 0; col < lines[row].size(); ++col) {
            if (lines[row][col] == u' ') continue;
            const double wobble = (col % 3 - 1) * 0.3;
            record.sheet.imprint(2 + row, int(10 + col), {lines[row].mid(col, 1), 0.7, wobble, -wobble, wobble, 0.92});
        }
    }
    return record;
}

// Runs a poppler tool on a PDF and answers what it prints.
QString poppler(const QString &tool, QStringList arguments) {
    QProcess process;
    process.start(tool, arguments);
    EXPECT_TRUE(process.waitForFinished(60'000)) << tool.toStdString() << " is needed (scripts/install-deps.sh)";
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString simplified(const QString &text) { return text.simplified(); }

class BoundBookTest : public BookFixture {
protected:
    // A book of two parts with a loose chapter between them in the outline; the sheets' texts by chapter.
    void openTwoPartBook(const QHash<QString, QStringList> &sheetsByChapter, const std::function<void(OpenBook &)> &more = {}) {
        openBook("Atlas", [&](OpenBook &open) {
            open.structure = {partItem("p1", "Shore", 0),         chapterItem("c1", "Arrival", 1, "p1"),
                              chapterItem("c2", "Harbour", 2, "p1"), chapterItem("loose", "Interlude", 3),
                              partItem("p2", "Sea", 4),           chapterItem("c3", "Storm", 5, "p2")};
            open.order = {};
            int n = 0;
            for (const QString chapter : {"c1", "c2", "loose", "c3"}) {
                QStringList &list = open.order.listOf(chapter);
                for (const QString &text : sheetsByChapter.value(chapter)) {
                    const SheetRecord sheet = typedSheet(text, QStringLiteral("sheet-%1").arg(++n));
                    awaitTask(store->saveSheet(open.book.folderName, sheet));
                    list.append(sheet.id);
                }
            }
            if (more) more(open);
        }, {}, spaceBound);
    }

    BoundBook *view() const {
        const QList<BoundBook *> views = all<BoundBook>();
        return views.isEmpty() ? nullptr : views.first();
    }

    // Waits until every sheet has arrived in the body.
    BoundPages *loadedPages() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return view() && view()->pages() && !view()->pages()->isLoading(); }));
        settle();
        return view()->pages();
    }

    QStringList contentsLines() const {
        QStringList lines;
        for (QLabel *label : view()->findChild<BoundContents *>()->findChildren<QLabel *>()) lines.append(label->text());
        return lines;
    }

    QStringList headings() const {
        QList<QLabel *> found = view()->pages()->findChildren<QLabel *>();
        found.removeIf([](QLabel *label) { return !label->objectName().startsWith("bound-"); });
        std::sort(found.begin(), found.end(), [](QLabel *a, QLabel *b) { return a->y() < b->y(); });
        QStringList shown;
        for (QLabel *label : found) shown.append(label->objectName() + u' ' + label->text());
        return shown;
    }

    QLabel *progressLine() const { return find<QLabel>("Export progress"); }

    theme::ThemeButton *button(const QString &text) const {
        for (theme::ThemeButton *button : all<theme::ThemeButton>())
            if (button->text() == text) return button;
        return nullptr;
    }

    QByteArray exportedPdf() {
        session.exportPdf();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !session.exports().progress(); }, 60'000));
        settle();
        EXPECT_EQ(downloads->offers.size(), 1);
        return downloads->offers.value(0).bytes;
    }

    // The PDF as a file the poppler tools can read; kept beside the screen's pictures where they are kept.
    QString pdfFile(const QByteArray &bytes) {
        if (const QString looks = qEnvironmentVariable("BOOK_GRAB_DIR"); !looks.isEmpty()) {
            QFile kept(looks + QStringLiteral("/bound-book.pdf"));
            if (kept.open(QIODevice::WriteOnly)) kept.write(bytes);
        }
        const QString path = dir.filePath("book.pdf");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

TEST_F(BoundBookTest, CoverContentsAndBodyFollowTheReadingSequence) {
    const QString first = "The rain had not stopped for three days, and the machine stood waiting on the desk\n"
                          "under the lamp, a sheet rolled in, the margin set where it had always been.\n\n"
                          "    She typed the first line twice over.";
    openTwoPartBook({{"c1", {first}}, {"loose", {"between"}}, {"c3", {"storm one", "storm two"}}},
                    [](OpenBook &open) {
                        open.book.workingTitle = "Working";
                        open.book.pubTitle = " The Atlas of Tides ";
                        open.book.promise = "  A promise.  ";
                    });
    grab("bound-cover-contents");
    EXPECT_EQ(find<QLabel>("Cover title")->text(), "The Atlas of Tides");
    EXPECT_EQ(find<QLabel>("Promise")->text(), "A promise.");

    // Parts count in the numbering but show none; the loose chapter comes after the second part.
    EXPECT_EQ(contentsLines(), QStringList({"Contents", "Shore", "2.", "Arrival", "3.", "Harbour", "Sea", "5.",
                                            "Storm", "6.", "Interlude"}));
    BoundPages *pages = loadedPages();
    EXPECT_EQ(headings(), QStringList({"bound-part-p1 Shore", "bound-ch-c1 Arrival", "bound-part-p2 Sea",
                                       "bound-ch-c3 Storm", "bound-ch-loose Interlude"}));
    EXPECT_EQ(pages->pageCount(), 4);
    auto *scroll = qobject_cast<QScrollArea *>(screen.drawing());
    scroll->verticalScrollBar()->setValue(pages->mapTo(scroll->widget(), pages->pageRect(0).topLeft().toPoint()).y());
    grab("bound-typed-page");
}

TEST_F(BoundBookTest, EmptyChaptersAreFadedAndCannotBeFollowed) {
    openTwoPartBook({{"c3", {"only"}}});
    QStringList faded, links;
    for (QLabel *label : view()->findChild<BoundContents *>()->findChildren<QLabel *>()) {
        if (label->palette().color(QPalette::WindowText).alphaF() < 0.5) faded.append(label->text());
        if (label->focusPolicy() == Qt::StrongFocus) links.append(label->text());
    }
    EXPECT_EQ(faded, QStringList({"2.", "Arrival", "3.", "Harbour", "6.", "Interlude"}));
    EXPECT_EQ(links, QStringList({"Storm"}));
    // A book part whose chapters are all empty has no heading in the body.
    loadedPages();
    EXPECT_EQ(headings(), QStringList({"bound-part-p2 Sea", "bound-ch-c3 Storm"}));
}

TEST_F(BoundBookTest, WithoutSheetsInTheOutlineTheBodySaysSo) {
    openTwoPartBook({}, [](OpenBook &open) {
        // Unsorted sheets and sheets on the desk only are never part of the book.
        open.order.unsorted = {"loose-sheet"};
    });
    EXPECT_EQ(view()->pages(), nullptr);
    EXPECT_TRUE(labelTexts().contains("No sheets in the outline yet — add them in Structure or from Unsorted."));
    EXPECT_EQ(contentsLines().size(), 11);
}

TEST_F(BoundBookTest, SheetsThatCannotBeReadAreLeftOutButTheirChapterStays) {
    openTwoPartBook({{"c1", {"kept"}}, {"c2", {"lost"}}}, [&](OpenBook &open) {
        QFile damaged(dir.filePath(recordFile(open.book.folderName, sheetsFolder, QStringLiteral("sheet-2"))));
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write("{ not json");
        open.order.listOf("c2").append("missing-sheet");
    });
    BoundPages *pages = loadedPages();
    EXPECT_EQ(pages->pageCount(), 1);
    EXPECT_EQ(headings(), QStringList({"bound-part-p1 Shore", "bound-ch-c1 Arrival", "bound-ch-c2 Harbour"}));

    session.exportText();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !downloads->offers.isEmpty(); }));
    EXPECT_EQ(QString::fromUtf8(downloads->offers[0].bytes), "## Shore\n\n# Arrival\n\n\n\n" + QString(10, u' ') + "kept");
}

TEST_F(BoundBookTest, ExportTxtGivesTheManuscriptUnderTheTitle) {
    openTwoPartBook({{"c1", {"x", "y"}}, {"c2", {"z"}}, {"loose", {"w"}}}, [](OpenBook &open) {
        open.order.unsorted = {"never"};
    });
    ASSERT_TRUE(button("Export TXT"));
    QTest::mouseClick(button("Export TXT"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !downloads->offers.isEmpty(); }));
    // Each sheet's text keeps the two blank lines above its first typed row and the left margin.
    const QString margin = "\n\n" + QString(10, u' ');
    EXPECT_EQ(downloads->offers[0].suggestedName, "Atlas.txt");
    EXPECT_EQ(QString::fromUtf8(downloads->offers[0].bytes),
              "## Shore\n\n# Arrival\n\n" + margin + "x\n\n" + margin + "y\n\n## Shore\n\n# Harbour\n\n" + margin +
                  "z\n\n# Interlude\n\n" + margin + "w");

    book().title.clear();
    session.exportText();
    ASSERT_TRUE(QTest::qWaitFor([&] { return downloads->offers.size() == 2; }));
    EXPECT_EQ(downloads->offers[1].suggestedName, "manuscript.txt");
}

TEST_F(BoundBookTest, ContentsLinkScrollsToItsChapter) {
    openTwoPartBook({{"c1", {"a", "b", "c"}}, {"c3", {"storm"}}});
    loadedPages();
    auto *scroll = qobject_cast<QScrollArea *>(screen.drawing());
    ASSERT_TRUE(scroll);
    EXPECT_EQ(scroll->verticalScrollBar()->value(), 0);
    QLabel *storm = nullptr;
    for (QLabel *label : view()->findChild<BoundContents *>()->findChildren<QLabel *>())
        if (label->text() == "Storm") storm = label;
    ASSERT_TRUE(storm);
    QTest::mouseClick(storm, Qt::LeftButton);
    settle();
    const QWidget *heading = view()->pages()->findChild<QWidget *>("bound-ch-c3");
    EXPECT_EQ(scroll->verticalScrollBar()->value(), heading->mapTo(scroll->widget(), QPoint()).y());
    EXPECT_GT(scroll->verticalScrollBar()->value(), 3 * 1000);
}

TEST_F(BoundBookTest, PagesHaveTheTypewritersSizeAndOnlyPagesInViewAreLaidOut) {
    QStringList many;
    for (int i = 0; i < 40; ++i) many.append(QStringLiteral("page %1").arg(i));
    openTwoPartBook({{"c1", many}});
    BoundPages *pages = loadedPages();
    ASSERT_EQ(pages->pageCount(), 40);
    const PageGeometry page = pageGeometry(cellWidthPx, lineHeightPx);
    EXPECT_EQ(pages->pageRect(0).size(), QSizeF(page.w, page.h));
    EXPECT_EQ(page.h, 43 * 31);

    auto *scroll = qobject_cast<QScrollArea *>(screen.drawing());
    for (int value = 0; value <= scroll->verticalScrollBar()->maximum(); value += 700) {
        scroll->verticalScrollBar()->setValue(value);
        screen.grab();
        EXPECT_LE(pages->laidOutPages(), 12);
    }
    EXPECT_GE(pages->laidOutPages(), 1);
}

// A line the machine typed from margin to margin stays one line, at its columns; in the smallest window
// the pages are shown smaller instead of running out of the view.
TEST_F(BoundBookTest, APageHoldsEveryTypedLineAsItStandsAndFitsANarrowView) {
    const QString full = QStringLiteral("The keeper came down the stairs in October; the lamp was cold, the notes");
    ASSERT_EQ(full.size(), 72); // columns 10 to 81: the machine's whole line
    openTwoPartBook({{"c1", {full + "\nhe had left on the table was gone.\n\nShe read it twice.", "second"}}});
    BoundPages *pages = loadedPages();
    const PageGeometry page = pageGeometry(cellWidthPx, lineHeightPx);
    const TypescriptPage &set = pages->typescript(0);
    QMap<double, QList<double>> columnsByRow;
    for (const QPointF &cell : set.cells()) columnsByRow[cell.y() / page.lineHeight].append(cell.x() / page.charWidth);
    EXPECT_EQ(columnsByRow.keys(), QList<double>({2, 3, 5})); // the rows typed, none more: nothing wraps
    EXPECT_NEAR(columnsByRow[2].first(), 10, 1e-9);
    EXPECT_NEAR(columnsByRow[2].last(), 81, 1e-9);
    EXPECT_EQ(set.rows(), 43);

    // Drawn: ink in the last column of the full line, none on the row below it beyond the second line's end.
    auto *scroll = qobject_cast<QScrollArea *>(screen.drawing());
    ASSERT_TRUE(scroll);
    scroll->verticalScrollBar()->setValue(pages->mapTo(scroll->widget(), pages->pageRect(0).topLeft().toPoint()).y());
    grab("bound-page-full-line");
    const QImage shot = pages->grab().toImage();
    const QRectF box = pages->pageRect(0);
    const auto inked = [&](int row, int col) {
        const QRect cell = QRectF(box.left() + col * page.charWidth, box.top() + row * page.lineHeight, page.charWidth,
                                  page.lineHeight).toAlignedRect();
        for (int y = cell.top(); y <= cell.bottom(); ++y)
            for (int x = cell.left(); x <= cell.right(); ++x)
                if (QColor(shot.pixel(x, y)).valueF() < 0.6) return true;
        return false;
    };
    EXPECT_TRUE(inked(2, 81)) << "the line's last letter";
    EXPECT_TRUE(inked(2, 10)) << "its first";
    EXPECT_FALSE(inked(3, 60)) << "nothing of the first line wrapped onto the second";

    screen.resize(900, 600);
    settle();
    EXPECT_LT(pages->scale(), 1);
    EXPECT_LE(pages->pageRect(0).right(), pages->width() + 0.5);
    EXPECT_GE(pages->pageRect(0).left(), -0.5);
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0) << "no page runs out of the view sideways";
    EXPECT_NEAR(pages->pageRect(0).height() / pages->pageRect(0).width(), page.h / page.w, 0.01);
    scroll->verticalScrollBar()->setValue(0);
    grab("bound-book-900x600");
}

TEST_F(BoundBookTest, PdfHasCoverContentsAndAPagePerSheetWithItsText) {
    openTwoPartBook({{"c1", {"The quick brown fox\njumps over the dog"}}, {"c3", {"storm one", "storm two"}}},
                    [](OpenBook &open) { open.book.promise = "Tides and harbours."; });
    const QString pdf = pdfFile(exportedPdf());
    EXPECT_EQ(downloads->offers[0].suggestedName, "Atlas.pdf");
    // Two chapters with sheets: a cover, the contents, then three sheets.
    EXPECT_TRUE(poppler("pdfinfo", {pdf}).contains(QRegularExpression("Pages:\\s+5\\n")));

    const auto pageText = [&](int page) {
        const QString number = QString::number(page);
        return simplified(poppler("pdftotext", {"-layout", "-f", number, "-l", number, pdf, "-"}));
    };
    EXPECT_EQ(pageText(1), "Atlas Tides and harbours.");
    EXPECT_EQ(pageText(2), "Contents Shore Arrival 3 Harbour Sea Storm 4 Interlude");
    EXPECT_EQ(pageText(3), "The quick brown fox jumps over the dog");
    EXPECT_EQ(pageText(5), "storm two");
    // Every face is carried in the file.
    const QStringList fonts = poppler("pdffonts", {pdf}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    EXPECT_TRUE(fonts.join(u'\n').contains("CourierPrime"));
    const QRegularExpression flags("\\b(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$");
    for (const QString &font : fonts) EXPECT_EQ(flags.match(font).captured(1), "yes") << font.toStdString();
}

TEST_F(BoundBookTest, PdfStrikeSitsWhereTheSheetPictureHasIt) {
    Strike black{"H", 0.7, 2.5, -3, 0, 1, Ribbon::Black};
    Strike red{"H", 0.7, -1.5, 4, 6, 1, Ribbon::Red};
    openTwoPartBook({{"c1", {"x"}}}, [&](OpenBook &open) {
        SheetRecord sheet = newSheetRecord(pageCols, 43, 1, [] { return QStringLiteral("struck"); });
        sheet.sheet.imprint(5, 14, black);
        sheet.sheet.imprint(30, 60, red);
        awaitTask(store->saveSheet(open.book.folderName, sheet));
        open.order.listOf("c1") = {"struck"};
    });
    SheetRecord expected = *awaitTask(store->loadSheet(book().folderName, "struck"));
    // The sheet picture's own drawing, three times finer, so that the whole-pixel placing of a raster
    // glyph moves it by a third of a page pixel at most.
    constexpr int fine = 3;
    QImage png(952 * fine, 2170 * fine, QImage::Format_RGB32);
    png.fill(exportPaperColor());
    {
        QPainter painter(&png);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.scale(fine, fine);
        paintStrikes(painter, expected.sheet, cellWidthPx, defaultTypeface);
    }

    // Rendered at the same scale: the typed page fills the A4 width.
    const double fit = (210 / 25.4 * 96) / (cellWidthPx * pageCols) / fine;
    const QString pdf = pdfFile(exportedPdf());
    poppler("pdftoppm", {"-f", "3", "-l", "3", "-r", QString::number(96 / fit, 'f', 4), "-png", "-singlefile", pdf,
                         dir.filePath("page")});
    QImage rendered(dir.filePath("page.png"));
    ASSERT_FALSE(rendered.isNull());

    // The centre of the ink above or below the middle of the page: the black strike, or the red one.
    const auto centre = [](const QImage &image, bool lower) {
        double x = 0, y = 0, weight = 0;
        for (int py = lower ? 500 * fine : 0; py < (lower ? image.height() : 500 * fine); ++py) {
            for (int px = 0; px < image.width(); ++px) {
                const double ink = 1 - image.pixelColor(px, py).valueF() / exportPaperColor().valueF();
                if (ink < 0.1) continue;
                x += px * ink;
                y += py * ink;
                weight += ink;
            }
        }
        return weight > 0 ? QPointF(x / weight, y / weight) / fine : QPointF(-1, -1);
    };
    // The black strike's anchor is the middle of its cell, moved by its offset.
    EXPECT_NEAR(centre(png, false).x(), 14 * cellWidthPx + cellWidthPx / 2 + 2.5, 1);
    for (const bool red : {false, true}) {
        const QPointF inPicture = centre(png, red), inPdf = centre(rendered, red);
        EXPECT_NEAR(inPdf.x(), inPicture.x(), 1) << (red ? "red" : "black");
        EXPECT_NEAR(inPdf.y(), inPicture.y(), 1) << (red ? "red" : "black");
    }
}

TEST_F(BoundBookTest, PdfTextReadsTheLetterEachCellShowsLast) {
    openTwoPartBook({{"c1", {"x"}}}, [&](OpenBook &open) {
        SheetRecord sheet = newSheetRecord(pageCols, 43, 1, [] { return QStringLiteral("struck"); });
        const auto strike = [&](double row, int col, const QString &ch, Ribbon ribbon = Ribbon::Black) {
            sheet.sheet.imprint(row, col, {ch, 0.7, 0.4, -0.3, 0.5, 0.95, ribbon});
        };
        const QString typo = QStringLiteral("Sevem");
        for (int i = 0; i < typo.size(); ++i) strike(5, 10 + i, typo.mid(i, 1));
        strike(5, 14, "n"); // typed over the m
        const QString word = QStringLiteral("cat");
        for (int i = 0; i < word.size(); ++i) strike(6, 10 + i, word.mid(i, 1));
        strike(6, 11, "a", Ribbon::Correction); // the tape over the a
        awaitTask(store->saveSheet(open.book.folderName, sheet));
        open.order.listOf("c1") = {"struck"};
    });
    const QString pdf = pdfFile(exportedPdf());
    const QString text = poppler("pdftotext", {"-layout", "-f", "3", "-l", "3", pdf, "-"});
    EXPECT_EQ(text.simplified(), "Seven c t");
}

TEST_F(BoundBookTest, PdfExportShowsItsProgressAndCanBeCancelled) {
    openTwoPartBook({{"c1", {"a", "b", "c"}}});
    QStringList shown;
    QObject::connect(&session.exports(), &BoundExports::progressed, [&] { shown.append(progressLine()->text()); });
    session.exportPdf();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 1; }));
    grab("bound-export-progress");
    EXPECT_TRUE(progressLine()->isVisibleTo(view()));
    EXPECT_TRUE(button("Cancel")->isVisibleTo(view()));
    EXPECT_FALSE(button("Export PDF")->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.exports().progress(); }, 60'000));
    EXPECT_EQ(shown, QStringList({"Exporting page 1 of 3…", "Exporting page 2 of 3…", "Exporting page 3 of 3…"}));
    EXPECT_TRUE(button("Export PDF")->isEnabled());
    EXPECT_FALSE(button("Cancel")->isVisibleTo(view()));
    EXPECT_FALSE(progressLine()->isVisibleTo(view()));
    EXPECT_EQ(downloads->offers.size(), 1);

    // Cancelled after the first page: nothing is offered.
    shown.clear();
    session.exportPdf();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() == 1; }));
    QTest::mouseClick(button("Cancel"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !session.exports().progress(); }, 60'000));
    EXPECT_EQ(downloads->offers.size(), 1);
    EXPECT_EQ(shown.size(), 1);
}

} // namespace
} // namespace qf::test
