#include "app/book_screen_view.h"

#include "app/app_frame.h"
#include "app/book_flows.h"
#include "app/dialogs/desk_settings.h"
#include "book/book_screen.h"
#include "model/machine/machine_settings.h"
#include "typewriter/download_dialog.h"

namespace qf {

namespace {

BookSession::FrameHooks hooksOf(AppFrame &frame) {
    BookSession::FrameHooks hooks;
    hooks.onBack = [&frame] { frame.books().leaveBook(); };
    hooks.onType = [&frame] { frame.books().typeAtLastPlace(); };
    hooks.onDeskSettings = [&frame] { frame.openDeskSettings(); };
    hooks.onFailure = [&frame](std::exception_ptr failure) { frame.showFailure(failure); };
    hooks.onOpenUnsortedSheet = [&frame](const QString &sheetId) { frame.books().typeOnSheet(sheetId, {}); };
    hooks.onOpenDeskPaper = [&frame](const QString &sheetId, const QString &deskItemId) {
        frame.books().typeOnSheet(sheetId, {deskItemId, true, false});
    };
    hooks.downloads = std::make_shared<SaveDialogDownloader>(&frame);
    hooks.typeface = [&frame] { return loadSettings(frame.localStore()).typeface; };
    hooks.author = [&frame] { return storedAuthor(frame.workspaceSettings()); };
    hooks.page = [&frame] {
        const TypewriterView *typewriter = frame.typewriterView();
        return typewriter ? typewriter->pageSize() : pageGeometry(cellWidthPx, lineHeightPx);
    };
    hooks.onImportTextFile = [&frame](std::optional<QString> chapterId) { frame.books().importIntoChapter(chapterId); };
    hooks.onOpenStructureSheet = [&frame](const QString &sheetId, const QString &chapterId) {
        frame.books().typeOnChapterSheet(sheetId, chapterId);
    };
    hooks.local = &frame.localStore();
    return hooks;
}

} // namespace

BookScreenView::BookScreenView(AppFrame &frame) : m_screen(new BookScreen), m_session(*m_screen, hooksOf(frame)) {
    m_screen->setAccessibleName(QStringLiteral("Book"));
}

QWidget *BookScreenView::widget() { return m_screen; }

void BookScreenView::open(OpenBook book, QList<CutRecord> cutRecords, std::shared_ptr<WorkspaceStore> store,
                          std::optional<QString> space) {
    m_session.open(std::move(book), std::move(cutRecords), std::move(store), space);
}

void BookScreenView::returnFromTypewriter(const VisitReturn &back) {
    const OpenBook *book = m_session.openBook();
    if (!book) return;
    BookScreenState &state = m_session.state();
    switch (back.space) {
    case VisitReturnSpace::Desk: state.space = spaceDesk; break;
    case VisitReturnSpace::Unsorted:
        state.space = spaceManuscript;
        state.leaf = leafUnsorted;
        break;
    case VisitReturnSpace::Structure:
        state.space = spaceStructure;
        if (back.chapterId) {
            state.structureFocus.chapterId = back.chapterId;
            state.structureFocus.partId.reset();
            for (const StructureItem &item : book->structure)
                if (item.id == *back.chapterId) state.structureFocus.partId = item.parentId;
            if (state.structureFocus.partId) state.expandedIds.insert(*state.structureFocus.partId);
            state.expandedIds.insert(*back.chapterId);
        }
        break;
    }
    m_session.redraw();
    m_session.restack(); // the visit may have glued its sheets
}

} // namespace qf
