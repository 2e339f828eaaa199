#pragma once

#include "model/machine/machine.h"
#include "model/machine/machine_settings.h"
#include "typewriter/visit_flows.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace qf {

class BottomPanel;
class Downloader;
class EscNote;
class LocalStore;
class MachinePanels;
class PaperView;
class SettingsDialog;
class SoundEngine;
class TopPanel;
class TypingLoop;

// The machine full screen, where the writing happens. A visit types on one sheet record of the open
// book; every ejected sheet is filed where the visit came from and the next goes in. The controls lie
// in two panels that fade in as the pointer moves and out while typing.
//
// The frame shows the screen on `opened`, passes Escape to `toggleTopPanel`, writes its messages with
// `setStatusText`, runs `writeLiveSheet` in its timed save and `storeLiveSheet` before it leaves or
// changes the book, and returns to the book on `left`.
class TypewriterScreen : public QWidget {
    Q_OBJECT
public:
    // Loads the machine settings and applies them: paper font, master volume, seed and margins, zoom.
    TypewriterScreen(LocalStore &local, SoundEngine &sound, Downloader &downloader, TypewriterHooks hooks,
                     QWidget *parent = nullptr);
    ~TypewriterScreen() override;

    // Every way in: "To the typewriter" (no sheet), a desk paper, a chapter's sheet, an unsorted sheet.
    QCoro::Task<bool> openTypewriter(std::optional<QString> sceneId, QString mode,
                                     std::optional<QString> sheetId = std::nullopt, VisitOrigin origin = {});
    QCoro::Task<void> storeLiveSheet();
    QCoro::Task<void> writeLiveSheet();
    // "Set manuscript aside".
    QCoro::Task<void> leaveTypewriter();
    QCoro::Task<void> ejectSheet();
    QCoro::Task<void> insertSheet();
    // Ejects when paper is in and the print line has passed the bottom of the page.
    void autoEject();

    void toggleTopPanel();
    void setStatusText(const QString &text);
    void stepZoom(double delta);
    // Marks the spacing and the ribbon the machine has.
    void syncMachineControls();
    void openSettings();

    Machine &machine() { return m_machine; }
    PaperView &paperView() const { return *m_paper; }
    TypingLoop &typingLoop() const { return *m_loop; }
    MachinePanels &panels() const { return *m_panels; }
    TopPanel &topPanel() const { return *m_top; }
    BottomPanel &bottomPanel() const { return *m_bottom; }
    QWidget &firstUseHint() const;
    SettingsDialog *settingsDialog() const; // while open
    const MachineSettings &settings() const { return m_settings; }
    const VisitFlows &visits() const { return *m_visits; }

signals:
    // A visit began: the frame shows this screen.
    void opened();
    // The writer set the manuscript aside: the frame shows the book where the visit came from.
    void left(qf::VisitReturn back);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void applyTypeface();
    void applyZoom();
    void applySettingsDialog();
    void enterVisit();
    void markDirty();
    void placePanels();

    LocalStore &m_local;
    SoundEngine &m_sound;
    Downloader &m_downloader;
    TypewriterHooks m_hooks;
    MachineSettings m_settings;
    Machine m_machine;
    PaperView *m_paper;
    std::unique_ptr<TypingLoop> m_loop;
    std::unique_ptr<VisitFlows> m_visits;
    TopPanel *m_top;
    BottomPanel *m_bottom;
    EscNote *m_hint;
    MachinePanels *m_panels;
    QPointer<SettingsDialog> m_settingsDialog;
    QPointF m_lastPointer{-1, -1}; // global
    std::function<void()> m_detachKeyboard;
};

} // namespace qf
