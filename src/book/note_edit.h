#pragma once

#include <QPlainTextEdit>

namespace qf {

// A text area on paper that reports when the writer leaves it, and whether the text changed since it was
// drawn or last left.
class NoteEdit : public QPlainTextEdit {
    Q_OBJECT
public:
    NoteEdit(const QString &text, int lines, QWidget *parent = nullptr);

signals:
    void left(const QString &text, bool changed);

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    QString m_lastLeft;
};

} // namespace qf
