#pragma once

#include "theme/tape_label.h"

#include <QTimer>

namespace qf {

class StatusLine;

// The status line's messages where the typewriter's panel is not there to show them: a strip of tape
// at the window's lower left that stays for a few seconds.
class StatusNote : public theme::TapeLabel {
    Q_OBJECT
public:
    StatusNote(const StatusLine &line, QWidget *parent = nullptr);

    // While muted (the typewriter screen shows its own line) no message appears here.
    void setMuted(bool muted);
    // Keeps to the lower left corner of the parent.
    void place();

    static constexpr int shownMs = 5000;

private:
    void showMessage(const QString &text);

    QTimer m_fade;
    bool m_muted = false;
};

} // namespace qf
