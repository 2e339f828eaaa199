#pragma once

#include "book/book_callbacks.h"
#include "book/book_screen_state.h"
#include "book/book_sources.h"
#include "book/bound/bound_exports.h"
#include "storage/workspace_store.h"
#include "typewriter/downloader.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace qf {

class BookScreen;
class LocalStore;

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
        std::function<void(QString sheetId)> onOpenUnsortedSheet; // the typewriter, on that sheet
        // Where exports of the whole book are offered; the typewriter's typeface and its page now, which
        // the bound book and its PDF take, and whose rows new blank sheets for typing get.
        std::shared_ptr<Downloader> downloads;
        std::function<QString()> typeface;
        std::function<PageGeometry()> page;
        std::function<void(std::optional<QString> chapterId)> onImportTextFile;
        std::function<void(QString sheetId, QString chapterId)> onOpenStructureSheet;
        // The typewriter, on a desk paper's first sheet as a trial sheet, coming back to that paper.
        std::function<void(QString sheetId, QString deskItemId)> onOpenDeskPaper;
        BoundExports::AuthorSource author; // whom the manuscript exports name
        // Where the outline's open rows are remembered from run to run; none remembers them for the run only.
        LocalStore *local = nullptr;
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

    // A whole new drawing; a new part or chapter names the title field that takes the focus.
    void redraw(const std::optional<QString> &titleToFocus = std::nullopt);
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
    void exportManuscript(ManuscriptFormat format);

    BoundExports &exports() { return m_exports; }

    // Sheets, stacks and the cut pile: each writes what it changes at once and ends in one drawing.
    QCoro::Task<void> glueSheets(QStringList draggedIds, QStringList targetIds);
    QCoro::Task<void> unstackSheets(QString stackId, QStringList sheetIds);
    QCoro::Task<void> cutSheets(QStringList sheetIds, QString origin);
    QCoro::Task<void> cutDeskItem(QString itemId);
    QCoro::Task<void> restoreCuts(QStringList cutIds);
    QCoro::Task<void> addUnsortedSheet();
    // The desk: a card at once; a sheet once its blank record is written, else nothing is added.
    void addDeskCard(QPointF start);
    void openDeskPaper(const QString &itemId);
    void moveDeskItem(const QString &itemId, QPointF at);
    void setDeskStickerText(const QString &itemId, const QString &text);
    void changeDeskItem(const DeskItem &changed); // its tags, chapter or colour
    void addDeskLink(const DeskLink &link);
    void removeDeskLink(const QString &linkId);
    QCoro::Task<void> addDeskSheet(QPointF start);
    // Reads the stack map afresh from the sheet files; draws when it changed and the space shows sheets.
    QCoro::Task<void> restack();
    void loadSheetTexts(const QStringList &sheetIds, std::function<void(QHash<QString, QString>)> deliver);

    // The structure outline.
    void focusStructure(const std::optional<QString> &partId, const std::optional<QString> &chapterId);
    void toggleStructureRow(const QString &rowId, const std::optional<QString> &partId,
                            const std::optional<QString> &chapterId);
    void changeStructure(const Outline &structure);
    void retitleStructureItem(const QString &itemId, const QString &title);
    void addPart();
    void addChapter(const std::optional<QString> &partId);
    void addBlankSheet(const QString &chapterId);
    // Both read the stack map afresh from the sheet files: before taking sheets in, so each comes with its
    // whole stack; after a move, so a stack the move formed or broke shows.
    QCoro::Task<void> assignSheets(QStringList sheetIds, QString chapterId);
    void moveSheets(const QStringList &sheetIds, const QString &chapterId, const std::optional<QString> &beforeId);
    // "From unsorted" or "From the desk": the picker, with its previews loaded first.
    QCoro::Task<void> pickSheets(QString source, QString chapterId);

private:
    struct Flow; // one sheet operation under way on the open book
    std::optional<Flow> beginFlow() const;
    OpenBook *bookOf(const Flow &flow);
    QCoro::Task<void> finishSheetChange(Flow flow, bool cutsChanged);
    // The stack map afresh; true when it changed.
    QCoro::Task<bool> readStacks();
    BookSources sources();
    // Writes the open book's open rows when they changed since they were last remembered.
    void rememberOpenRows();
    PageGeometry page() const;
    int sheetRows() const; // of a new blank sheet for typing: the typewriter's page
    void markDirty();
    void editDeskItem(const QString &itemId, const std::function<void(DeskItem &)> &edit);
    // A drawing that scrolls the desk to show the object.
    void redrawShowing(const QString &deskItemId);
    void saveJournal();
    void saveStructure();
    void saveOrder();
    // The chapter is shown open and focused, reached from its part.
    void focusChapter(const QString &chapterId);
    StackLookup stackOf() const;
    static QCoro::Task<void> writeBlankSheet(std::shared_ptr<WorkspaceStore> store, QString folder, SheetRecord record,
                                             Placement order, std::function<void(std::exception_ptr)> onFailure);
    static QCoro::Task<void> writeJournal(std::shared_ptr<WorkspaceStore> store, QString folder,
                                          QList<JournalEntry> journal, std::function<void(std::exception_ptr)> onFailure);

    BookScreen &m_screen;
    FrameHooks m_hooks;
    std::optional<OpenBook> m_book;
    BookScreenState m_state;
    std::shared_ptr<WorkspaceStore> m_store;
    BoundExports m_exports;
    QSet<QString> m_rememberedOpenRows; // of the open book, as last written
};

} // namespace qf
