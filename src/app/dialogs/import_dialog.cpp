#include "app/dialogs/import_dialog.h"

#include "app/dialogs/dialog_parts.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qf {

ImportDialog::ImportDialog(const QList<Choice> &books, QWidget *parent) : DialogBox(parent) {
    const QString prompt = QStringLiteral("Where should this text file go?");
    setAccessibleName(prompt);
    column()->addWidget(dialogText(prompt));
    m_list = new QComboBox;
    m_list->setAccessibleName(prompt);
    for (const Choice &book : books) m_list->addItem(book.name, book.bookId);
    m_list->addItem(QStringLiteral("New manuscript"));
    column()->addWidget(m_list);
    auto *choose = mainButton(QStringLiteral("Choose file…"));
    auto *cancel = plainButton(QStringLiteral("Cancel"));
    addButtonRow(column(), {choose, cancel});
    connect(choose, &QPushButton::clicked, this, &ImportDialog::chooseFile);
    connect(cancel, &QPushButton::clicked, this, &ImportDialog::cancelled);
}

std::optional<QString> ImportDialog::selectedBook() const {
    const QVariant id = m_list->currentData();
    if (!id.isValid()) return std::nullopt;
    return id.toString();
}

} // namespace qf
