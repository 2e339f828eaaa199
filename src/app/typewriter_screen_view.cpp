/*
 * Adapts the TypewriterScreen to the frame's TypewriterView interface. The constructor hands the
 * screen hooks that read the frame's current store, its open book, this view's stack map, the
 * frame's failure display and its keystroke journal. It also connects the screen's opened and left
 * signals to switching the frame's screen. Every open method goes through openTypewriter,
 * differing only in scene id, mode, sheet and origin, and each status post reaches the screen's
 * top panel.
 */
#include "app/typewriter_screen_view.h"

#include "app/app_frame.h"
#include "typewriter/paper_view.h"
#include "typewriter/typewriter_screen.h"

namespace qf {

TypewriterScreenView::TypewriterScreenView(AppFrame &frame) : m_downloads(&frame) {
    TypewriterHooks hooks{
        .store = [&frame] { return frame.storeKeeper().current(); },
        .openBook = [&frame] { return frame.bookView().openBook(); },
        .stackMap = [this] { return &m_stackMap; },
        .onError = [&frame](std::exception_ptr failure) { frame.showFailure(failure); },
        .journal = [&frame] { return &frame.keystrokes(); },
    };
    m_screen = new TypewriterScreen(frame.localStore(), frame.sound(), m_downloads, std::move(hooks));
    m_screen->setAccessibleName(QStringLiteral("Typewriter"));
    QObject::connect(m_screen, &TypewriterScreen::opened, &frame,
                     [&frame] { frame.showScreen(AppFrame::Screen::Typewriter); });
    QObject::connect(m_screen, &TypewriterScreen::left, &frame, [&frame](const VisitReturn &back) {
        // The book view is restored from the visit's return point before the book screen is shown.
        frame.bookView().returnFromTypewriter(back);
        frame.showScreen(AppFrame::Screen::Book);
    });
    QObject::connect(&frame.status(), &StatusLine::posted, m_screen, &TypewriterScreen::setStatusText);
}

TypewriterScreenView::~TypewriterScreenView() = default;

QWidget *TypewriterScreenView::widget() { return m_screen; }

QCoro::Task<bool> TypewriterScreenView::openTypewriter(std::optional<QString> sceneId, QString mode) {
    return m_screen->openTypewriter(std::move(sceneId), std::move(mode));
}

QCoro::Task<bool> TypewriterScreenView::openSheet(QString sheetId, VisitOrigin origin) {
    // A lone sheet opens with no scene id and in modeProbe, keeping the caller's origin.
    return m_screen->openTypewriter(std::nullopt, QString(modeProbe), std::move(sheetId), origin);
}

QCoro::Task<bool> TypewriterScreenView::openChapterSheet(QString sheetId, QString chapterId) {
    // A chapter's sheet passes the chapter id in the scene id's place, in modeScene, with an
    // origin marked fromChapter.
    return m_screen->openTypewriter(std::move(chapterId), QString(modeScene), std::move(sheetId),
                                    VisitOrigin{.fromChapter = true});
}

std::optional<QString> TypewriterScreenView::visitBookId() const {
    const std::optional<TypewriterSession> &visit = m_screen->visits().session();
    return visit ? std::optional(visit->bookId) : std::nullopt;
}

QCoro::Task<void> TypewriterScreenView::storeLiveSheet() { return m_screen->storeLiveSheet(); }

QCoro::Task<void> TypewriterScreenView::writeLiveSheet() { return m_screen->writeLiveSheet(); }

void TypewriterScreenView::toggleTopPanel() { m_screen->toggleTopPanel(); }

PageGeometry TypewriterScreenView::pageSize() const {
    const PaperView &paper = m_screen->paperView();
    return pageGeometry(paper.charWidth(), paper.lineHeight());
}

} // namespace qf
