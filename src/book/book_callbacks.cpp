/*
 * Wraps every set callback of a BookCallbacks in a check of a shared flag, so late events from a
 * replaced drawing are dropped once the flag turns false.
 */
#include "book/book_callbacks.h"

namespace qf {

namespace {

template <class... Args>
void guard(std::function<void(Args...)> &callback, const std::shared_ptr<const bool> &live) {
    // Unset callbacks stay unset, so fire() still skips them instead of calling an empty wrapper.
    if (!callback) return;
    // The wrapper owns a copy of the original and a share of the flag, so it stays callable after
    // the caller's struct is gone; the flag is read at each call, not when wrapping.
    callback = [inner = callback, live](Args... args) {
        if (*live) inner(std::move(args)...);
    };
}

} // namespace

// Each field is listed by name; a callback added to BookCallbacks but not listed here is copied
// unguarded.
BookCallbacks whileLive(const BookCallbacks &c, std::shared_ptr<const bool> live) {
    BookCallbacks g = c;
    guard(g.onBack, live);
    guard(g.onSpace, live);
    guard(g.onManuscriptLeaf, live);
    guard(g.onType, live);
    guard(g.onTitleChange, live);
    guard(g.onDeskSettings, live);
    guard(g.onWorkingChange, live);
    guard(g.onPubChange, live);
    guard(g.onPromiseChange, live);
    guard(g.onJournalAdd, live);
    guard(g.onJournalUpdate, live);
    guard(g.onJournalDelete, live);
    guard(g.loadSheetTexts, live);
    guard(g.onGlueSheets, live);
    guard(g.onUnstackSheets, live);
    guard(g.onCutSheets, live);
    guard(g.onCutDeskItem, live);
    guard(g.onRestoreCuts, live);
    guard(g.onUnsortedOpenSheet, live);
    guard(g.onUnsortedAddSheet, live);
    guard(g.onExport, live);
    guard(g.onExportPdf, live);
    guard(g.onExportManuscript, live);
    guard(g.onCancelExport, live);
    guard(g.onStructFocusChange, live);
    guard(g.onStructToggle, live);
    guard(g.onStructureChange, live);
    guard(g.onStructureTitleChange, live);
    guard(g.onAddPart, live);
    guard(g.onAddChapter, live);
    guard(g.onAddBlankSheet, live);
    guard(g.onAssignUnsortedSheets, live);
    guard(g.onImportTextFile, live);
    guard(g.onMoveSheetInStructure, live);
    guard(g.onOpenStructureSheet, live);
    guard(g.onPickSheets, live);
    guard(g.onDeskAddCard, live);
    guard(g.onDeskAddSheet, live);
    guard(g.onDeskOpenPaper, live);
    guard(g.onDeskMoveItem, live);
    guard(g.onDeskStickerText, live);
    guard(g.onDeskItemChange, live);
    guard(g.onDeskLinkAdd, live);
    guard(g.onDeskLinkRemove, live);
    guard(g.onDeskScroll, live);
    return g;
}

} // namespace qf
