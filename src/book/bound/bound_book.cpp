/*
 * Builds the read-only bound view of a book: a centred export toolbar, the cover, the contents
 * list and, when the outline holds sheets, a BoundPages body that a coroutine fills in batches.
 * Choosing a chapter in the contents stores a wanted anchor and scrolls the nearest enclosing
 * QScrollArea to the heading with that object name. If the heading is not there yet, the
 * headingAdded signal retries once it arrives. The toolbar follows the BoundExports progress,
 * showing a label and Cancel and disabling the long exports while one runs. fill holds only a
 * QPointer to the pages, so destroying the view ends the loading at its next check.
 */
#include "book/bound/bound_book.h"

#include "book/bound/bound_contents.h"
#include "book/bound/bound_exports.h"
#include "book/bound/bound_pages.h"

#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/muted_label.h"
#include "theme/palette.h"
#include "theme/plain_label.h"
#include "theme/theme_button.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>

namespace qf {

using namespace theme;

namespace {

// Width in whole pixels of the column that the toolbar, the contents and the empty notice share.
// The value is rem(42) truncated to an int.
constexpr int narrowColumn = int(rem(42));

// A row that keeps its content at most 42 rem wide, centred.
QWidget *centred(QWidget *content) {
    // The cap goes on the content itself. The zero-margin row then lines its edges up with the
    // full-width rows around it, such as the cover and the pages.
    content->setMaximumWidth(narrowColumn);
    auto *row = new QWidget;
    auto *box = new QHBoxLayout(row);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(content);
    return row;
}

// Builds the cover panel: the title large and centred, then the promise in a smaller face at 85%
// ink opacity after a 1 rem gap.
QWidget *cover(const Book &book) {
    auto *panel = new PaperPanel;
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(int(rem(1.5)), int(rem(2.5)), int(rem(1.5)), int(rem(2.5)));
    column->setSpacing(0);
    QLabel *title = wrappedLabel(coverTitle(book), faceFont(Face::Display, rem(1.75), QFont::Medium), color(Token::Ink));
    title->setAlignment(Qt::AlignHCenter);
    title->setAccessibleName(QStringLiteral("Cover title"));
    column->addWidget(title);
    // The promise is trimmed first, so a promise made only of whitespace adds no line and no gap.
    const QString promise = book.promise.trimmed();
    if (!promise.isEmpty()) {
        QColor faded = color(Token::Ink);
        faded.setAlphaF(0.85);
        QLabel *line = wrappedLabel(promise, faceFont(Face::Interface, rem(0.95)), faded);
        line->setAlignment(Qt::AlignHCenter);
        line->setAccessibleName(QStringLiteral("Promise"));
        column->addSpacing(int(rem(1)));
        column->addWidget(line);
    }
    return panel;
}

// The batches in which the body asks for its sheets: the first alone, so a page shows at once.
constexpr qsizetype firstBatch = 1, laterBatch = 8;

} // namespace

BoundBook::BoundBook(const OpenBook &open, const BookCallbacks &callbacks, const BookSources &sources, QWidget *parent)
    : QWidget(parent) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, int(rem(2)));
    column->setSpacing(0);
    column->addWidget(centred(toolbar(callbacks, sources.exports)));
    column->addSpacing(int(rem(0.75)));
    column->addWidget(cover(open.book));
    column->addSpacing(int(rem(1.25)));

    // The sequence is computed once and shared by the contents, the emptiness test and
    // boundChapters, so all three see the same outline.
    const QList<ReadingEntry> sequence = readingSequence(open.structure, open.order);
    auto *contents = new BoundContents(sequence);
    connect(contents, &BoundContents::chapterChosen, this, &BoundBook::showChapter);
    column->addWidget(centred(contents));
    column->addSpacing(int(rem(1.25)));

    // With no sheets m_pages stays null. As a result pages() returns null and showChapter returns
    // at once.
    if (!hasSheets(sequence)) {
        auto *none = new MutedLabel(
            QStringLiteral("No sheets in the outline yet — add them in Structure or from Unsorted."));
        column->addWidget(centred(none));
    } else {
        m_pages = new BoundPages(sources.page);
        // Anchors always carry a prefix, so an empty m_wantedAnchor never matches. Because
        // scrollTo clears the anchor once it scrolls, later headings do not scroll the view again.
        connect(m_pages, &BoundPages::headingAdded, this, [this](const QString &anchor) {
            if (anchor == m_wantedAnchor) scrollTo(m_pages->findChild<QWidget *>(anchor));
        });
        column->addWidget(m_pages);
        // The loading line shows before the first sheet arrives. fill hides it when it ends,
        // whether it finishes or fails.
        m_pages->setLoading(true);
        // The returned task is not kept or awaited. The loading goes on by itself until the
        // chapters run out, the store throws, or the pages are destroyed.
        fill(m_pages, sources.store, open.book.folderName, boundChapters(sequence, open.order));
    }
    column->addStretch();
}

