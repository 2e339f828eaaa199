#include "book/book_callbacks.h"

namespace qf {

namespace {

template <class... Args>
std::function<void(Args...)> guarded(const std::function<void(Args...)> &callback,
                                     const std::shared_ptr<const bool> &live) {
    if (!callback) return {};
    return [callback, live](Args... args) {
        if (*live) callback(std::move(args)...);
    };
}

} // namespace

BookCallbacks whileLive(const BookCallbacks &c, std::shared_ptr<const bool> live) {
    return {guarded(c.onBack, live),          guarded(c.onSpace, live),         guarded(c.onManuscriptLeaf, live),
            guarded(c.onType, live),          guarded(c.onTitleChange, live),   guarded(c.onDeskSettings, live),
            guarded(c.onWorkingChange, live), guarded(c.onPubChange, live),     guarded(c.onPromiseChange, live),
            guarded(c.onJournalAdd, live),    guarded(c.onJournalUpdate, live), guarded(c.onJournalDelete, live),
            guarded(c.onStructFocusChange, live), guarded(c.onStructToggle, live),
            guarded(c.onStructureChange, live), guarded(c.onStructureTitleChange, live),
            guarded(c.onAddPart, live), guarded(c.onAddChapter, live), guarded(c.onAddBlankSheet, live),
            guarded(c.onAssignUnsortedSheets, live), guarded(c.onImportTextFile, live),
            guarded(c.onMoveSheetInStructure, live), guarded(c.onOpenStructureSheet, live),
            guarded(c.onPickSheets, live), guarded(c.loadSheetTexts, live), guarded(c.onGlueSheets, live),
            guarded(c.onUnstackSheets, live), guarded(c.onCutSheets, live)};
}

} // namespace qf
