#pragma once

#include "model/desk/desk.h"
#include "model/manuscript/book.h"
#include "model/manuscript/outline.h"
#include "model/manuscript/placement.h"
#include "model/manuscript/record_rebuild.h"
#include "storage/cut_record.h"
#include "storage/file_access.h"
#include "storage/integrity.h"
#include "storage/last_good_copy.h"
#include "storage/library_index.h"
#include "storage/mirror_memo.h"
#include "storage/pass_line.h"
#include "storage/search.h"
#include "storage/search_source.h"
#include "storage/sheet_cache.h"
#include "storage/sheet_record.h"
#include "storage/store_errors.h"
#include "storage/text_import.h"
#include "storage/timed_save.h"

#include <QHash>
#include <QSet>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace qf {

// Everything that belongs to a book, as opening it gives it.
struct OpenBook {
    LibraryEntry entry;
    Book book;
    Outline structure;                // as stored
    Placement order;                  // as stored
    Desk desk;
    QList<JournalEntry> journal;      // newest first
};

// A book of the library lists. A book whose record cannot be read keeps its place, marked damaged,
// with only its folder name and id known.
struct ListedBook {
    LibraryEntry entry;
    Book book;
    std::optional<QString> damage; // what is wrong with the book record
    bool restorable = false;        // an archive copy holds a record that reads
};

// The one object through which the screens reach the workspace: it holds the library, loads a book
// with everything that belongs to it, writes each record to its file, keeps the Markdown mirror
// current and gathers the screens' edits into timed saves. Every operation reads and writes through
// one FileAccess, in order within a flow; the store lives on the interface thread.
//
// The store is shared: every operation under way holds it, so the frame may let go of it at any
// time. The frame drops a store by closing it: its timers stop, it reports nothing more, and it
// writes nothing more (operations under way fail at their next write).
class WorkspaceStore : public QObject, public std::enable_shared_from_this<WorkspaceStore> {
    Q_OBJECT

public:
    // The frame's save of the open book, run by the timed save.
    using Persist = std::function<QCoro::Task<void>()>;

    // Opens the workspace folder: reads "library.json", or writes an empty library where there is none.
    // A damaged library file is kept aside under a new name and the library rebuilt from the book
    // folders found, which is reported.
    static QCoro::Task<std::shared_ptr<WorkspaceStore>> open(QString root, StorageWorker &worker,
                                                             StoreErrorSink onError,
                                                             SaveTimerFactory timers = makeQtSaveTimer);
    ~WorkspaceStore() override;

    const LibraryIndex &index() const { return m_index; }
    const std::optional<QString> &activeBookFolder() const { return m_activeBookFolder; }
    bool gitMarkdownExport() const { return m_gitMarkdownExport; }
    void setGitMarkdownExport(bool on) { m_gitMarkdownExport = on; }
    FileAccess &files() { return m_fs; }

    // The library.
    QCoro::Task<std::optional<Book>> loadBookMeta(QString bookId); // failures are reported, answering none
    QCoro::Task<std::optional<OpenBook>> loadBook(QString bookId);
    QCoro::Task<Book> createBook(QString title);
    // The book record as its newest archive copy holds it; the damaged record goes to the book's trash
    // first. Answers the book restored.
    QCoro::Task<Book> restoreBookRecord(QString bookId);
    QCoro::Task<Book> renameBookFolder(Book book, QString title);
    // Answers the book as saved, with its new `updatedAt`.
    QCoro::Task<Book> saveBook(Book book, bool mirrors = true);
    QCoro::Task<void> setShelved(QString bookId, bool shelve);
    QCoro::Task<QList<ListedBook>> listForHome();
    QCoro::Task<QList<ListedBook>> listShelved();
    // Up to 40 hits, books in library order. Each book is read as opening it reads it, but searching
    // is not opening: the active book stays, and outside edits of the mirror wait for the opening.
    QCoro::Task<QList<SearchHit>> search(QString query);
    // Answers the book with its figures brought up to date, as saved.
    QCoro::Task<Book> refreshBookStats(Book book, Placement order);