// Builds the export bar as three rows: TXT and PDF, then DOCX, ODT and EPUB, then the progress
// label with its Cancel button.
QWidget *BoundBook::toolbar(const BookCallbacks &callbacks, BoundExports *exports) {
    auto *bar = new QWidget;
    auto *rows = new QVBoxLayout(bar);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(int(rem(0.5)));
    // The typescript as it stands, then the manuscript rebuilt for editors and readers: two rows, so that a
    // narrow window does not have to scroll sideways to reach them.
    const auto buttonRow = [&] {
        auto *row = new QHBoxLayout;
        row->setSpacing(int(rem(0.75)));
        rows->addLayout(row);
        return row;
    };
    // Using this as the connection context ties each click handler's lifetime to the view.
    const auto exportButton = [&](QHBoxLayout *row, const QString &text, const std::function<void()> &onClick) {
        auto *button = new ThemeButton(ButtonLook::Secondary, text);
        connect(button, &QPushButton::clicked, this, onClick);
        row->addWidget(button);
        return button;
    };
    QHBoxLayout *typescript = buttonRow();
    // TXT is not added to m_longExports, so it stays enabled while a PDF or manuscript export
    // runs.
    exportButton(typescript, QStringLiteral("Export TXT"), [callbacks] { fire(callbacks.onExport); });
    m_longExports.append(
        exportButton(typescript, QStringLiteral("Export PDF"), [callbacks] { fire(callbacks.onExportPdf); }));
    typescript->addStretch();
    QHBoxLayout *manuscript = buttonRow();
    for (const auto &[text, format] : {std::pair{"Export DOCX", ManuscriptFormat::Docx},
                                       std::pair{"Export ODT", ManuscriptFormat::Odt},
                                       std::pair{"Export EPUB", ManuscriptFormat::Epub}}) {
        m_longExports.append(exportButton(manuscript, QString::fromUtf8(text), [callbacks, format] {
            // The manuscript callback is tested for emptiness here, and the format chosen by this
            // button is passed along.
            if (callbacks.onExportManuscript) callbacks.onExportManuscript(format);
        }));
    }
    manuscript->addStretch();

    // The export under way, under the buttons.
    auto *progressRow = new QHBoxLayout;
    progressRow->setSpacing(int(rem(0.75)));
    m_progress = new MutedLabel;
    m_progress->setAccessibleName(QStringLiteral("Export progress"));
    m_cancel = new ThemeButton(ButtonLook::Text, QStringLiteral("Cancel"));
    connect(m_cancel, &QPushButton::clicked, this, [callbacks] { fire(callbacks.onCancelExport); });
    progressRow->addWidget(m_progress);
    progressRow->addWidget(m_cancel);
    progressRow->addStretch();
    rows->addLayout(progressRow);
    // exports may be null. In that case nothing is connected, and the call below hides the
    // progress row and leaves every button enabled.
    if (exports) {
        // Both signals trigger a full refresh. The counts carried by progressed are ignored, and
        // progress() is read again instead.
        connect(exports, &BoundExports::progressed, this, [this, exports] { showProgress(exports); });
        connect(exports, &BoundExports::finished, this, [this, exports] { showProgress(exports); });
    }
    // The bar is synced on creation, so a view opened while an export runs shows it at once.
    showProgress(exports);
    return bar;
}

