#pragma once

#include "book/objects/sheet_previews.h"
#include "model/desk/desk.h"
#include "model/desk/manuscript.h"
#include "model/manuscript/outline.h"

#include <QPointF>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <type_traits>
#include <optional>

namespace qf {

// What the writer does in the book screen, reported to the frame that holds the open book. An unset
// callback does nothing.
struct BookCallbacks {
    std::function<void()> onBack;
    std::function<void(QString space)> onSpace;
    std::function<void(QString leaf)> onManuscriptLeaf;
    std::function<void()> onType;
    std::function<void(QString title)> onTitleChange;
    std::function<void()> onDeskSettings;

    // The title page.
    std::function<void(QString workingTitle, qint64 now)> onWorkingChange;
    std::function<void(QString pubTitle, std::optional<qint64> pubDate)> onPubChange;
    std::function<void(QString promise)> onPromiseChange;

    // The journal.
    std::function<void()> onJournalAdd;
    std::function<void(QString entryId, QString text)> onJournalUpdate;
    std::function<void(QString entryId)> onJournalDelete;

    // The structure outline. A chevron toggles its row open or closed and focuses it.
    std::function<void(std::optional<QString> partId, std::optional<QString> chapterId)> onStructFocusChange;
    std::function<void(QString rowId, std::optional<QString> partId, std::optional<QString> chapterId)>
        onStructToggle;
    std::function<void(Outline structure)> onStructureChange;
    std::function<void(QString itemId, QString title)> onStructureTitleChange;
    std::function<void()> onAddPart;
    std::function<void(std::optional<QString> partId)> onAddChapter;
    std::function<void(QString chapterId)> onAddBlankSheet;
    std::function<void(QStringList sheetIds, QString chapterId)> onAssignUnsortedSheets;
    std::function<void(std::optional<QString> chapterId)> onImportTextFile;
    std::function<void(QStringList sheetIds, QString chapterId, std::optional<QString> beforeId)>
        onMoveSheetInStructure;
    std::function<void(QString sheetId, QString chapterId)> onOpenStructureSheet;
    std::function<void(QString source, QString chapterId)> onPickSheets; // "From unsorted" or "From the desk"

    // Sheets and stacks, in every space that shows them, and the cut pile.
    SheetTextLoader loadSheetTexts;
    std::function<void(QStringList draggedIds, QStringList targetIds)> onGlueSheets;
    std::function<void(QString stackId, QStringList sheetIds)> onUnstackSheets;
    std::function<void(QStringList sheetIds, QString origin)> onCutSheets;
    std::function<void(QString deskItemId)> onCutDeskItem;
    std::function<void(QStringList cutIds)> onRestoreCuts;
    std::function<void(QString sheetId)> onUnsortedOpenSheet;
    std::function<void()> onUnsortedAddSheet;

    // The bound book.
    std::function<void()> onExport;
    std::function<void()> onExportPdf;
    std::function<void(ManuscriptFormat format)> onExportManuscript;
    std::function<void()> onCancelExport;

    // The desk: a new card or blank sheet at the first free spot from a point of the desk.
    std::function<void(QPointF start)> onDeskAddCard;
    std::function<void(QPointF start)> onDeskAddSheet;
    std::function<void(QString deskItemId)> onDeskOpenPaper;
    std::function<void(QString deskItemId, QPointF at)> onDeskMoveItem; // kept at the store's next save
    std::function<void(QString deskItemId, QString text)> onDeskStickerText; // likewise
    std::function<void(DeskItem item)> onDeskItemChange; // its tags, chapter or colour; likewise
    std::function<void(DeskLink link)> onDeskLinkAdd;    // a thread tied by hand; likewise
    std::function<void(QString linkId)> onDeskLinkRemove;
    std::function<void(QPoint origin)> onDeskScroll; // where the view stands, for the next drawing
};

template <class... Args>
void fire(const std::function<void(Args...)> &callback, std::type_identity_t<Args>... args) {
    if (callback) callback(std::move(args)...);
}

// The same callbacks, silenced once `live` turns false: a drawing that has been replaced may still
// report a field it loses while it goes, and must not.
BookCallbacks whileLive(const BookCallbacks &callbacks, std::shared_ptr<const bool> live);

} // namespace qf
