#pragma once

#include "app/dialogs/paper_box.h"

namespace qf {

// A box that tells one thing and offers one action on it, or only closes when there is none.
class ChoiceDialog : public DialogBox {
    Q_OBJECT
public:
    // An empty `action` gives a box with a single "Close".
    ChoiceDialog(const QString &text, const QString &action, QWidget *parent = nullptr);

signals:
    void chosen();
    void cancelled();
};

} // namespace qf
