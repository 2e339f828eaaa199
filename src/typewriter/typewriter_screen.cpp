/*
 * Builds the typewriter screen from the paper view, the typing loop, the visit flows, the top and
 * bottom panels and a hint, and wires the loop's callbacks and the panels' signals to the machine,
 * the sound engine and the store. The constructor applies the stored settings in a fixed order:
 * typeface, volume, machine, then measuring, layout and zoom. Visits, meaning open, leave, insert
 * and eject, run as coroutines through VisitFlows. An application-wide event filter follows the
 * pointer for the panels and wakes the sound output on a press. The settings dialog lives only
 * while it is open: at most one exists, and its accepted values are applied and saved.
 */
#include "typewriter/typewriter_screen.h"

#include "model/machine/typefaces.h"
#include "shell/platform/local_store.h"
#include "storage/workspace_store.h"
#include "theme/faces.h"
#include "theme/palette.h"
#include "typewriter/keyboard.h"
#include "typewriter/machine_panel_bottom.h"
#include "typewriter/machine_panel_top.h"
#include "typewriter/machine_panels.h"
#include "typewriter/paper_view.h"
#include "typewriter/platen_knob.h"
#include "typewriter/settings_dialog.h"
#include "typewriter/sheet_export.h"
#include "typewriter/sound_engine.h"
#include "typewriter/typing_loop.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>

#include <cmath>

