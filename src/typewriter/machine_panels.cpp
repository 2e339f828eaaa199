/*
 * Decides when the two panels show, using pointer moves, hover events caught on both panels, and
 * one single-shot timer whose kind is held in m_pending. Opening a panel starts the Idle timer,
 * and a pointer that leaves the bottom area starts the Short one. The visit count kept in the
 * local store decides whether the first-use hint is due.
 */
#include "typewriter/machine_panels.h"

#include "shell/platform/local_store.h"
#include "typewriter/machine_panel_bottom.h"
#include "typewriter/machine_panel_top.h"

#include <QEvent>

#include <cmath>

namespace qf {

MachinePanels::MachinePanels(QWidget &screen, TopPanel &top, BottomPanel &bottom, QWidget &hint, LocalStore &local)
    : QObject(&screen), m_screen(screen), m_top(top), m_bottom(bottom), m_hint(hint), m_local(local),
      m_visits(local.value(hudSessionsKey).toInt()) {
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &MachinePanels::expirePendingTimer);
    m_top.installEventFilter(this);
    m_bottom.installEventFilter(this);
    m_hint.hide();
}

void MachinePanels::openTopPanel() {
    setTopShown(true);
    startTimer(Timer::Idle);
}

void MachinePanels::openBottomPanel() {
    m_bottom.setShown(true);
    startTimer(Timer::Idle);
}

void MachinePanels::hidePanels() {
    setTopShown(false);
    m_bottom.setShown(false);
    cancelTimer();
}

void MachinePanels::toggleTopPanel() {
    if (m_top.isShown())
        setTopShown(false);
    else
        openTopPanel();
}

void MachinePanels::countVisit() {
    ++m_visits;
    m_local.setValue(hudSessionsKey, QString::number(m_visits));
    // With hintVisits at 3, visits one to three show the hint; from the fourth on it stays hidden.
    m_hintDue = m_visits <= hintVisits;
    showHint();
}

void MachinePanels::setTopShown(bool shown) {
    m_top.setShown(shown);
    showHint();
}

// The open top panel carries the same note, so the hint steps aside meanwhile.
void MachinePanels::showHint() { m_hint.setVisible(m_hintDue && !m_top.isShown()); }

void MachinePanels::pointerMoved(QPointF at) {
    // Movement is measured from the last point seen; the first call measures from (0, 0).
    const QPointF moved = at - m_pointer;
    m_pointer = at;
    if (inBottomZone())
        openBottomPanel();
    else if (m_bottom.isShown())
        startTimer(Timer::Short);
    // A move of more than 6 px on either axis, or any move near the top, opens the top panel.
    // Small jitters elsewhere leave it as it is.
    if (nearTop() || std::abs(moved.x()) > movedPx || std::abs(moved.y()) > movedPx) openTopPanel();
}

void MachinePanels::expirePendingTimer() {
    const Timer expired = m_pending;
    cancelTimer();
    // A timer that was already cancelled does nothing, even when expirePendingTimer is called
    // directly.
    if (expired == Timer::None) return;
    if (!inBottomZone()) m_bottom.setShown(false);
    // A panel the keyboard is in stays until the writer types or presses Escape.
    if (expired == Timer::Idle && !nearTop() && !m_top.holdsKeyboard()) setTopShown(false);
}

bool MachinePanels::eventFilter(QObject *watched, QEvent *event) {
    if (watched == &m_bottom && event->type() == QEvent::Enter) {
        openBottomPanel();
        cancelTimer(); // stays while hovered
    } else if (watched == &m_bottom && event->type() == QEvent::Leave) {
        startTimer(Timer::Short);
    } else if (watched == &m_top && event->type() == QEvent::Enter) {
        cancelTimer();
    }
    // Returning false lets the panels still receive their own Enter and Leave events.
    return false;
}

void MachinePanels::startTimer(Timer timer) {
    m_pending = timer;
    m_timer.start(timer == Timer::Idle ? idleMs : shortMs);
}

void MachinePanels::cancelTimer() {
    m_pending = Timer::None;
    m_timer.stop();
}

bool MachinePanels::inBottomZone() const {
    if (m_screen.height() - m_pointer.y() < edgeZone) return true;
    // The zone uses the rest rectangle stretched 20 px up and down, so it stays put while the
    // panel's fade moves the panel itself.
    const QRectF panel = QRectF(m_bottom.restGeometry()).adjusted(0, -bottomReach, 0, bottomReach);
    return panel.contains(m_pointer);
}

bool MachinePanels::nearTop() const { return m_pointer.y() < edgeZone; }

} // namespace qf
