#pragma once

#include "app/dialogs/paper_box.h"
#include "storage/search.h"

class QLineEdit;
class QVBoxLayout;

namespace qf {

class AppFrame;

// The book space that shows a hit: outline titles in the structure, sheets in the bound book, the
// spark and the desk notes on the title page.
QString spaceForHit(const SearchHit &hit);

// The search box: a field and, below it, the hits for the field's text.
class SearchBox : public DialogBox {
    Q_OBJECT
public:
    explicit SearchBox(QWidget *parent = nullptr);

    QLineEdit *field() const { return m_field; }
    // Lists the hits found for `query`; answers for any text other than the field's are stale and ignored.
    void showHits(const QString &query, const QList<SearchHit> &hits);
    int rowCount() const;
    // The text the rows shown answer: while a newer answer is on its way, an earlier text's.
    const QString &answeredQuery() const { return m_answeredQuery; }

signals:
    void queryChanged(const QString &text);
    void chosen(const SearchHit &hit);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_field;
    QWidget *m_list;
    QVBoxLayout *m_rows;
    QString m_answeredQuery;
};

// Gets the store, then shows the search in the overlay.
void openSearch(AppFrame &frame);

} // namespace qf