namespace qf {

namespace {

// The first-use hint is drawn at this opacity through a graphics effect.
constexpr double hintOpacity = 0.45;
// Offsets of the hint's bottom right corner from the screen's bottom right corner.
constexpr QPoint hintInset(30, 24); // from the screen's bottom right corner

// Starts a flow that reports its own failures; the screen does not wait for it.
void start(QCoro::Task<void> flow) { Q_UNUSED(flow); }

} // namespace

TypewriterScreen::TypewriterScreen(LocalStore &local, SoundEngine &sound, Downloader &downloader,
                                   TypewriterHooks hooks, QWidget *parent)
    : QWidget(parent), m_local(local), m_sound(sound), m_downloader(downloader), m_hooks(std::move(hooks)),
      m_settings(loadSettings(local)), m_paper(new PaperView(this)),
      m_loop(std::make_unique<TypingLoop>(m_machine, *m_paper, m_sound)),
      m_visits(std::make_unique<VisitFlows>(m_machine, *m_loop, m_settings, m_hooks)), m_top(new TopPanel(this)),
      m_bottom(new BottomPanel(this)), m_hint(new EscNote(this)),
      m_panels(new MachinePanels(*this, *m_top, *m_bottom, *m_hint, local)) {
    setAccessibleName(QStringLiteral("machine-root"));
    // The widget declares that it paints all of its area, so Qt does not erase it before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::IBeamCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_paper); // screen readers follow the focus to the sheet
    auto *hintFade = new QGraphicsOpacityEffect(m_hint);
    hintFade->setOpacity(hintOpacity);
    m_hint->setGraphicsEffect(hintFade);

    // Typing hides any shown panel.
    m_loop->onTyped = [this] { m_panels->hidePanels(); };
    // Each batch of machine events goes to the visit's journal, and the store is told it has
    // unsaved changes.
    m_loop->onSheetChanged = [this](const MachineEvents &events) {
        m_visits->journalBatch(events);
        markDirty();
    };
    m_loop->onPastBottom = [this] { autoEject(); };
    m_loop->onWordCount = [this](int words) { m_top->setWordCount(words); };
    // The sign gives the direction, and a magnitude of exactly 0.5 gives a half line: -0.5 becomes
    // turnPlaten(-1, true). Any other nonzero amount turns one full line.
    connect(m_paper->knob(), &PlatenKnob::lineTurned, this, [this](double lines, TurnSource) {
        if (lines != 0) m_loop->turnPlaten(lines > 0 ? 1 : -1, std::abs(lines) == 0.5);
    });
    // The returned function detaches the keyboard again; the destructor calls it.
    m_detachKeyboard = attachKeyboard(m_loop->keyboardHandlers());

    connect(m_visits.get(), &VisitFlows::began, this, &TypewriterScreen::enterVisit);
    connect(m_visits.get(), &VisitFlows::statusChanged, this, &TypewriterScreen::setStatusText);
    connect(m_top, &TopPanel::leaveRequested, this, [this] { start(leaveTypewriter()); });
    connect(m_bottom, &BottomPanel::zoomStepped, this, &TypewriterScreen::stepZoom);
    connect(m_bottom, &BottomPanel::insertPressed, this, [this] { start(insertSheet()); });
    connect(m_bottom, &BottomPanel::ejectPressed, this, [this] { start(ejectSheet()); });
    connect(m_bottom, &BottomPanel::spacingChosen, this, [this](double spacing) {
        m_machine.setLineSpacing(spacing);
        markDirty();
        syncMachineControls();
    });
    connect(m_bottom, &BottomPanel::ribbonChosen, this, [this](Ribbon ribbon) {
        m_machine.setRibbonColor(ribbon);
        markDirty();
        syncMachineControls();
    });
    connect(m_bottom, &BottomPanel::releasePressed, this, [this] { m_loop->releaseMargin(); });
    connect(m_bottom, &BottomPanel::soundSwitched, this, [this](bool on) { m_sound.setSoundOn(on); });
    connect(m_bottom, &BottomPanel::exportImageChosen, this, [this] {
        exportSheetImage(m_machine, m_paper->charWidth(), m_settings.typeface, m_downloader);
    });
    connect(m_bottom, &BottomPanel::exportTextChosen, this, [this] { exportSheetText(m_machine, m_downloader); });
    connect(m_bottom, &BottomPanel::settingsPressed, this, &TypewriterScreen::openSettings);
    // An application-wide filter sees mouse events meant for child widgets before they do.
    // eventFilter keeps only those inside this screen.
    qApp->installEventFilter(this);

    // Start-up: the settings applied, the view measured, the machine fitted to the page and the zoom set.
    applyTypeface();
    // The volume is applied before the machine settings. The paper is measured only after the
    // typeface is set, and laid out after measuring, the same order applySettingsDialog keeps.
    m_sound.setMasterVolume(m_settings.volume);
    applySettingsToMachine(m_machine, m_settings);
    m_paper->measure();
    m_loop->relayout();
    m_paper->setZoom(m_settings.machineZoom, false);
    applyZoom();
    syncMachineControls();
    // Both panels start hidden.
    m_top->setShown(false, false);
    m_bottom->setShown(false, false);
}

// The filter is removed and the keyboard detached, so neither reaches the screen after it is gone.
TypewriterScreen::~TypewriterScreen() {
    qApp->removeEventFilter(this);
    m_detachKeyboard();
}

QWidget &TypewriterScreen::firstUseHint() const { return *m_hint; }

SettingsDialog *TypewriterScreen::settingsDialog() const { return m_settingsDialog; }

QCoro::Task<bool> TypewriterScreen::openTypewriter(std::optional<QString> sceneId, QString mode,
                                                   std::optional<QString> sheetId, VisitOrigin origin) {
    return m_visits->openTypewriter(std::move(sceneId), std::move(mode), std::move(sheetId), std::move(origin));
}

QCoro::Task<void> TypewriterScreen::storeLiveSheet() { return m_visits->storeLiveSheet(); }

QCoro::Task<void> TypewriterScreen::writeLiveSheet() { return m_visits->writeLiveSheet(); }

QCoro::Task<void> TypewriterScreen::leaveTypewriter() {
    // left is emitted only when the flow names a place to return to.
    if (const std::optional<VisitReturn> back = co_await m_visits->leaveTypewriter()) emit left(*back);
}

QCoro::Task<void> TypewriterScreen::ejectSheet() { return m_visits->ejectSheet(); }

QCoro::Task<void> TypewriterScreen::insertSheet() { return m_visits->insertSheet(); }

void TypewriterScreen::autoEject() {
    // Ejects only while the screen is shown, a sheet is in and the machine reports it is past the
    // bottom.
    if (m_loop->screenShown() && m_machine.hasPaper() && m_machine.pastBottom()) start(ejectSheet());
}

// The visit's sheet is in the machine: the screen takes over with its texts.
void TypewriterScreen::enterVisit() {
    emit opened();
    m_panels->hidePanels();
    m_panels->countVisit();
    m_loop->relayout();
    const TypewriterSession &visit = *m_visits->session();
    // The title is set only when the hook exists and returns an open book.
    if (const OpenBook *book = m_hooks.openBook ? m_hooks.openBook() : nullptr)
        m_top->setTitle(visitBookName(book->book), visitLocationLine(book->structure, visit.sceneId));
    syncMachineControls();
    setStatusText(visitStatusText(visit));
    m_paper->layoutChrome(m_machine);
}

void TypewriterScreen::toggleTopPanel() {
    m_panels->toggleTopPanel();
    if (m_top->isShown()) m_top->offerWayOut();
}

void TypewriterScreen::setStatusText(const QString &text) { m_top->setStatus(text); }

void TypewriterScreen::stepZoom(double delta) {
    // When the clamp leaves the zoom unchanged, for example at the upper limit, nothing is applied
    // or saved.
    const double zoom = std::clamp(m_settings.machineZoom + delta, minMachineZoom, maxMachineZoom);
    if (zoom == m_settings.machineZoom) return;
    // Rounding to two decimals stops steps from drifting: 1.1 + 0.1 = 1.2000000000000002 is stored
    // as 1.2.
    m_settings.machineZoom = std::round(zoom * 100) / 100;
    m_paper->setZoom(m_settings.machineZoom);
    applyZoom();
    saveSettings(m_local, m_settings);
}

void TypewriterScreen::applyZoom() {
    constexpr double tolerance = 0.001;
    // The tolerance keeps a zoom that sits at a limit only up to rounding from leaving that step's
    // button enabled.
    m_bottom->setZoomLimits(m_settings.machineZoom > minMachineZoom + tolerance,
                            m_settings.machineZoom < maxMachineZoom - tolerance);
}

void TypewriterScreen::syncMachineControls() { m_bottom->showMachine(m_machine.lineSpacing(), m_machine.ribbonColor()); }

void TypewriterScreen::applyTypeface() {
    theme::setPaperFamilies(paperFont(m_settings.typeface));
    m_paper->setTypeface(m_settings.typeface);
}

void TypewriterScreen::openSettings() {
    // At most one dialog exists; a second request while it is open does nothing.
    if (m_settingsDialog) return;
    m_settingsDialog = new SettingsDialog(this);
    m_settingsDialog->fill(m_settings);
    connect(m_settingsDialog, &QDialog::accepted, this, &TypewriterScreen::applySettingsDialog);
    // Gone as soon as it closes, so the next opening starts from the settings as they are.
    connect(m_settingsDialog, &QDialog::finished, this, [this] {
        // deleteLater, because finished is emitted from inside the dialog's own code. Clearing the
        // pointer allows the next opening.
        m_settingsDialog->deleteLater();
        m_settingsDialog = nullptr;
    });
    // open() shows the dialog window-modal and returns at once. The result arrives through the
    // signals above.
    m_settingsDialog->open();
}

void TypewriterScreen::applySettingsDialog() {
    // Values the dialog does not show are carried over from the current settings.
    m_settings = m_settingsDialog->chosen(m_settings);
    applyTypeface();
    m_paper->measure();
    m_loop->relayout();
    // The sound switch keeps the machine silent while it is off, whatever the volume.
    m_sound.setMasterVolume(m_settings.volume);
    applySettingsToMachine(m_machine, m_settings);
    m_paper->layoutChrome(m_machine);
    saveSettings(m_local, m_settings);
}

void TypewriterScreen::markDirty() {
    // The store hook may be absent or return nothing; then there is nothing to mark.
    if (std::shared_ptr<WorkspaceStore> store = m_hooks.store ? m_hooks.store() : nullptr) store->markDirty();
}

bool TypewriterScreen::eventFilter(QObject *watched, QEvent *event) {
    const auto type = event->type();
    // Only pointer moves and presses count, and only while the screen is shown.
    if ((type == QEvent::MouseMove || type == QEvent::MouseButtonPress) && m_loop->screenShown()) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && (widget == this || isAncestorOf(widget))) {
            const QPointF at = static_cast<QMouseEvent *>(event)->globalPosition();
            if (type == QEvent::MouseButtonPress) {
                // A press wakes the sound output ahead of the sound the interaction may start.
                m_sound.ensureRunning();
            } else if (at != m_lastPointer) { // a move passes every widget it propagates through
                m_lastPointer = at;
                // The global position is mapped into the screen's coordinates for the panels.
                m_panels->pointerMoved(mapFromGlobal(at));
            }
        }
    }
    // The base result is returned, so every event still reaches its target.
    return QWidget::eventFilter(watched, event);
}

