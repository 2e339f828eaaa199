#pragma once

#include <QPlainTextEdit>

namespace qf {

// A text area on paper that reports when the writer leaves it, and whether the text changed since it was
// drawn or last left.
class NoteEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    NoteEdit(const QString &text, int lines, QWidget *parent = nullptr);

    // As tall as the lines it was made for: a text area's default height would leave paper below the text.
    QSize sizeHint() const override;

signals:
    void left(const QString &text, bool changed);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString m_lastLeft;
};

} // namespace qf
