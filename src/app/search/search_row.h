#pragma once

#include "storage/search.h"

#include <QWidget>

namespace qf {

// One hit of the search: the book's title in bold, and below it, smaller and fainter, where in the book
// and the words around the match. A click chooses it.
class SearchRow : public QWidget {
    Q_OBJECT
public:
    explicit SearchRow(const SearchHit &hit, QWidget *parent = nullptr);

    const SearchHit &hit() const { return m_hit; }

signals:
    void clicked(const SearchHit &hit);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    SearchHit m_hit;
};

} // namespace qf