// Sets the whole bar from the export's current state. With {Page, 12, 300} the label shows
// "Exporting page 12 of 300…", Cancel appears and PDF, DOCX, ODT and EPUB are disabled. When the
// export ends, progress is reset before finished is emitted, so the refresh sees no progress,
// hides both and enables the buttons again.
void BoundBook::showProgress(BoundExports *exports) {
    const std::optional<ExportProgress> progress = exports ? exports->progress() : std::nullopt;
    m_progress->setText(progress ? exportProgressText(*progress) : QString());
    m_progress->setVisible(progress.has_value());
    m_cancel->setVisible(progress.has_value());
    for (QPushButton *button : m_longExports) button->setEnabled(!progress);
}

void BoundBook::showChapter(const QString &chapterId) {
    if (!m_pages) return;
    // The prefix must match the object name BoundPages::addChapterHeading gives the heading.
    // Choosing another chapter replaces the previous wish.
    m_wantedAnchor = QStringLiteral("bound-ch-") + chapterId;
    // If the heading is not loaded yet, findChild returns null and scrollTo keeps the anchor for
    // the headingAdded handler.
    scrollTo(m_pages->findChild<QWidget *>(m_wantedAnchor));
}

void BoundBook::scrollTo(const QWidget *heading) {
    if (!heading) return;
    // The anchor is cleared only when a heading exists. A null heading leaves the wish pending.
    m_wantedAnchor.clear();
    // Walks up from the view to the first QScrollArea ancestor. If there is none, nothing scrolls.
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
            if (!scroll->widget()) return;
            // A heading that has just arrived: the view takes its new height first.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            // The heading's top is taken in the coordinates of the scrolled widget. Setting the
            // bar to that value puts the heading at the top of the viewport, with the value
            // clamped to the bar's range near the end.
            const int top = heading->mapTo(scroll->widget(), QPoint()).y();
            scroll->verticalScrollBar()->setValue(top);
            return;
        }
    }
}

// The arguments are taken by value because the coroutine outlives the caller's frame. Headings are
// added chapter by chapter, each followed by its sheets in batches.
QCoro::Task<void> BoundBook::fill(QPointer<BoundPages> pages, std::shared_ptr<WorkspaceStore> store, QString folder,
                                  QList<BoundChapter> chapters) {
    try {
        // batch lives outside the chapter loop, so only the very first request of the book is a
        // single sheet. A first chapter of 20 sheets asks for sheet 0, then 1–8, then 9–16, then
        // 17–19, because the increment uses the old batch before switching to 8.
        qsizetype batch = firstBatch;
        for (const BoundChapter &chapter : chapters) {
            // The pages are checked before each chapter so a destroyed view is never touched.
            if (!pages) co_return;
            if (chapter.opensPart) pages->addPartHeading(*chapter.part);
            pages->addChapterHeading(chapter.chapter);
            // With a null store the headings are still added, but no sheets are requested.
            for (qsizetype first = 0; store && first < chapter.sheetIds.size(); first += batch, batch = laterBatch) {
                Placement wanted;
                wanted.unsorted = chapter.sheetIds.mid(first, batch);
                const QList<SheetSummary> arrived = co_await store->loadSheetSummaries(folder, wanted);
                // The view may have been destroyed during the await.
                if (!pages) co_return;
                // Pages are added in the order the store returns them. A sheet missing from the
                // reply is skipped without a placeholder.
                for (const SheetSummary &sheet : arrived) pages->addPage(sheet.text);
            }
        }
    } catch (...) {
        // The store cannot read on: the sheets not shown yet are left out, as a sheet that cannot be
        // loaded is.
    }
    // Reached after both normal completion and a caught failure, but only when the pages still
    // exist.
    if (pages) pages->setLoading(false);
}

} // namespace qf
