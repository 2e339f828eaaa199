/*
 * Builds the bottom panel's labelled groups in a centred flow layout and turns their clicks into
 * the panel's signals, each carrying the chosen value. It also keeps the export menu placed above
 * the export group. The menu is a child of the screen rather than of the panel. Its open flag
 * changes only through its button or by choosing an item. Every move, resize or change of the
 * panel's shown state places the menu again and shows it only while both the flag and the panel
 * are on.
 */
#include "typewriter/machine_panel_bottom.h"

#include "theme/key_cap.h"
#include "theme/palette.h"
#include "theme/paper_menu.h"
#include "theme/theme_button.h"
#include "typewriter/machine_panel_controls.h"
#include "typewriter/machine_panel_layout.h"

#include <QAction>

namespace qf {

using theme::ButtonLook;
using theme::ButtonSize;
using theme::ThemeButton;

namespace {

constexpr QMargins panelPadding(24, 18, 24, 20);
constexpr QPoint menuOffset(8, 96); // from the export group's bottom left, to the menu's bottom left

const theme::Shadow &bottomShadow() {
    // A single layer cast upward (negative y), away from the bottom edge the panel sits on.
    static const theme::Shadow shadow{{{0, -8}, 24, theme::hexColor(u"#00000040")}};
    return shadow;
}

ThemeButton *smallButton(const QString &text, QWidget *parent) {
    auto *button = new ThemeButton(ButtonLook::Secondary, ButtonSize::Small, text, parent);
    // Taking no focus leaves the keyboard focus where it was, so keys keep reaching the machine
    // after a click.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

BottomPanel::BottomPanel(QWidget *screen)
    : FadingPanel(Edge::Bottom, bottomShadow(), screen), m_groups(new CentredFlowLayout(this)),
      m_leanBack(new ZoomButton(QStringLiteral("−"), QStringLiteral("Lean back"), this)),
      m_leanIn(new ZoomButton(QStringLiteral("+"), QStringLiteral("Lean in"), this)), m_sound(new SoundSwitch(this)),
      m_menu(new theme::PaperMenu(screen)) {
    setAccessibleName(QStringLiteral("typewriter settings"));
    m_groups->setContentsMargins(panelPadding);

    PanelGroup *view = addGroup(QStringLiteral("View"));
    view->addControl(m_leanBack);
    view->addControl(m_leanIn);
    // Each click steps the zoom by 0.08 either way; the receiver reports the limits back through
    // setZoomLimits().
    connect(m_leanBack, &QAbstractButton::clicked, this, [this] { emit zoomStepped(-0.08); });
    connect(m_leanIn, &QAbstractButton::clicked, this, [this] { emit zoomStepped(+0.08); });

    PanelGroup *paper = addGroup(QStringLiteral("Paper"));
    auto *insert = smallButton(QStringLiteral("Insert"), paper);
    auto *eject = smallButton(QStringLiteral("Eject"), paper);
    paper->addControl(insert);
    paper->addControl(eject);
    connect(insert, &QAbstractButton::clicked, this, &BottomPanel::insertPressed);
    connect(eject, &QAbstractButton::clicked, this, &BottomPanel::ejectPressed);

    PanelGroup *spacing = addGroup(QStringLiteral("Spacing"));
    // The half is written as a UTF-16 literal; these exact values are what showMachine() compares
    // against.
    for (const auto &[label, value] : {std::pair{u"1", 1.0}, {u"1½", 1.5}, {u"2", 2.0}}) {
        auto *option = new LeverOption(QString::fromUtf16(label), value, spacing);
        spacing->addControl(option);
        m_spacings.append(option);
        // Connected to clicked rather than toggled, so the checks set by showMachine() emit
        // nothing.
        connect(option, &QAbstractButton::clicked, this, [this, value] { emit spacingChosen(value); });
    }

    PanelGroup *ribbon = addGroup(QStringLiteral("Ribbon"));
    for (const Ribbon kind : {Ribbon::Black, Ribbon::Red, Ribbon::Correction}) {
        auto *swatch = new RibbonSwatch(kind, ribbon);
        ribbon->addControl(swatch);
        m_ribbons.append(swatch);
        connect(swatch, &QAbstractButton::clicked, this, [this, kind] { emit ribbonChosen(kind); });
    }

    PanelGroup *margin = addGroup(QStringLiteral("Margin"));
    auto *release = smallButton(QStringLiteral("Release"), margin);
    margin->addControl(release);
    // The key cap is a label naming the key that also releases the margin.
    margin->addControl(new theme::KeyCap(QStringLiteral("Tab"), margin));
    connect(release, &QAbstractButton::clicked, this, &BottomPanel::releasePressed);

    addGroup(QStringLiteral("Sound"))->addControl(m_sound);
    connect(m_sound, &QAbstractButton::toggled, this, &BottomPanel::soundSwitched);

    m_exportGroup = addGroup(QStringLiteral("Export"));
    auto *exportButton = smallButton(QStringLiteral("PNG · TXT"), m_exportGroup);
    m_exportGroup->addControl(exportButton);
    connect(exportButton, &QAbstractButton::clicked, this, &BottomPanel::toggleExportMenu);

    auto *settings = new ThemeButton(ButtonLook::Text, QStringLiteral("Settings"));
    settings->setFocusPolicy(Qt::NoFocus);
    // A group with an empty label holds the settings button last.
    addGroup({})->addControl(settings);
    connect(settings, &QAbstractButton::clicked, this, &BottomPanel::settingsPressed);

    // The menu lies in the screen, not in a window of its own: it neither takes the keys from the machine
    // nor closes when the writer clicks elsewhere.
    m_menu->setWindowFlags(Qt::Widget);
    m_menu->setFocusPolicy(Qt::NoFocus);
    QAction *image = m_menu->addItem(QStringLiteral("Sheet snapshot"), QStringLiteral("PNG"));
    QAction *text = m_menu->addItem(QStringLiteral("Sheet text"), QStringLiteral("TXT"));
    // Builds one handler per item: it closes the menu first, then emits the given signal, so a
    // receiver already finds the menu hidden.
    const auto choose = [this](void (BottomPanel::*chosen)()) {
        return [this, chosen] {
            m_menuOpen = false;
            placeExportMenu();
            emit(this->*chosen)();
        };
    };
    connect(image, &QAction::triggered, this, choose(&BottomPanel::exportImageChosen));
    connect(text, &QAction::triggered, this, choose(&BottomPanel::exportTextChosen));
    m_menu->hide();
}

PanelGroup *BottomPanel::addGroup(const QString &label) {
    // Only the first group added is made with true as its second argument.
    auto *group = new PanelGroup(label, m_groups->count() == 0, this);
    m_groups->addWidget(group);
    return group;
}

// Never below minimumHeight: if the groups fit in a row shorter than 104 px, 104 is returned.
int BottomPanel::heightForWidth(int width) const { return std::max(minimumHeight, m_groups->heightForWidth(width)); }

void BottomPanel::setZoomLimits(bool canLeanBack, bool canLeanIn) {
    m_leanBack->setEnabled(canLeanBack);
    m_leanIn->setEnabled(canLeanIn);
}

void BottomPanel::showMachine(double lineSpacing, Ribbon ribbon) {
    // Doubles are compared exactly, so a spacing other than 1, 1.5 or 2 leaves every option
    // unchecked.
    for (LeverOption *option : m_spacings) option->setChecked(option->spacing() == lineSpacing);
    for (RibbonSwatch *swatch : m_ribbons) swatch->setChecked(swatch->ribbon() == ribbon);
}

bool BottomPanel::soundOn() const { return m_sound->isChecked(); }

void BottomPanel::toggleExportMenu() {
    m_menuOpen = !m_menuOpen;
    placeExportMenu();
}

// The menu stands above the export group and shows while the panel does.
void BottomPanel::placeExportMenu() {
    // The menu hides while the panel is not shown, even with the flag set, and comes back through
    // shownChanged().
    const bool visible = m_menuOpen && isShown();
    if (visible) {
        // Sized before it is placed, so paperRect() is read at the size it will show at.
        m_menu->resize(m_menu->sizeHint());
        const QRect group = m_exportGroup->geometry();
        // Example: a group whose bottom-left is (300, 80) in a panel at (0, 600) gives 600 + 80 +
        // 1 − 96 = 585, so the point is (308, 585); the +1 moves it below the group's last row of
        // pixels.
        const QPoint bottomLeft = pos() + group.bottomLeft() + QPoint(0, 1) +
                                  QPoint(menuOffset.x(), -menuOffset.y());
        const QRect paper = m_menu->paperRect();
        // The menu's paper, not the widget's edge, lands on the point; the +1 matches the one
        // above.
        m_menu->move(bottomLeft - QPoint(paper.left(), paper.bottom() + 1));
        // Raised above the panel, which shares the screen with it.
        m_menu->raise();
    }
    m_menu->setVisible(visible);
}

void BottomPanel::moveEvent(QMoveEvent *event) {
    FadingPanel::moveEvent(event);
    placeExportMenu();
}

void BottomPanel::resizeEvent(QResizeEvent *event) {
    FadingPanel::resizeEvent(event);
    placeExportMenu();
}

void BottomPanel::shownChanged() { placeExportMenu(); }

} // namespace qf