    // The records of one book, by its folder name.
    QCoro::Task<void> saveStructure(QString folder, Outline structure, bool mirrors = true);
    QCoro::Task<void> saveOrder(QString folder, Placement order, bool mirrors = true);
    QCoro::Task<void> saveDesk(QString folder, Desk desk, bool mirrors = true);
    QCoro::Task<QList<JournalEntry>> loadJournal(QString folder);
    QCoro::Task<void> saveJournal(QString folder, QList<JournalEntry> entries, bool mirrors = true);
    QCoro::Task<QList<LegacyNote>> loadNotes(QString folder);
    QCoro::Task<Desk> loadDesk(QString folder, std::optional<QList<LegacyNote>> notes = std::nullopt);
    QCoro::Task<std::optional<SheetRecord>> loadSheet(QString folder, QString sheetId);
    // Answers the record as saved: a changed text sets its `variantOf`.
    QCoro::Task<SheetRecord> saveSheet(QString folder, SheetRecord record, bool mirrors = false);
    // A sheet that cannot be read is left out, here and wherever sheets are read, and reported as a
    // DamagedSheet once each time its book is opened.
    QCoro::Task<QList<SheetRecord>> loadAllSheets(QString folder, Placement order);
    // The damaged sheet as its newest revision holds it, else as its Markdown file holds its text, else
    // as the newest copy in the book's trash holds it; the damaged file goes to the trash first.
    QCoro::Task<SheetRecord> restoreSheet(QString folder, QString sheetId);
    // The same sheets without their grids, with their texts; files unchanged since last read are not
    // read again.
    QCoro::Task<QList<SheetSummary>> loadSheetSummaries(QString folder, Placement order);
    // The same for the sheets named, in that order, whether placed or not (sheets on the desk, say).
    QCoro::Task<QList<SheetSummary>> loadSheetSummariesOf(QString folder, QStringList sheetIds);
    QCoro::Task<QList<CutRecord>> loadCut(QString folder);
    QCoro::Task<void> saveCut(QString folder, CutRecord record);
    QCoro::Task<void> removeCut(QString folder, QString cutId);
    QCoro::Task<QString> backupBook(QString folder);
    QCoro::Task<QStringList> importPlainText(QString folder, QString fileName, QString text,
                                             std::optional<QString> chapterId, ImportProgress progress = {});
    QCoro::Task<void> writeMirrors(QString folder);

    // A stretch of typing on one sheet in the machine. Between these calls, saves of that sheet keep
    // its earlier text as a revision once, at the first save that changes the text, however often the
    // timed save writes the sheet meanwhile.
    void beginSheetVisit(const QString &sheetId);
    void endSheetVisit(const QString &sheetId);

    // The timed save. `watch` installs the frame's save of the open book; from then on it runs one
    // second after the last `markDirty`, at the latest every five seconds while anything is marked,
    // and when the frame reports that the application lost the focus.
    void watch(Persist persist);
    void markDirty();
    bool isDirty() const;
    // Waits for the save under way, or starts one; fails as it fails.
    QCoro::Task<void> flush();
    QCoro::Task<void> runningSaveEnded(); // the timed save under way, if any, has ended; none is started
    void close();
    bool isClosed() const { return m_closed; }

public slots:
    void focusLost();

private:
    WorkspaceStore(QString root, StorageWorker &worker, StoreErrorSink onError);

    QCoro::Task<void> init();
    QCoro::Task<void> saveIndex();
    QCoro::Task<void> rebuildLibrary(QString damaged);
    QCoro::Task<std::optional<Book>> readBookAt(QString path);
    QCoro::Task<std::optional<ListedBook>> listedBook(LibraryEntry entry);
    QCoro::Task<std::optional<Book>> newestArchivedBook(QString folder);
    QCoro::Task<void> writeRecord(QString path, Json value, HistoryKind kind = HistoryKind::Json);
    QCoro::Task<void> writeRecordText(QString path, QString text, HistoryKind kind);
    QCoro::Task<void> keepLastGoodCopy(QString path, QString text);
    QCoro::Task<void> saveBookRecord(QString folder, QStringView file, Json record, bool mirrors);
    static QCoro::Task<void> runSavePass(std::weak_ptr<WorkspaceStore> store);
    QCoro::Task<void> savePass();
    QCoro::Task<QList<ListedBook>> listBooks(bool shelved);
    QCoro::Task<QStringList> takenFolderNames(QString ownFolder);
    QCoro::Task<void> maybeMigrateBook(QString folder);
    QCoro::Task<void> copyIfExists(QString from, QString to);
    QCoro::Task<void> copyRecordFolder(QString from, QString to);
    QCoro::Task<void> ensureBookDirs(QString folder);
    QCoro::Task<std::optional<Book>> readBook(QString folder);
    QCoro::Task<Outline> readStructure(QString folder);
    QCoro::Task<Placement> readOrder(QString folder);

