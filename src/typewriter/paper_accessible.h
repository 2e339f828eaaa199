#pragma once

#include <QAccessibleWidget>

namespace qf {

class PaperView;

// The sheet in the machine for screen readers: its typed lines as text, the carriage's row and column
// as the caret. The text is read, not edited, through this interface; the keys type on the machine.
class PaperAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PaperAccessible(PaperView *paper);

    // Makes the sheet's interface for every paper view; once per program.
    static void install();

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    void selection(int selectionIndex, int *startOffset, int *endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint &point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int *startOffset, int *endOffset) const override;

private:
    PaperView *paper() const;
};

} // namespace qf
