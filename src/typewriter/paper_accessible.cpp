/*
 * Presents a PaperView to assistive technology as multi-line text that can only be read. A
 * factory, registered once, returns a PaperAccessible only for objects whose class name is exactly
 * PaperView's. The text methods read the view's typedText() on each call, so they report the
 * current text and caret offset. Caret moves, selections and scrolling are accepted and ignored,
 * and only the caret's offset has a screen rectangle.
 */
#include "typewriter/paper_accessible.h"

#include "typewriter/paper_view.h"

#include <algorithm>

namespace qf {

namespace {

QAccessibleInterface *paperFactory(const QString &className, QObject *object) {
    // Matches the exact class name, so an object of a subclass with its own class name gets no
    // interface from this factory.
    if (className != QLatin1String(PaperView::staticMetaObject.className())) return nullptr;
    auto *paper = qobject_cast<PaperView *>(object);
    return paper ? new PaperAccessible(paper) : nullptr;
}

} // namespace

PaperAccessible::PaperAccessible(PaperView *paper) : QAccessibleWidget(paper, QAccessible::EditableText) {}

void PaperAccessible::install() {
    // A function-local static is initialised only once, so repeated install() calls register the
    // factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(paperFactory);
        return true;
    }();
    (void)installed;
}

PaperView *PaperAccessible::paper() const { return static_cast<PaperView *>(widget()); }

void *PaperAccessible::interface_cast(QAccessible::InterfaceType type) {
    // Hands back the text-interface base of this object, so a request for the text interface finds
    // these overrides; any other interface type goes to the widget base.
    if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface *>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State PaperAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.multiLine = true;
    state.focusable = true;
    return state;
}

QString PaperAccessible::text(int startOffset, int endOffset) const {
    const QString all = paper()->typedText().text;
    const int start = std::clamp(startOffset, 0, int(all.size()));
    // A negative end means the end of the text. For example, with 10 characters, (4, -1) gives
    // mid(4, 6), (12, 20) clamps to (10, 10) and returns empty, and an end below the start is
    // raised to the start.
    const int end = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, start, int(all.size()));
    return all.mid(start, end - start);
}

int PaperAccessible::characterCount() const { return int(paper()->typedText().text.size()); }

int PaperAccessible::cursorPosition() const { return int(paper()->typedText().caret); }

// Only the machine moves the carriage.
void PaperAccessible::setCursorPosition(int) {}

// Reports an empty range at 0, in line with selectionCount() returning none.
void PaperAccessible::selection(int, int *startOffset, int *endOffset) const { *startOffset = *endOffset = 0; }

int PaperAccessible::selectionCount() const { return 0; }

void PaperAccessible::addSelection(int, int) {}

void PaperAccessible::removeSelection(int) {}

void PaperAccessible::setSelection(int, int, int) {}

// Only the caret's cell has a place on screen: the print point, where the paper moves to.
QRect PaperAccessible::characterRect(int offset) const {
    // Any offset other than the caret's gets an empty rectangle.
    if (offset != cursorPosition()) return {};
    const QRectF cell = paper()->caretRect();
    // caretRect() is in widget coordinates. Its corner is mapped to the screen and its size is
    // rounded to whole pixels.
    return {paper()->mapToGlobal(cell.topLeft().toPoint()), cell.size().toSize()};
}

// -1 tells the caller that no offset lies under the point.
int PaperAccessible::offsetAtPoint(const QPoint &) const { return -1; }

void PaperAccessible::scrollToSubstring(int, int) {}

QString PaperAccessible::attributes(int offset, int *startOffset, int *endOffset) const {
    *startOffset = *endOffset = offset;
    return {};
}

} // namespace qf
