#include "theme/focus_ring.h"

#include "theme/palette.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPainter>
#include <QWidget>

namespace qf::theme {

namespace {

const char *const byKeyboard = "qf-focus-by-keyboard";

// Sets the mark as the focus arrives: Tab and shortcuts are the keyboard; a click or a program's own
// choice is not; a popup closing or the window coming back leaves the focus as it came (unmarked, the
// window's own record of the last Tab decides).
class FocusReasons : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() == QEvent::FocusIn) {
            auto *widget = qobject_cast<QWidget *>(watched);
            if (!widget) return false;
            switch (static_cast<QFocusEvent *>(event)->reason()) {
            case Qt::TabFocusReason:
            case Qt::BacktabFocusReason:
            case Qt::ShortcutFocusReason: widget->setProperty(byKeyboard, true); break;
            case Qt::PopupFocusReason:
            case Qt::ActiveWindowFocusReason: break;
            default: widget->setProperty(byKeyboard, false); break;
            }
        } else if (event->type() == QEvent::MouseButtonPress) {
            QWidget *focused = QApplication::focusWidget();
            if (focused && focused->property(byKeyboard).toBool()) {
                focused->setProperty(byKeyboard, false);
                focused->update();
            }
        }
        return false;
    }
};

} // namespace

void paintFocusRing(QPainter &painter, const QRectF &box, double cornerRadius) {
    constexpr double width = 1.5;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color(Token::BrassHi), width, Qt::CustomDashLine);
    pen.setDashPattern({2, 2}); // in pen widths: 3 px dashes, 3 px gaps
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double inset = width / 2;
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), cornerRadius, cornerRadius);
    painter.restore();
}

bool showsFocusRing(const QWidget &widget) {
    if (!widget.hasFocus()) return false;
    const QVariant keyboard = widget.property(byKeyboard);
    // Focus the window handed over when it became active: the keyboard's if a Tab moved it last.
    if (!keyboard.isValid()) return widget.window()->testAttribute(Qt::WA_KeyboardFocusChange);
    return keyboard.toBool();
}

void trackKeyboardFocus(QApplication &application) {
    const QString name = QStringLiteral("qf-focus-reasons");
    if (application.findChild<QObject *>(name, Qt::FindDirectChildrenOnly)) return; // the look applied again
    auto *filter = new FocusReasons(&application);
    filter->setObjectName(name);
    application.installEventFilter(filter);
}

} // namespace qf::theme
