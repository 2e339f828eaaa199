#pragma once

#include "model/desk/manuscript.h"
#include "storage/workspace_store.h"
#include "typewriter/downloader.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace qf {

// How far an export has come: the sheet page (PDF) or the chapter (manuscripts) being made, of all.
struct ExportProgress {
    enum class Unit { Page, Chapter };
    Unit unit = Unit::Page;
    int done = 0;
    int total = 0;
};

// "Exporting page 12 of 300…", "Exporting chapter 3 of 30…"
QString exportProgressText(const ExportProgress &progress);

// The whole book taken out of the program: its text, a PDF of its typed pages, and the manuscript as
// DOCX, ODT or EPUB. The PDF is drawn on a thread of its own while the sheets load one after another;
// a manuscript's paragraphs are rebuilt chapter by chapter as the texts arrive and its file is made off
// the interface thread too. Both can be cancelled: the PDF between two pages, a manuscript between two
// chapters. Every export is offered through the download facility.
class BoundExports : public QObject {
    Q_OBJECT
public:
    using FailureSink = std::function<void(std::exception_ptr)>;
    using AuthorSource = std::function<QCoro::Task<ManuscriptAuthor>()>;

    BoundExports(std::shared_ptr<Downloader> downloads, FailureSink onFailure);

    QCoro::Task<void> exportText(std::shared_ptr<WorkspaceStore> store, OpenBook book);
    // Draws in the typewriter's typeface with its cell width. One export at a time: a second call while
    // one runs does nothing.
    QCoro::Task<void> exportPdf(std::shared_ptr<WorkspaceStore> store, OpenBook book, QString typeface,
                                double cellWidth);
    // In the typewriter's typeface, naming the author the source gives (none: no author). One export at a
    // time, as for the PDF.
    QCoro::Task<void> exportManuscript(std::shared_ptr<WorkspaceStore> store, OpenBook book, ManuscriptFormat format,
                                       QString typeface, AuthorSource author);
    void cancel() { m_cancelled = true; }

    // The PDF or manuscript export under way, if any.
    const std::optional<ExportProgress> &progress() const { return m_progress; }

signals:
    void progressed(int done, int total);
    // The export ended: offered, cancelled or failed.
    void finished();

private:
    void report(std::exception_ptr failure) const;
    void step();

    std::shared_ptr<Downloader> m_downloads;
    FailureSink m_onFailure;
    std::optional<ExportProgress> m_progress;
    bool m_cancelled = false;
};

} // namespace qf
