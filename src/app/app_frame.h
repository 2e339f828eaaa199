#pragma once

#include "app/error_report.h"
#include "app/screen_views.h"
#include "app/status_line.h"
#include "app/store_keeper.h"
#include "shell/platform/local_store.h"
#include "storage/keystroke_journal.h"
#include "storage/workspace_settings.h"
#include "typewriter/sound_engine.h"

#include <QPointer>
#include <QStackedWidget>
#include <QWidget>

#include <memory>
#include <optional>

namespace qf {

class BookFlows;
class Chooser;
class LibraryFlows;
class LibraryScreen;
class OverlayLayer;
class RestoreFlows;
class SetupFlows;
class SetupScreen;
class StatusNote;
class WindowKeys;

// What the frame is given from outside.
struct FrameServices {
    Chooser &chooser;        // the folder and text-file choosers
    QString appDataFolder;   // holds "workspace.json" and the local values
    FrameParts parts = programParts();
};

// The top of the interface: it starts the program's screens, shows one of them at a time, owns the
// workspace store and the open book for the run, and holds the overlay in which every dialog and the
// error panel appear.
class AppFrame : public QWidget {
    Q_OBJECT
public:
    enum class Screen { Setup, Library, Book, Typewriter };

    explicit AppFrame(FrameServices services, QWidget *parent = nullptr);
    ~AppFrame() override;

    // Runs once: the settings, then the store and the first screen.
    QCoro::Task<void> start();
    // Decodes the recordings and opens the sound's output, which loads the sound server's libraries: the program
    // does it once the first screen is painted. Plays made before queue for it.
    void startSound();

    Screen screen() const { return m_screen; }
    void showScreen(Screen screen);

    // The library, gathered afresh; failures go to the error panel.
    QCoro::Task<void> showLibrary();
    void showSetup();

    // The open store, opening it first when there is none.
    QCoro::Task<std::shared_ptr<WorkspaceStore>> store() { return m_keeper.store(); }
    StoreKeeper &storeKeeper() { return m_keeper; }
    WorkspaceSettingsFile &workspaceSettings() { return m_settingsFile; }
    StorageWorker &worker() { return m_worker; }
    KeystrokeJournal &keystrokes() { return m_keystrokes; }
    Chooser &chooser() { return m_chooser; }
    LocalStore &localStore() { return m_local; }
    SoundEngine &sound() { return m_sound; }

    void showError(const ErrorReport &report);
    // What the store reports: shown as an error, or, for a sheet that can be restored, offered to restore.
    void report(const StorageError &error);
    void showFailure(std::exception_ptr failure) { showError(errorReport(failure)); }
    // A save went through: "Saved", and an error panel about an earlier failure is out of date.
    void noteSaved();
    StatusLine &status() { return m_status; }
    OverlayLayer &overlay() const { return *m_overlay; }

    BookFlows &books() const { return *m_books; }
    LibraryFlows &library() const { return *m_library; }
    RestoreFlows &restore() const { return *m_restore; }
    SetupFlows &setup() const { return *m_setup; }
    // Built on first use: a start that shows the library does not wait for the book screen.
    BookView &bookView();
    // Built on first use, when a sheet is first typed on; until then there is no visit to ask it about.
    TypewriterView &typewriter();
    TypewriterView *typewriterView() const { return m_typewriterView.get(); }

    // Built on first use: a start that shows the library never builds it.
    SetupScreen &setupScreen();
    LibraryScreen &libraryScreen() const { return *m_libraryScreen; }

    void openSearch();
    void openDeskSettings();
    void openAboutBox();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool windowKey(const QKeyEvent &key);
    // Closing the window writes what is marked first; when that fails, the writer is asked.
    QCoro::Task<void> closeWindow();
    void askBeforeQuitting(const ErrorReport &failure);
    void quit();

    // Destroyed last: stores and flows under way use it.
    StorageWorker m_worker;
    KeystrokeJournal m_keystrokes;
    Chooser &m_chooser;
    FrameParts m_parts;
    LocalStore m_local;
    WorkspaceSettingsFile m_settingsFile;
    StatusLine m_status;
    SoundEngine m_sound;
    StoreKeeper m_keeper;
    Screen m_screen = Screen::Setup;
    bool m_quitting = false;
    bool m_closing = false;

    QStackedWidget *m_root;
    SetupScreen *m_setupScreen = nullptr;
    LibraryScreen *m_libraryScreen;
    QWidget *m_typewriterLayer;
    OverlayLayer *m_overlay;
    StatusNote *m_note;
    QPointer<QWidget> m_errorPanel;

    std::unique_ptr<BookView> m_bookView;
    std::unique_ptr<TypewriterView> m_typewriterView;
    std::unique_ptr<BookFlows> m_books;
    std::unique_ptr<LibraryFlows> m_library;
    std::unique_ptr<SetupFlows> m_setup;
    std::unique_ptr<RestoreFlows> m_restore;
    std::unique_ptr<WindowKeys> m_keys;
};

} // namespace qf
