#pragma once

#include <QLineEdit>

namespace qf::theme {

// A one-line field that, while the writer is not in it, shows its text from the start and cut with an
// ellipsis where it runs out of room, never cut off mid-letter; in it, the text scrolls as it is typed.
// What it shows is the property "shownText".
class ElidingLineEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString shownText READ shownText)
public:
    explicit ElidingLineEdit(const QString &text = {}, QWidget *parent = nullptr);

    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    QRect textRect() const;
};

} // namespace qf::theme
