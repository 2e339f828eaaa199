#pragma once

#include "app/dialogs/paper_box.h"

#include <QList>

#include <optional>

class QComboBox;

namespace qf {

// "Where should this text file go?": one of the home books, or a new manuscript.
class ImportDialog : public DialogBox {
    Q_OBJECT
public:
    struct Choice {
        QString bookId;
        QString name;
    };

    explicit ImportDialog(const QList<Choice> &books, QWidget *parent = nullptr);

    QComboBox *list() const { return m_list; }
    // The book picked, or none for a new manuscript.
    std::optional<QString> selectedBook() const;

signals:
    void chooseFile();
    void cancelled();

private:
    QComboBox *m_list;
};

} // namespace qf
