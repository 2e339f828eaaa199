/*
 * Shows one ErrorReport: a fixed heading, the report's text and a line saying the text in memory
 * is kept. OK always emits done. When the report blames the folder, a second button that emits
 * chooseFolderAgain is placed before OK in the row.
 */
#include "app/error_panel.h"

#include "app/dialog_parts.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qf {

ErrorPanel::ErrorPanel(const ErrorReport &report, QWidget *parent) : DialogBox(parent) {
    setAccessibleName(QStringLiteral("Could not save or read"));
    column()->addWidget(dialogHeading(QStringLiteral("Could not save or read")));
    column()->addWidget(dialogText(report.text));
    column()->addWidget(dialogMutedLine(QStringLiteral("Text in memory is kept. Fix folder access and try again.")));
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
