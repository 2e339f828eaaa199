#pragma once

#include "app/dialogs/paper_box.h"

namespace qf {

// Asked when the window is closed while changes cannot be written: quitting would lose them.
class QuitConfirmation : public DialogBox {
    Q_OBJECT
public:
    explicit QuitConfirmation(const QString &failure, QWidget *parent = nullptr);

signals:
    void quitAnyway();
    void chooseFolderAgain();
    void cancelled();
};

} // namespace qf
