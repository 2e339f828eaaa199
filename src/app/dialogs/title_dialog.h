#pragma once

#include "app/dialogs/paper_box.h"

class QLineEdit;

namespace qf {

// A box asking for a book's title: the new-book and the rename dialog. Enter in the field confirms a
// title that is not blank, as the main button does.
class TitleDialog : public DialogBox {
    Q_OBJECT
public:
    TitleDialog(const QString &prompt, const QString &title, const QString &action, QWidget *parent = nullptr);

    static TitleDialog *newBook() { return new TitleDialog(QStringLiteral("Book title"), {}, QStringLiteral("Create")); }
    static TitleDialog *rename(const QString &title) {
        return new TitleDialog(QStringLiteral("Manuscript title"), title, QStringLiteral("Save"));
    }

    QLineEdit *field() const { return m_field; }

signals:
    void confirmed(const QString &text);
    void cancelled();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *m_field;
};

} // namespace qf
