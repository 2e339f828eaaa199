#include "app/dialogs/choice_dialog.h"

#include "app/dialogs/dialog_parts.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qf {

ChoiceDialog::ChoiceDialog(const QString &text, const QString &action, QWidget *parent) : DialogBox(parent) {
    setAccessibleName(text);
    column()->addWidget(dialogText(text));
    if (action.isEmpty()) {
        auto *close = mainButton(QStringLiteral("Close"));
        addButtonRow(column(), {close});
        connect(close, &QPushButton::clicked, this, &ChoiceDialog::cancelled);
        return;
    }
    auto *confirm = mainButton(action);
    auto *cancel = plainButton(QStringLiteral("Not now"));
    addButtonRow(column(), {confirm, cancel});
    connect(confirm, &QPushButton::clicked, this, &ChoiceDialog::chosen);
    connect(cancel, &QPushButton::clicked, this, &ChoiceDialog::cancelled);
}

} // namespace qf
