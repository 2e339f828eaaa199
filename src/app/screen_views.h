#pragma once

#include "model/desk/typewriter_visit.h"
#include "model/machine/page_geometry.h"
#include "storage/workspace_store.h"

#include <QList>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace qf {

class AppFrame;

// The book screen as the frame drives it. It holds the open book the frame loaded, with the state of
// its screen, and draws it whole on every change.
class BookView {
public:
    virtual ~BookView() = default;
    // The screen; the frame takes it into its screen root and owns it from then on.
    virtual QWidget *widget() = 0;

    // Takes a loaded book in and draws it in `space`, or in the space shown before when none is asked for.
    virtual void open(OpenBook book, QList<CutRecord> cutRecords, std::shared_ptr<WorkspaceStore> store,
                      std::optional<QString> space) = 0;
    // Forgets the open book.
    virtual void close() = 0;
    // The open book, changed in place by the screens; none while no book is open.
    virtual OpenBook *openBook() = 0;
    // Commits what is typed but not yet confirmed, so that a save takes it.
    virtual void commitEdits() = 0;
    virtual void redraw() = 0;
    // Draws the open book where a visit to the typewriter came from.
    virtual void returnFromTypewriter(const VisitReturn &back) = 0;
};

// The typewriter screen as the frame drives it.
class TypewriterView {
public:
    virtual ~TypewriterView() = default;
    // The screen; the frame takes it in and owns it from then on.
    virtual QWidget *widget() = 0;

    // A visit to the open book at the chapter and mode given (its last place); false when nothing
    // happened and the screen shown before stays.
    virtual QCoro::Task<bool> openTypewriter(std::optional<QString> sceneId, QString mode) = 0;
    // A visit on one chosen sheet of the open book, from where `origin` says (the unsorted sheets when it
    // names neither the desk nor a chapter); false when nothing happened.
    virtual QCoro::Task<bool> openSheet(QString sheetId, VisitOrigin origin) = 0;
    // A visit on a sheet of a chapter, opened from the outline: leaving it returns there.
    virtual QCoro::Task<bool> openChapterSheet(QString sheetId, QString chapterId) = 0;
    // The book whose sheet is in the machine, if any.
    virtual std::optional<QString> visitBookId() const = 0;
    // Writes the sheet in the machine before its book is left or another is opened.
    virtual QCoro::Task<void> storeLiveSheet() = 0;
    // The timed save's part: the sheet in the machine, so typing is never only in memory for long.
    virtual QCoro::Task<void> writeLiveSheet() = 0;
    // Escape on the typewriter screen.
    virtual void toggleTopPanel() = 0;
    // The page as the paper view last measured it, for pages drawn elsewhere; the machine's sheets have
    // its rows.
    virtual PageGeometry pageSize() const { return pageGeometry(); }
};

// The parts of the interface built on the frame: the two screens, and the dialogs the library and
// the keys open. Each is given the frame, through which it reaches the store and the open book.
struct FrameParts {
    std::function<std::unique_ptr<BookView>(AppFrame &frame)> bookView;
    std::function<std::unique_ptr<TypewriterView>(AppFrame &frame)> typewriterView;
    std::function<void(AppFrame &frame)> openSearch;
    std::function<void(AppFrame &frame)> openDeskSettings;
    std::function<void(AppFrame &frame)> openAboutBox;
};

// Stand-ins for the two screens, for tests of the frame alone: an empty book screen that keeps the open
// book, and an empty typewriter screen that takes every visit. The dialogs are the program's.
FrameParts placeholderParts();

// The program's own: the book screen and the typewriter screen.
FrameParts programParts();

} // namespace qf
