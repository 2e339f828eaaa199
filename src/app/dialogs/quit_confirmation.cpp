/*
 * Builds the box shown when closing would lose unsaved text. It holds a heading, the failure text
 * passed in, a warning line, and three buttons. Each button is wired only to one of the class's
 * signals, so deciding whether to quit, reopen the folder picker or stay is left to whoever
 * receives them.
 */
#include "app/dialogs/quit_confirmation.h"

#include "app/dialogs/dialog_parts.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace qf {

QuitConfirmation::QuitConfirmation(const QString &failure, QWidget *parent) : DialogBox(parent) {
    setAccessibleName(QStringLiteral("Quit without saving?"));
    column()->addWidget(dialogHeading(QStringLiteral("Quit without saving?")));
    column()->addWidget(dialogText(failure));
    column()->addWidget(dialogMutedLine(
        QStringLiteral("What was typed since the last save is only in memory. Quitting now loses it.")));
    auto *stay = mainButton(QStringLiteral("Cancel"));
    auto *again = plainButton(QStringLiteral("Choose folder again…"));
    auto *quit = plainButton(QStringLiteral("Quit without saving"));
    connect(stay, &QPushButton::clicked, this, &QuitConfirmation::cancelled);
    connect(again, &QPushButton::clicked, this, &QuitConfirmation::chooseFolderAgain);
    connect(quit, &QPushButton::clicked, this, &QuitConfirmation::quitAnyway);
    // Cancel comes first in the row and is the only main button, so the choice that loses nothing
    // is the prominent one.
    addButtonRow(column(), {stay, again, quit});
}

} // namespace qf
