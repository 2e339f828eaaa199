#pragma once

#include "book/book_callbacks.h"
#include "book/book_spaces.h"

#include "theme/eliding_line_edit.h"

#include <QWidget>

namespace qf {

class BookCrumbs;

// The book's title as the top bar shows it: its title, else the first 40 characters of the spark
// text, else "Untitled".
QString shownBookTitle(const QString &title, const QString &sparkText);

// The top bar's title: large, without a frame; underlined in brass while it has the focus. Left, it
// shows the title from its start, cut with an ellipsis where the bar is too narrow for it.
class BookTitleField : public theme::ElidingLineEdit {
    Q_OBJECT
public:
    explicit BookTitleField(const QString &text, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The bar over the book screen: lockup and way back, the title with where one is, and the actions.
class BookTopBar : public QWidget {
    Q_OBJECT
public:
    explicit BookTopBar(QWidget *parent = nullptr);

    // Shows the book's title and the place; the bar's widgets stay, only their texts change.
    void showPlace(const QString &title, const BookSpace &space, const BookCallbacks &callbacks);

    static constexpr int barHeight = 92;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    BookCallbacks m_callbacks;
    BookTitleField *m_title;
    QWidget *m_deskSettings;
    BookCrumbs *m_crumbs;
};

} // namespace qf
