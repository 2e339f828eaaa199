#pragma once

#include "model/machine/sheet.h"
#include "typewriter/machine_panel_fade.h"

#include <QList>

class QAbstractButton;

namespace qf {

namespace theme {
class PaperMenu;
}

class CentredFlowLayout;
class LeverOption;
class PanelGroup;
class RibbonSwatch;
class SoundSwitch;
class ZoomButton;

// The bottom panel of the typewriter screen: the machine's controls in labelled groups, centred and
// wrapping onto more rows when the window is narrow.
class BottomPanel : public FadingPanel {
    Q_OBJECT
public:
    // The screen holds the panel and the export menu, which rises above the panel.
    explicit BottomPanel(QWidget *screen);

    // The panel's height at a width: at least 104 px, more when the groups wrap.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

    void setZoomLimits(bool canLeanBack, bool canLeanIn);
    // Marks the spacing option and the ribbon that the machine has.
    void showMachine(double lineSpacing, Ribbon ribbon);
    bool soundOn() const;

    // The export menu opens and closes only by its button, or by choosing an item.
    void toggleExportMenu();
    bool exportMenuOpen() const { return m_menuOpen; }
    theme::PaperMenu &exportMenu() const { return *m_menu; }

    static constexpr int minimumHeight = 104;

signals:
    void zoomStepped(double delta);
    void insertPressed();
    void ejectPressed();
    void spacingChosen(double spacing);
    void ribbonChosen(qf::Ribbon ribbon);
    void releasePressed();
    void soundSwitched(bool on);
    void exportImageChosen();
    void exportTextChosen();
    void settingsPressed();

protected:
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void shownChanged() override;

private:
    PanelGroup *addGroup(const QString &label);
    void placeExportMenu();

    CentredFlowLayout *m_groups;
    ZoomButton *m_leanBack;
    ZoomButton *m_leanIn;
    QList<LeverOption *> m_spacings;
    QList<RibbonSwatch *> m_ribbons;
    SoundSwitch *m_sound;
    PanelGroup *m_exportGroup = nullptr;
    theme::PaperMenu *m_menu;
    bool m_menuOpen = false;
};

} // namespace qf
