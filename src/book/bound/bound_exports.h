#pragma once

#include "storage/workspace_store.h"
#include "typewriter/downloader.h"

#include <QObject>
#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace qf {

// How far a PDF export has come: the sheet page being made, of all of them.
struct ExportProgress {
    int page = 0;
    int total = 0;
};

// The whole book taken out of the program: its text, and a PDF of its typed pages. The PDF is drawn on
// a thread of its own while the sheets load one after another, so the interface stays free; it can be
// cancelled between two pages. Both are offered through the download facility.
class BoundExports : public QObject {
    Q_OBJECT
public:
    using FailureSink = std::function<void(std::exception_ptr)>;

    BoundExports(std::shared_ptr<Downloader> downloads, FailureSink onFailure);

    QCoro::Task<void> exportText(std::shared_ptr<WorkspaceStore> store, OpenBook book);
    // Draws in the typewriter's typeface with its cell width. One export at a time: a second call while
    // one runs does nothing.
    QCoro::Task<void> exportPdf(std::shared_ptr<WorkspaceStore> store, OpenBook book, QString typeface,
                                double cellWidth);
    void cancel() { m_cancelled = true; }

    // The PDF export under way, if any.
    const std::optional<ExportProgress> &progress() const { return m_progress; }

signals:
    void progressed(int page, int total);
    // The export ended: offered, cancelled or failed.
    void finished();

private:
    void report(std::exception_ptr failure) const;

    std::shared_ptr<Downloader> m_downloads;
    FailureSink m_onFailure;
    std::optional<ExportProgress> m_progress;
    bool m_cancelled = false;
};

} // namespace qf
