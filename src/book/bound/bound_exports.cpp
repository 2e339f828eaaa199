/*
 * Implements the text, PDF and manuscript exports and the text of their progress line. The text
 * export reads every readable sheet in one request and hands the grouped sections to the download
 * helper. The PDF export draws on a private one-thread pool while the coroutine loads sheets in
 * turn. The manuscript export reads chapter by chapter, then builds the file in the global thread
 * pool. m_progress doubles as the one-at-a-time guard. m_cancelled is checked between steps, and
 * finished is emitted after the progress is reset, so listeners reading progress() see none.
 */
#include "book/bound/bound_exports.h"

#include "book/bound/bound_pdf.h"
#include "book/bound/manuscript/manuscript_file.h"
#include "model/desk/bound_book.h"
#include "typewriter/sheet_export.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

namespace qf {

namespace {

// The texts of the sheets that can be read, by id; the others are left out without a word.
QCoro::Task<QHash<QString, QString>> readableTexts(std::shared_ptr<WorkspaceStore> store, QString folder,
                                                   QList<BoundChapter> chapters) {
    // Every chapter's ids go into one request through the placement's unsorted list. Ids the store
    // does not return are simply absent from the result.
    Placement wanted;
    for (const BoundChapter &chapter : chapters) wanted.unsorted += chapter.sheetIds;
    const QList<SheetSummary> summaries = co_await store->loadSheetSummaries(folder, wanted);
    QHash<QString, QString> texts;
    for (const SheetSummary &summary : summaries) texts.insert(summary.head.id, summary.text);
    co_return texts;
}

// The contents of the PDF: every line of the reading sequence, a chapter with the page its first sheet
// is printed on.
QList<PdfContentsLine> pdfContents(const QList<ReadingEntry> &sequence, const QList<BoundChapter> &chapters,
                                   const QHash<QString, QString> &readable) {
    QHash<QString, int> firstPage;
    // The count before the sheets is one plus the contents pages. If the contents take 2 pages,
    // page starts at 3 and the first readable sheet is numbered 4.
    int page = 1 + BoundPdf::contentsPages(sequence.size());
    for (const BoundChapter &chapter : chapters) {
        for (const QString &id : chapter.sheetIds) {
            // Unreadable sheets are skipped here, just as exportPdf removes them from its page
            // list, so the numbers match the printed pages.
            if (!readable.contains(id)) continue;
            ++page;
            // Only a chapter's first readable sheet sets its number. A chapter with no readable
            // sheet gets none.
            if (!firstPage.contains(chapter.chapter.id)) firstPage.insert(chapter.chapter.id, page);
        }
    }
    QList<PdfContentsLine> lines;
    for (const ReadingEntry &entry : sequence) {
        const auto found = firstPage.constFind(entry.item.id);
        // Parts, and chapters with no readable sheet, get no page number.
        const std::optional<int> start = entry.isPart || found == firstPage.constEnd() ? std::nullopt : std::optional(*found);
        lines.append({entry.item.title, entry.isPart, start});
    }
    return lines;
}

} // namespace

QString exportProgressText(const ExportProgress &progress) {
    const QString unit = progress.unit == ExportProgress::Unit::Page ? QStringLiteral("page") : QStringLiteral("chapter");
    // {Chapter, 3, 30} gives "Exporting chapter 3 of 30…".
    return QStringLiteral("Exporting %1 %2 of %3…").arg(unit).arg(progress.done).arg(progress.total);
}

BoundExports::BoundExports(std::shared_ptr<Downloader> downloads, FailureSink onFailure)
    : m_downloads(std::move(downloads)), m_onFailure(std::move(onFailure)) {}

void BoundExports::report(std::exception_ptr failure) const {
    if (m_onFailure) m_onFailure(failure);
}

void BoundExports::step() {
    // m_progress is dereferenced without a check, so step is only called while an export has set
    // it.
    ++m_progress->done;
    emit progressed(m_progress->done, m_progress->total);
}

// This export sets no progress and has no guard, so it can run while another export runs.
QCoro::Task<void> BoundExports::exportText(std::shared_ptr<WorkspaceStore> store, OpenBook book) {
    try {
        const QList<BoundChapter> chapters = boundChapters(readingSequence(book.structure, book.order), book.order);
        const QHash<QString, QString> texts = co_await readableTexts(store, book.book.folderName, chapters);
        QList<ChapterText> sections;
        for (const BoundChapter &chapter : chapters) {
            // A chapter outside any part gets an empty part title.
            ChapterText section{chapter.part ? chapter.part->title : QString(), chapter.chapter.title, {}};
            for (const QString &id : chapter.sheetIds)
                if (texts.contains(id)) section.sheetTexts.append(texts.value(id));
            sections.append(section);
        }
        // With no downloader the text is built but offered nowhere, and no failure is reported.
        if (m_downloads) downloadText(*m_downloads, exportFileName(book.book, QStringLiteral("txt")), manuscriptText(sections));
    } catch (...) {
        report(std::current_exception());
    }
}

QCoro::Task<void> BoundExports::exportPdf(std::shared_ptr<WorkspaceStore> store, OpenBook book, QString typeface,
                                          double cellWidth) {
    // Returns at once while another PDF or manuscript export holds m_progress.
    if (m_progress) co_return;
    m_cancelled = false;
    const QString folder = book.book.folderName;
    const QList<ReadingEntry> sequence = readingSequence(book.structure, book.order);
    const QList<BoundChapter> chapters = boundChapters(sequence, book.order);
    QStringList pages;
    for (const BoundChapter &chapter : chapters) pages += chapter.sheetIds;
    // total starts as every sheet id and is reduced once the readable set is known.
    m_progress = ExportProgress{ExportProgress::Unit::Page, 0, int(pages.size())};

    // One thread draws the whole document: a painter stays on the thread that began it.
    QThreadPool drawer;
    // One thread that never expires keeps every job of this export, including the final reset, on
    // the same thread.
    drawer.setMaxThreadCount(1);
    drawer.setExpiryTimeout(-1);
    // The optional is shared with the jobs so the BoundPdf can be constructed on the drawing
    // thread through emplace.
    auto pdf = std::make_shared<std::optional<BoundPdf>>();
    QFuture<void> drawing;
    try {
        const QHash<QString, QString> readable = co_await readableTexts(store, folder, chapters);
        pages.removeIf([&](const QString &id) { return !readable.contains(id); });
        m_progress->total = int(pages.size());
        const QList<PdfContentsLine> contents = pdfContents(sequence, chapters, readable);
        const QString title = coverTitle(book.book);
        const QString promise = book.book.promise.trimmed();
        // The first job constructs the document and draws its cover and contents while the loop
        // starts loading sheets.
        drawing = QtConcurrent::run(&drawer, [pdf, title, promise, contents, typeface, cellWidth] {
            pdf->emplace(title, typeface, cellWidth);
            (*pdf)->addCover(title, promise);
            (*pdf)->addContents(contents);
        });
        for (const QString &id : pages) {
            // Cancellation is checked before each page. step runs before the load, so the counter
            // names the page being fetched.
            if (m_cancelled) break;
            step();
            // The next sheet loads while the one before is drawn. A sheet that no longer reads keeps its
            // page blank, so the contents' page numbers hold.
            const std::optional<SheetRecord> record = co_await store->loadSheet(folder, id);
            Sheet sheet = record ? record->sheet : Sheet();
            // The previous drawing is awaited before the next is queued, so at most one job is
            // pending and pages are drawn in order.
            co_await drawing;
            drawing = QtConcurrent::run(&drawer, [pdf, sheet = std::move(sheet)] { (*pdf)->addSheet(sheet); });
        }
        co_await drawing;
        if (!m_cancelled) {
            QFuture<QByteArray> finishing = QtConcurrent::run(&drawer, [pdf] { return (*pdf)->finish(); });
            // finish runs on the same drawing thread, and its bytes are awaited here without
            // blocking the interface.
            const QByteArray bytes = co_await finishing;
            if (m_downloads) m_downloads->offer(exportFileName(book.book, QStringLiteral("pdf")), bytes);
        }
    } catch (...) {
        report(std::current_exception());
    }
    // After a failure a drawing job may still be running. This blocking wait lets it end before
    // the document is reset.
    drawing.waitForFinished();
    // Dropped on its own thread, as it was made there.
    QtConcurrent::run(&drawer, [pdf] { pdf->reset(); }).waitForFinished();
    // The progress is reset before finished is emitted, so handlers of finished read no export
    // under way.
    m_progress.reset();
    emit finished();
}

QCoro::Task<void> BoundExports::exportManuscript(std::shared_ptr<WorkspaceStore> store, OpenBook book,
                                                 ManuscriptFormat format, QString typeface, AuthorSource author) {
    // Same guard as the PDF: a second export while one runs does nothing.
    if (m_progress) co_return;
    m_cancelled = false;
    const QList<BoundChapter> chapters = boundChapters(readingSequence(book.structure, book.order), book.order);
    // Progress counts chapters, including those later left out for having no readable sheet.
    m_progress = ExportProgress{ExportProgress::Unit::Chapter, 0, int(chapters.size())};
    try {
        // The texts are read chapter by chapter, which is where a long book takes its time; the
        // paragraphs are rebuilt and the file made in one go off the interface thread.
        QList<std::pair<BoundChapter, QStringList>> read;
        for (const BoundChapter &chapter : chapters) {
            if (m_cancelled) break;
            step();
            const QList<SheetSummary> sheets = co_await store->loadSheetSummariesOf(book.book.folderName, chapter.sheetIds);
            // A chapter none of whose sheets can be read is left out, as the text export leaves it.
            if (!sheets.isEmpty()) read.append({chapter, textsOf(sheets)});
        }
        ManuscriptAuthor named;
        // The author is asked for only if there is a source and the export is not cancelled.
        // Otherwise a default ManuscriptAuthor is used.
        if (author && !m_cancelled) {
            const ManuscriptAuthor stored = co_await author();
            named = stored;
        }
        if (!m_cancelled) {
            Manuscript manuscript{book.book.id, coverTitle(book.book), book.book.promise.trimmed(), named, {},
                                  QDateTime::currentMSecsSinceEpoch()};
            // No pool is passed, so this runs in the global pool. The lambda is mutable because it
            // fills its own copy of the manuscript.
            QFuture<QByteArray> making = QtConcurrent::run([manuscript, read, format, typeface]() mutable {
                for (const auto &[chapter, texts] : read)
                    manuscript.chapters.append(manuscriptChapter(chapter, texts, int(manuscript.chapters.size()) + 1));
                return manuscriptFile(manuscript, format, typeface);
            });
            const QByteArray bytes = co_await making;
            // Cancellation is checked again after the file is made, so cancelling during the build
            // discards the bytes.
            if (!m_cancelled && m_downloads)
                m_downloads->offer(exportFileName(book.book, extensionOf(format)), bytes);
        }
    } catch (...) {
        report(std::current_exception());
    }
    m_progress.reset();
    emit finished();
}

} // namespace qf
