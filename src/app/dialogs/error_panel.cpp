#include "app/dialogs/error_panel.h"

#include "app/dialogs/dialog_parts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qf {

ErrorPanel::ErrorPanel(const ErrorReport &report, QWidget *parent) : DialogBox(parent) {
    setAccessibleName(QStringLiteral("Could not save or read"));
    column()->addWidget(dialogHeading(QStringLiteral("Could not save or read")));
    column()->addWidget(dialogText(report.text));
    // The folder's access is worth fixing only when the folder is at fault, not for a damaged file.
    column()->addWidget(dialogMutedLine(report.offersFolder
                                            ? QStringLiteral("Text in memory is kept. Fix folder access and try again.")
                                            : QStringLiteral("Text in memory is kept.")));
    auto *ok = mainButton(QStringLiteral("OK"));
    connect(ok, &QPushButton::clicked, this, &ErrorPanel::done);
    if (report.offersFolder) {
        auto *again = plainButton(QStringLiteral("Choose folder again…"));
        connect(again, &QPushButton::clicked, this, &ErrorPanel::chooseFolderAgain);
        addButtonRow(column(), {again, ok});
    } else {
        addButtonRow(column(), {ok});
    }
}

} // namespace qf