    // Small records that are damaged are mended as they are read (workspace_store_mending.cpp).
    // A record's new text, and how it was come by.
    struct Rebuilt {
        QString text;
        QString how;
    };
    // The bytes of the record of the book (none when it is missing), mended first when damaged.
    QCoro::Task<std::optional<QByteArray>> soundRecordBytes(QString folder, SmallRecord record);
    QCoro::Task<std::optional<QByteArray>> mendInTurn(QString folder, SmallRecord record);
    QCoro::Task<Rebuilt> rebuilt(QString folder, SmallRecord record);
    QCoro::Task<std::optional<Rebuilt>> lastGoodCopy(QString path, SmallRecord record);
    QCoro::Task<void> putBack(QString keptAs, QString path);
    QCoro::Task<Rebuilt> rebuiltBook(QString folder);
    QCoro::Task<Rebuilt> rebuiltOutline(QString folder);
    QCoro::Task<Rebuilt> rebuiltOrder(QString folder);
    QCoro::Task<Rebuilt> rebuiltDesk(QString folder);
    QCoro::Task<Rebuilt> rebuiltJournal(QString folder);
    QCoro::Task<QStringList> sheetFileIds(QString folder);
    QCoro::Task<QList<SheetTrace>> sheetTraces(QString folder, QStringList ids);
    QCoro::Task<QStringList> heldElsewhere(QString folder);
    QCoro::Task<Placement> placeUnlistedSheets(QString folder, Placement order, Desk desk,
                                               std::optional<QString> liveSheet);
    QCoro::Task<void> reportUnfinishedSave(QString folder);
    QCoro::Task<bool> readBackOutsideEdits(QString folder);
    QCoro::Task<bool> readBackInTurn(QString folder);
    QCoro::Task<void> writeMirrorsInTurn(QString folder);
    QCoro::Task<void> saveSheetQuietly(QString folder, SheetRecord record);
    QCoro::Task<void> keepRevisionOf(QString folder, QString sheetId);
    QCoro::Task<void> rememberSheet(QString folder, QString sheetId, quint64 write, SheetSummary summary);
    QCoro::Task<QList<SheetSummary>> readSummaries(QString folder, Placement order, QStringList *damagedIds);
    QCoro::Task<QList<SheetSummary>> readSummariesOf(QString folder, QStringList ids, QStringList *damagedIds);
    QCoro::Task<void> tellDamaged(QString folder, QList<SheetCache::Damage> damaged);
    QCoro::Task<std::optional<SheetRecord>> newestRevision(QString folder, QString sheetId);
    QCoro::Task<SheetRestore> restoreSourceOf(QString folder, QString sheetId);
    QCoro::Task<std::optional<SearchableBook>> readSearchable(LibraryEntry entry);
    QCoro::Task<std::optional<SearchableBook>> readSearchableAnew(QString folder);
    void report(std::exception_ptr failure) const;
    void ensureOpen() const;
    std::optional<LibraryEntry> entryOf(const QString &bookId) const;

    FileAccess m_fs;
    StorageWorker &m_worker;
    StoreErrorSink m_onError;
    LibraryIndex m_index;
    std::optional<QString> m_activeBookFolder;
    bool m_gitMarkdownExport = false;
    bool m_closed = false;
    Persist m_persist;
    std::shared_ptr<TimedSave> m_timedSave;
    SheetCache m_sheets;
    QHash<QString, SearchRecords> m_searchRecords; // by book folder
    MirrorMemo m_mirrors;
    // Mirror passes and read-backs take turns: two passes at once trash each other's files and an
    // older one may end last; a read-back amid a pass takes the files just written for outside edits.
    PassLine m_mirrorTurns;
    ChecksumMemo m_checksums;
    QHash<QString, bool> m_visits;        // sheet id -> a revision was kept in this visit
    QHash<QString, quint64> m_sheetWrites; // sheet file -> number of the latest write begun
    QSet<QString> m_damageTold;            // damaged sheet files and order entries reported since the book opened
    std::map<QString, PassLine> m_mendTurns; // by record path: one mending at a time
    QHash<QString, QString> m_lastGood;      // last good copy -> SHA-256 of the text this store wrote there
};

} // namespace qf
