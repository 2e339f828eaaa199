#pragma once

#include "storage/search.h"

#include <QWidget>

namespace qf {

// One hit of the search: the book's title in bold, and below it, smaller and fainter, where in the book
// and the words around the match, the match marked. A click chooses it.
class SearchRow : public QWidget {
    Q_OBJECT
public:
    explicit SearchRow(const SearchHit &hit, QWidget *parent = nullptr);

    const SearchHit &hit() const { return m_hit; }
    // Where in the book and the words around the match, as the row shows them.
    QString line() const;
    // The same with the match marked, for the row's label; every text in it escaped.
    static QString markedLine(const SearchHit &hit);

signals:
    void clicked(const SearchHit &hit);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    SearchHit m_hit;
};

} // namespace qf
