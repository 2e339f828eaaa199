#pragma once

#include "book/book_callbacks.h"
#include "book/book_screen_state.h"
#include "book/book_sources.h"
#include "book/bound_exports.h"
#include "typewriter/downloader.h"
#include "storage/workspace_store.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace qf {

class BookScreen;

// The open book and the state of its screen, with the writer's changes carried out on them: the space
// shown, the title, the title page and the journal. Every change that alters what is shown ends in a
// whole new drawing. The frame supplies what leads elsewhere (back, the typewriter, desk settings) and
// where failed writes go.
class BookSession {
public:
    struct FrameHooks {
        std::function<void()> onBack;
        std::function<void()> onType;
        std::function<void()> onDeskSettings;
        std::function<void(std::exception_ptr)> onFailure;
        IdSource newId = randomId;
        std::function<qint64()> now = nowMs;
        // Where exports of the whole book are offered; the typewriter's typeface and page, which the
        // bound book and its PDF take.
        std::shared_ptr<Downloader> downloads;
        std::function<QString()> typeface;
        std::function<PageGeometry()> page;
    };

    BookSession(BookScreen &screen, FrameHooks hooks);

    // Takes a loaded book into the screen, keeping the space shown unless another is asked for.
    void open(OpenBook book, QList<CutRecord> cutRecords, std::shared_ptr<WorkspaceStore> store,
              const std::optional<QString> &space = std::nullopt);
    void close();

    OpenBook *openBook() { return m_book ? &*m_book : nullptr; }
    BookScreenState &state() { return m_state; }
    // Own effects joined with the frame's hooks.
    BookCallbacks callbacks();

    void redraw();
    void commitEdits();

    void showSpace(const QString &space);
    void showManuscriptLeaf(const QString &leaf);
    void setTitle(const QString &title);
    void setWorkingTitle(const QString &text, qint64 now);
    void setPublication(const QString &pubTitle, std::optional<qint64> pubDate);
    void setPromise(const QString &promise);
    void addJournalEntry();
    void updateJournalEntry(const QString &entryId, const QString &text);
    void deleteJournalEntry(const QString &entryId);
    void exportText();
    void exportPdf();

    BoundExports &exports() { return m_exports; }

private:
    BookSources sources();
    void markDirty();
    void saveJournal();
    static QCoro::Task<void> writeJournal(std::shared_ptr<WorkspaceStore> store, QString folder,
                                          QList<JournalEntry> journal, std::function<void(std::exception_ptr)> onFailure);

    BookScreen &m_screen;
    FrameHooks m_hooks;
    std::optional<OpenBook> m_book;
    BookScreenState m_state;
    std::shared_ptr<WorkspaceStore> m_store;
    BoundExports m_exports;
};

} // namespace qf
