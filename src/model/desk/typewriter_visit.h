#pragma once

#include "model/desk/desk.h"
#include "model/manuscript/book.h"
#include "model/manuscript/outline.h"
#include "model/manuscript/placement.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace qf {

inline constexpr QLatin1String modeScene("scene");
inline constexpr QLatin1String modeProbe("probe"); // a trial sheet of no chapter

// Where a visit to the typewriter was opened from, when it was opened on a chosen sheet.
struct VisitOrigin {
    std::optional<QString> deskItemId; // the desk paper
    bool fromDesk = false;
    bool fromChapter = false;
};

// One visit to the typewriter: for one book and one live sheet, the sheet record in the machine.
// Kept in memory only, until the next visit replaces it.
struct TypewriterSession {
    QString bookId;
    QString mode = modeScene;
    std::optional<QString> sceneId; // the chapter typed for
    QString liveSheetId;
    std::optional<QString> deskItemId;
    bool fromDesk = false;
    bool fromChapter = false;
    // The stack the sheets ejected in this visit join, with its sheets before the live sheet and the
    // sheets after it that the machine takes in turn.
    std::optional<QString> sessionStackId;
    QStringList sessionStackSheetIds;
    QStringList upcomingStackSheetIds;
};

// The sheet's stack neighbours, found in the first list holding it: the unsorted list, the chapter
// lists in order, then the sheets of the desk paper the visit comes from.
struct StackNeighbours {
    QStringList before;
    QStringList after;
};
StackNeighbours stackNeighbours(const Placement &order, const QStringList &paperSheets, const QString &sheetId,
                                const StackLookup &stackOf);

// The scene and mode a visit on a chosen sheet types with: a visit from a chapter keeps that chapter,
// every other takes the sheet's own; the mode follows whether there is a chapter.
struct VisitScene {
    std::optional<QString> sceneId;
    QString mode;
};
VisitScene visitSceneForSheet(const std::optional<QString> &givenSceneId, const std::optional<QString> &recordSceneId,
                              bool fromChapter);

// Files the ejected sheet where the visit came from: on its desk paper (a trial visit from a paper),
// at the end of its chapter, or at the end of the unsorted list. Answers whether the desk changed.
bool fileEjectedSheet(Placement &order, Desk &desk, const TypewriterSession &visit, const QString &sheetId);

// Where leaving the typewriter returns to, and what it files on the way.
enum class VisitReturnSpace { Desk, Structure, Unsorted };
struct VisitReturn {
    VisitReturnSpace space = VisitReturnSpace::Unsorted;
    std::optional<QString> chapterId; // focused and expanded on return to the structure
};
VisitReturn visitReturn(const TypewriterSession &visit);

// The sheet left in the typewriter (the book's last place), which while in the machine stands in no
// list of the placement: where the writer finds it, in the space it belongs to.
struct SheetInTypewriter {
    enum class Place { DeskPaper, Chapter, Unsorted };
    QString sheetId;
    Place place = Place::Unsorted;
    std::optional<QString> chapterId;  // for a chapter's sheet
    std::optional<QString> deskItemId; // for a sheet on a desk paper
};
// None when the book's last place names no sheet, or one that a list holds or that was cut
// (`cutSheetIds`). On a desk paper when one holds it; else in the last place's chapter when it names
// one; else among the unsorted sheets.
std::optional<SheetInTypewriter> sheetInTypewriter(const Book &book, const Outline &structure, const Placement &order,
                                                   const Desk &desk, const QStringList &cutSheetIds = {});

// The status line for the way in.
QString visitStatusText(const TypewriterSession &visit);
// The location line of the top panel: "· Part · Chapter", or "· Probe" without a chapter.
QString visitLocationLine(const Outline &outline, const std::optional<QString> &sceneId);
// The book as the top panel names it: its title, else the start of its spark, else "Untitled".
QString visitBookName(const Book &book);

} // namespace qf
