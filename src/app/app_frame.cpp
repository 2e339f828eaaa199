/*
 * Builds the window's layers and routes the run through them: a stacked root that holds the setup,
 * library and book pages, a separate typewriter layer, and above both an overlay for dialogs and a
 * status note. start() reads the workspace settings, opens the store and shows the library, or
 * else the setup screen with any failure in the error panel. Storage errors reach report() through
 * the keeper's callback, and the keeper's timed saves go through the book flows' persist(). The
 * event filter holds back a window close until a dirty store is flushed, and quit() sets
 * m_quitting so that the close it then issues passes through.
 */
#include "app/app_frame.h"

#include "app/book_flows.h"
#include "app/dialogs/error_panel.h"
#include "app/dialogs/quit_confirmation.h"
#include "app/library/library_flows.h"
#include "app/library/library_screen.h"
#include "app/overlay_layer.h"
#include "app/restore_flows.h"
#include "app/setup/setup_flows.h"
#include "app/setup/setup_screen.h"
#include "app/status_note.h"
#include "app/window_keys.h"
#include "model/machine/machine_settings.h"
#include "model/machine/typefaces.h"
#include "theme/faces.h"
#include "typewriter/keyboard.h"

#include <QApplication>
#include <QKeyEvent>

namespace qf {

namespace {

// Both names are joined onto the app-data folder given in FrameServices: the file of local values
// and the keystroke journal's folder.
const QString localValuesFile = QStringLiteral("local-store.json");
const QString keystrokeFolder = QStringLiteral("journal");

} // namespace

// m_worker comes first in the member order, so it already exists when the journal, the settings
// file and the keeper are handed it here. The keeper's two callbacks send storage errors to
// report() and its saves to the book flows' persist().
AppFrame::AppFrame(FrameServices services, QWidget *parent)
    : QWidget(parent), m_keystrokes(services.appDataFolder + u'/' + keystrokeFolder, m_worker),
      m_chooser(services.chooser), m_parts(std::move(services.parts)),
      m_local(services.appDataFolder + u'/' + localValuesFile),
      m_settingsFile(AppDataFiles(services.appDataFolder), m_worker),
      m_keeper(m_worker, m_settingsFile,
               {[this](const StorageError &error) { report(error); },
                [this] { return m_books->persist(); }}) {
    setObjectName(QStringLiteral("app-frame"));
    // Typed-looking text everywhere is set in the machine's typeface, from the first screen on.
    theme::setPaperFamilies(paperFont(loadSettings(m_local).typeface));

    // Setup, library and book are pages of this stack. The typewriter has a layer of its own,
    // which showScreen shows in place of the whole stack.
    m_root = new QStackedWidget(this);
    m_root->setObjectName(QStringLiteral("app-root"));
    m_libraryScreen = new LibraryScreen;
    m_root->addWidget(m_libraryScreen);

    m_typewriterLayer = new QWidget(this);
    m_typewriterLayer->setObjectName(QStringLiteral("machine-root"));
    m_typewriterLayer->hide();

    // Created after the root and the typewriter layer, so these children stack above both.
    m_overlay = new OverlayLayer(this);
    m_note = new StatusNote(m_status, this);

    // Each flow is handed the frame. They are made after every widget they reach through it.
    m_books = std::make_unique<BookFlows>(*this);
    m_library = std::make_unique<LibraryFlows>(*this);
    m_setup = std::make_unique<SetupFlows>(*this);
    m_restore = std::make_unique<RestoreFlows>(*this);

    // Leaving the application saves what is marked.
    connect(qApp, &QApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // When no store is open there is nothing to mark, so nothing is done.
        if (state != Qt::ApplicationActive && m_keeper.current()) m_keeper.current()->focusLost();
    });
    // Nothing shows until the start has chosen the first screen.
    m_root->hide();
}

AppFrame::~AppFrame() {
    // The hook whose callback calls windowKey goes before anything that callback touches.
    m_keys.reset();
    m_keeper.drop();
    // The screens go while the sound, the local values and the flows they use are still here.
    delete m_typewriterLayer;
    delete m_root;
}

