#pragma once

#include <QObject>
#include <QPointF>
#include <QTimer>

namespace qf {

class BottomPanel;
class LocalStore;
class TopPanel;

inline const QString hudSessionsKey = QStringLiteral("tw.hudSessions");

// When the two machine panels show and hide: they fade in as the pointer moves and fade out on their
// own, or at the next strike. One timer is pending at a time; starting one cancels the other.
class MachinePanels : public QObject {
    Q_OBJECT
public:
    enum class Timer { None, Idle, Short };
    static constexpr int idleMs = 2500;
    static constexpr int shortMs = 480;
    static constexpr double edgeZone = 40;   // px from the top or bottom of the window
    static constexpr double bottomReach = 20; // px above and below the bottom panel that still count as over it
    static constexpr double movedPx = 6;
    static constexpr int hintVisits = 3;

    // Reads the visit count once. `screen` is the window-filling widget the panels lie in.
    MachinePanels(QWidget &screen, TopPanel &top, BottomPanel &bottom, QWidget &hint, LocalStore &local);

    void openTopPanel();
    void openBottomPanel();
    void hidePanels();
    void toggleTopPanel();
    // Counts a visit to the typewriter; the first-use hint shows on the first three.
    void countVisit();
    int visitCount() const { return m_visits; }

    // The pointer moved to a point of the screen (only while the typewriter screen shows).
    void pointerMoved(QPointF at);

    Timer pendingTimer() const { return m_pending; }
    // Runs the pending timer's action now, as its time running out does.
    void expirePendingTimer();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startTimer(Timer timer);
    void cancelTimer();
    void setTopShown(bool shown);
    void showHint();
    bool inBottomZone() const;
    bool nearTop() const;

    QWidget &m_screen;
    TopPanel &m_top;
    BottomPanel &m_bottom;
    QWidget &m_hint;
    LocalStore &m_local;
    int m_visits;
    bool m_hintDue = false; // this visit is one of the first few
    QPointF m_pointer;
    Timer m_pending = Timer::None;
    QTimer m_timer;
};

} // namespace qf
