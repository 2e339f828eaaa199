#pragma once

#include "storage/workspace_choosers.h"
#include "storage/workspace_store.h"

#include <QSet>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace qf {

class AppFrame;
class TypewriterView;

// Where a book opens: in a space of the book screen (the one shown before when none), or straight at
// the typewriter at its last place.
struct BookTarget {
    std::optional<QString> space;
    bool typewriter = false;

    static BookTarget inSpace(const QString &space) { return {space, false}; }
    static BookTarget atTypewriter() { return {std::nullopt, true}; }
};

// Opening, saving and leaving the open book, which the frame holds in its book screen.
class BookFlows {
public:
    explicit BookFlows(AppFrame &frame) : m_frame(frame) {}

    // Saves the book open before, loads this one with fresh figures and its cut records, and shows it.
    // False when the library has no such book.
    QCoro::Task<bool> openBook(QString bookId, BookTarget target);
    // Saves the open book whole and returns to the library. A failed save keeps the book open.
    QCoro::Task<void> leaveBook();
    // The open book at the typewriter, at its last place.
    QCoro::Task<void> typeAtLastPlace();
    // The typewriter on one sheet of the open book.
    QCoro::Task<void> typeOnSheet(QString sheetId, VisitOrigin origin);
    // The typewriter on a sheet of a chapter, from the outline.
    QCoro::Task<void> typeOnChapterSheet(QString sheetId, QString chapterId);
    // The timed save's pass: every record of the open book, its figures and its mirror.
    QCoro::Task<void> persist();
    // Makes sheets of the text in the open book `bookId`, in the chapter or else the unsorted list, telling
    // its progress, then shows the book reloaded in `space` and the number of sheets made. Throws on failure.
    QCoro::Task<void> importIntoOpenBook(QString bookId, ChosenText file, std::optional<QString> chapterId,
                                         QString space);
    // "From a file" of the outline: asks for a text file and imports it into the chapter, or the unsorted
    // list when there is none. Failures go to the error panel.
    QCoro::Task<void> importIntoChapter(std::optional<QString> chapterId);
    // While a text is imported into a book, its order on disk is the import's: saves leave it alone.
    void setImporting(const QString &bookId, bool importing);

private:
    // Takes what the screens hold in hand, then saves whole.
    QCoro::Task<void> saveOpenBook(std::shared_ptr<WorkspaceStore> store);
    // Every record of the open book, its figures and its mirror.
    QCoro::Task<void> saveWhole(std::shared_ptr<WorkspaceStore> store);
    QCoro::Task<void> enterTypewriter(LastPlace place);
    // Answers the number of characters recovered.
    QCoro::Task<int> recoverTyping(std::shared_ptr<WorkspaceStore> store, Book book);
    // The book open now when it is `bookId`.
    OpenBook *openBookOf(const QString &bookId) const;
    // The typewriter while it holds a sheet of the open book.
    TypewriterView *typewriterOfOpenBook() const;

    AppFrame &m_frame;
    QSet<QString> m_importing;
};

} // namespace qf