QCoro::Task<void> AppFrame::start() {
    std::optional<WorkspaceSettings> settings;
    // A co_await cannot appear inside a catch handler, so the failure is kept here and the showing
    // is done after the try.
    std::exception_ptr unreadable;
    try {
        settings = co_await m_settingsFile.load();
    } catch (...) {
        unreadable = std::current_exception();
    }
    // An unreadable file leaves the root empty.
    m_keeper.setRoot(settings ? settings->rootPath : QString());

    // Watches the top-level window so that its Close event reaches eventFilter.
    window()->installEventFilter(this);
    m_keys = std::make_unique<WindowKeys>(this, [this](const QKeyEvent &key) { return windowKey(key); });

    if (unreadable) {
        // Settings that cannot be read leave the folder to be chosen anew; the file stays as it is.
        showSetup();
        showFailure(unreadable);
        co_return;
    }
    if (m_keeper.root().isEmpty()) {
        showSetup();
        co_return;
    }
    m_setup->setChosenFolder(m_keeper.root());
    try {
        // Opening the store and gathering the library both fall into the same catch.
        co_await m_keeper.store();
        co_await m_library->show();
    } catch (...) {
        // The remembered folder is forgotten for this run only; the settings keep naming it.
        const std::exception_ptr failure = std::current_exception();
        m_keeper.drop();
        m_keeper.setRoot({});
        m_setup->forgetChosenFolder();
        showSetup();
        // No panel is shown for a failure for which needsFolder holds, or for any failure while
        // the overlay already shows something.
        if (!needsFolder(failure) && !m_overlay->isVisibleTo(this)) showFailure(failure);
    }
}

SetupScreen &AppFrame::setupScreen() {
    // Made once. The signals are connected only on that first build.
    if (!m_setupScreen) {
        m_setupScreen = new SetupScreen;
        m_root->addWidget(m_setupScreen);
        connect(m_setupScreen, &SetupScreen::chooseFolder, this, [this] { m_setup->chooseFolder(); });
        connect(m_setupScreen, &SetupScreen::proceed, this, [this] { m_setup->proceed(); });
    }
    return *m_setupScreen;
}

BookView &AppFrame::bookView() {
    if (!m_bookView) {
        // The page comes from the parts' factory and is added to the root stack once.
        m_bookView = m_parts.bookView(*this);
        m_root->addWidget(m_bookView->widget());
    }
    return *m_bookView;
}

void AppFrame::startSound() {
    m_sound.init();
    m_sound.openOutput();
}

TypewriterView &AppFrame::typewriter() {
    // The later m_sound.init() here returns before the view is built, so the view sets its volume
    // on a started engine.
    if (!m_typewriterView) {
        m_sound.init(); // before the screen sets its volume
        m_typewriterView = m_parts.typewriterView(*this);
        QWidget *screen = m_typewriterView->widget();
        // Parented to the layer and sized to it. resizeEvent keeps that size after this.
        screen->setParent(m_typewriterLayer);
        screen->setGeometry(m_typewriterLayer->rect());
        screen->show();
        m_sound.awaitRecordings(); // the first key is heard
    }
    return *m_typewriterView;
}

void AppFrame::showScreen(Screen screen) {
    m_screen = screen;
    const bool typewriter = screen == Screen::Typewriter;
    // The typewriter layer and the root are never both visible. The note is muted only while
    // typing.
    m_typewriterLayer->setVisible(typewriter);
    m_root->setVisible(!typewriter);
    m_note->setMuted(typewriter);
    switch (screen) {
    case Screen::Setup: m_root->setCurrentWidget(&setupScreen()); break;
    case Screen::Library: m_root->setCurrentWidget(m_libraryScreen); break;
    case Screen::Book: m_root->setCurrentWidget(bookView().widget()); break;
    case Screen::Typewriter: break;
    }
    // Keys need somewhere to go on the screen shown, so that the ones nobody takes reach the frame.
    const QWidget *focus = window()->focusWidget();
    // Focus moves to the root when nothing visible inside it holds focus. On the typewriter the
    // root is hidden, so focus is left alone.
    if (!typewriter && (!focus || !focus->isVisible() || !m_root->isAncestorOf(focus))) m_root->setFocus();
    // Raised last, so they stay above whichever layer was just shown.
    m_overlay->raise();
    m_note->raise();
}

QCoro::Task<void> AppFrame::showLibrary() { return m_library->show(); }

void AppFrame::showSetup() {
    setupScreen().setChosenFolder(m_setup->chosenFolder());
    showScreen(Screen::Setup);
}

// A damaged sheet is offered for restoring when anything can restore it, and damage already set right
// is told plainly; neither is shown as an error.
void AppFrame::report(const StorageError &error) {
    const auto *damaged = dynamic_cast<const DamagedSheet *>(&error);
    if (damaged) m_restore->offerSheet(*damaged);
    else if (const auto *notice = dynamic_cast<const RepairNotice *>(&error)) m_restore->tell(*notice);
    else showError(errorReport(error));
}