void TypewriterScreen::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    // The paper view covers the whole screen. The panels and the hint are placed over it.
    m_paper->setGeometry(rect());
    placePanels();
    if (m_loop->screenShown()) m_loop->relayout();
}

void TypewriterScreen::placePanels() {
    m_top->setRestGeometry(QRect(0, 0, width(), TopPanel::panelHeight));
    // The bottom panel's height depends on the width, so it is asked anew on each resize.
    const int bottomHeight = m_bottom->heightForWidth(width());
    m_bottom->setRestGeometry(QRect(0, height() - bottomHeight, width(), bottomHeight));
    m_hint->adjustSize();
    m_hint->move(width() - hintInset.x() - m_hint->width(), height() - hintInset.y() - m_hint->height());
    // Raised so the panels stay above the paper view.
    m_top->raise();
    m_bottom->raise();
}

void TypewriterScreen::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    m_loop->setScreenShown(true);
    m_loop->relayout();
    setFocus(); // the keyboard stays with the machine
}

void TypewriterScreen::hideEvent(QHideEvent *event) {
    QWidget::hideEvent(event);
    m_loop->setScreenShown(false);
    m_top->clearStatus();
    // Rejecting closes the dialog without applying its values, and its finished handler deletes
    // it.
    if (m_settingsDialog) m_settingsDialog->reject();
}

} // namespace qf
