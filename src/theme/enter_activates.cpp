/*
 * Installs one filter on the whole application. It turns an Enter key press aimed at a qualifying
 * focused button into one click and swallows it. Every other event, key and target passes on
 * untouched.
 */
#include "theme/enter_activates.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

namespace qf::theme {

namespace {

bool isEnter(const QKeyEvent &key) {
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    // Masking off the keypad flag lets the keypad's Enter count. Any other modifier, as in
    // Shift+Enter, leaves the key alone.
    return enter && (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A button that Enter presses: one Space presses and that does not answer Enter already.
QAbstractButton *pressedByEnter(QObject *target) {
    auto *button = qobject_cast<QAbstractButton *>(target);
    if (!button || !button->hasFocus() || !button->isEnabled() || !button->isVisible()) return nullptr;
    if (qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button)) return nullptr;
    if (auto *push = qobject_cast<QPushButton *>(button); push && (push->autoDefault() || push->isDefault()))
        return nullptr;
    return button;
}

class EnterActivates : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!isEnter(*key)) return false;
        QAbstractButton *button = pressedByEnter(watched);
        if (!button) return false;
        // A held key presses once, as Space does.
        if (!key->isAutoRepeat()) button->click();
        // Repeats are swallowed as well, so a held Enter neither clicks again nor reaches the
        // dialog around the button.
        return true;
    }
};

} // namespace

void letEnterActivateButtons(QApplication &application) {
    const QString name = QStringLiteral("qf-enter-activates");
    // The filter is found by its object name among the application's direct children, so a second
    // call adds no second filter.
    if (application.findChild<QObject *>(name, Qt::FindDirectChildrenOnly)) return; // the look applied again
    auto *filter = new EnterActivates(&application);
    filter->setObjectName(name);
    application.installEventFilter(filter);
}

} // namespace qf::theme