void AppFrame::showError(const ErrorReport &report) {
    // The text also goes to the status line. m_errorPanel is a QPointer, so it becomes null once
    // the panel is deleted.
    m_status.post(report.text);
    auto *panel = new ErrorPanel(report);
    connect(panel, &ErrorPanel::done, this, [this] { m_overlay->dismiss(); });
    connect(panel, &ErrorPanel::chooseFolderAgain, this, [this] { m_setup->chooseFolderAgain(); });
    m_overlay->present(panel, OverlayLayer::Look::Top);
    m_errorPanel = panel;
}

void AppFrame::noteSaved() {
    m_status.postRoutine(QStringLiteral("Saved"));
    // Dismisses only when the overlay still shows that same error panel, so another dialog shown
    // since stays up.
    if (m_errorPanel && m_overlay->content() == m_errorPanel) m_overlay->dismiss();
}

bool AppFrame::eventFilter(QObject *watched, QEvent *event) {
    // Every close is held back until quit() has set m_quitting. While a flush is under way,
    // further closes are swallowed.
    if (watched == window() && event->type() == QEvent::Close && !m_quitting) {
        event->ignore();
        if (!m_closing) closeWindow();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

QCoro::Task<void> AppFrame::closeWindow() {
    const std::shared_ptr<WorkspaceStore> store = m_keeper.current();
    // With no store, or nothing marked, the window closes at once.
    if (!store || !store->isDirty()) {
        quit();
        co_return;
    }
    // m_closing stays set across the flush, so repeated close requests do not start a second one.
    m_closing = true;
    std::exception_ptr failure;
    try {
        co_await store->flush();
    } catch (...) {
        failure = std::current_exception();
    }
    m_closing = false;
    if (failure)
        askBeforeQuitting(errorReport(failure));
    else
        quit();
}

void AppFrame::askBeforeQuitting(const ErrorReport &failure) {
    auto *question = new QuitConfirmation(failure.text);
    connect(question, &QuitConfirmation::cancelled, this, [this] { m_overlay->dismiss(); });
    connect(question, &QuitConfirmation::chooseFolderAgain, this, [this] { m_setup->chooseFolderAgain(); });
    connect(question, &QuitConfirmation::quitAnyway, this, [this] {
        m_overlay->dismiss();
        quit();
    });
    m_overlay->present(question, OverlayLayer::Look::Top);
}

// The flag lets the next Close through the event filter.
void AppFrame::quit() {
    m_quitting = true;
    window()->close();
}

void AppFrame::openSearch() {
    // A part left empty makes the action do nothing.
    if (m_parts.openSearch) m_parts.openSearch(*this);
}

void AppFrame::openDeskSettings() {
    if (m_parts.openDeskSettings) m_parts.openDeskSettings(*this);
}

void AppFrame::openAboutBox() {
    if (m_parts.openAboutBox) m_parts.openAboutBox(*this);
}

bool AppFrame::windowKey(const QKeyEvent &key) {
    // Every key reaches the sound first, whether or not it is taken.
    m_sound.ensureRunning();
    if (isControlLetter(key, 'n')) {
        // Ctrl+N works only on the library. Elsewhere it goes on to the widgets.
        if (m_screen != Screen::Library) return false;
        m_library->openNewBookDialog();
        return true;
    }
    if (isControlLetter(key, 'k')) {
        openSearch();
        return true;
    }
    if (key.key() != Qt::Key_Escape) return false;
    // Escape first hides a shown overlay. On the typewriter it then toggles the top panel.
    if (m_overlay->isVisible()) {
        m_overlay->conceal();
        return true;
    }
    if (m_screen == Screen::Typewriter && m_typewriterView) {
        m_typewriterView->toggleTopPanel();
        return true;
    }
    return false; // on the book screen a space may take Escape first (keyPressEvent)
}

// Keys that no widget of the screen took come here last.
void AppFrame::keyPressEvent(QKeyEvent *event) {
    // Escape on the book screen leaves the book, unless an overlay is up or a text entry has
    // focus.
    if (event->key() == Qt::Key_Escape && m_screen == Screen::Book && !m_overlay->isVisible() &&
        !isTextEntryTarget(window()->focusWidget())) {
        event->accept();
        m_books->leaveBook();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AppFrame::resizeEvent(QResizeEvent *) {
    // The three layers each fill the whole frame. The typewriter view is sized to its layer, and
    // the note is placed again.
    for (QWidget *layer : {static_cast<QWidget *>(m_root), m_typewriterLayer, static_cast<QWidget *>(m_overlay)})
        layer->setGeometry(rect());
    if (m_typewriterView) m_typewriterView->widget()->setGeometry(m_typewriterLayer->rect());
    m_note->place();
}

} // namespace qf
