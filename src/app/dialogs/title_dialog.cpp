/*
 * Builds the one-line title prompt used for new books and renames. The prompt text is also the
 * accessible name of both the box and the field, and the field starts with the given title.
 * Confirming emits the field's raw, untrimmed text, and showEvent gives the field focus each time
 * the box appears.
 */
#include "app/dialogs/title_dialog.h"

#include "app/dialogs/dialog_parts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qf {

TitleDialog::TitleDialog(const QString &prompt, const QString &title, const QString &action, QWidget *parent)
    : DialogBox(parent) {
    setAccessibleName(prompt);
    column()->addWidget(dialogText(prompt));
    m_field = new QLineEdit(title);
    m_field->setAccessibleName(prompt);
    column()->addWidget(m_field);
    auto *confirm = mainButton(action);
    auto *cancel = plainButton(QStringLiteral("Cancel"));
    addButtonRow(column(), {confirm, cancel});
    // The button confirms whatever is typed, blank included; only Enter is held back on a blank
    // title.
    connect(confirm, &QPushButton::clicked, this, [this] { emit confirmed(m_field->text()); });
    connect(cancel, &QPushButton::clicked, this, &TitleDialog::cancelled);
    // Enter confirms a title that is one; a blank one stays for the writer to fill.
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (!m_field->text().trimmed().isEmpty()) emit confirmed(m_field->text());
    });
}

void TitleDialog::showEvent(QShowEvent *event) {
    DialogBox::showEvent(event);
    // Focus is set after the base class has handled the show, so typing can start as soon as the
    // box opens.
    m_field->setFocus();
}

} // namespace qf
