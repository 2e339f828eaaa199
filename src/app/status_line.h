#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QString>

#include <chrono>

namespace qf {

// The frame's one message line ("Saved", "Enter a book title.", error texts). The typewriter screen
// shows it in its top panel; elsewhere the frame shows each message at the foot of the window.
class StatusLine : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Writes the text; the line is shown when the text is not empty.
    void post(const QString &text);
    // A message the writer must get to read ("Recovered …"): for `noticeHold` a routine one leaves it standing.
    void postNotice(const QString &text);
    // A routine message ("Saved"), written unless a notice still stands.
    void postRoutine(const QString &text);
    void clear();

    static constexpr std::chrono::milliseconds noticeHold{10000};

    const QString &text() const { return m_text; }
    bool isShown() const { return m_shown; }

signals:
    void posted(const QString &text);
    void cleared();

private:
    QString m_text;
    bool m_shown = false;
    QDeadlineTimer m_noticeStands{0};
};

} // namespace qf
