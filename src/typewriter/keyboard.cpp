/*
 * Routes the computer's keyboard to the typewriter through one application-wide event filter. It
 * acts only on each key event's copy at the top-level window, and only while the machine listens
 * and the focus lies outside text entry and popups. ShortcutOverride claims the machine's keys so
 * that no shortcut fires. KeyPress dispatches to the key's handler and reports it consumed, and
 * KeyRelease only reports Shift going up. The free functions classify keys and targets for the
 * filter.
 */
#include "typewriter/keyboard.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QWindow>

namespace qf {

namespace {

bool isMarginReleaseKey(const QKeyEvent &event) {
    if (event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab) return true;
    // The typed text is compared rather than the key code, so the layout decides which key gives
    // m; either case matches.
    return event.modifiers().testFlag(Qt::AltModifier) && event.text().compare(u"m", Qt::CaseInsensitive) == 0;
}

bool isEnterKey(const QKeyEvent &event) { return event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter; }

// Every key event passes its top-level window once, before the focused widget gets it: the one place
// where a key can be taken for the machine, and taken only once.
class KeyboardFilter : public QObject {
public:
    KeyboardFilter(KeyboardHandlers handlers, QObject *parent) : QObject(parent), m_handlers(std::move(handlers)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::ShortcutOverride) return false;
        // The same event later reaches each widget on the way to the focus; acting only on the
        // window's copy keeps one strike per press.
        if (!watched->isWindowType() || !listening()) return false;
        QObject *focus = static_cast<QWindow *>(watched)->focusObject();
        // With no focus object the target test gives false, and the machine takes the key.
        if (QApplication::activePopupWidget() || isTextEntryTarget(focus)) return false;

        auto *key = static_cast<QKeyEvent *>(event);
        // A panel's button the keyboard has reached (the way out, after Escape) takes its Enter.
        if (isEnterKey(*key) && qobject_cast<QAbstractButton *>(focus)) return false;
        // Accepting ShortcutOverride makes Qt deliver the key as an ordinary KeyPress instead of
        // triggering a shortcut or mnemonic.
        if (type == QEvent::ShortcutOverride) return claimFromShortcuts(*key);
        return type == QEvent::KeyPress ? keyDown(*key) : keyUp(*key);
    }

private:
    bool listening() const { return !m_handlers.listening || m_handlers.listening(); }

    static bool isMachineKey(const QKeyEvent &event) {
        return isMarginReleaseKey(event) || isEnterKey(event) || event.key() == Qt::Key_Backspace ||
               isPrintableKey(event);
    }

    // A key the machine takes must not fire a shortcut or a button's mnemonic first.
    static bool claimFromShortcuts(QKeyEvent &event) {
        if (!isMachineKey(event)) return false;
        event.accept();
        return true;
    }

    // Returns whether the key's ordinary action is suppressed.
    bool keyDown(const QKeyEvent &event) const {
        if (isMarginReleaseKey(event)) {
            call(m_handlers.onMarginRelease, event);
            return true;
        }
        if (event.key() == Qt::Key_Shift) {
            // Shift is reported but never suppressed, so widgets still see the modifier, and
            // repeats are dropped so one press gives one down.
            if (!event.isAutoRepeat() && m_handlers.onShift) m_handlers.onShift(true, event);
            return false;
        }
        if (isEnterKey(event)) {
            call(m_handlers.onEnter, event);
            return true;
        }
        if (event.key() == Qt::Key_Backspace) {
            call(m_handlers.onBackspace, event);
            return true;
        }
        if (isPrintableKey(event)) {
            // A held key strikes once.
            if (!event.isAutoRepeat() && m_handlers.onPrintable) m_handlers.onPrintable(event.text(), event);
            // Repeats are still swallowed, so a held key neither strikes again nor types into the
            // focused widget.
            return true;
        }
        return false;
    }

    bool keyUp(const QKeyEvent &event) const {
        if (event.key() == Qt::Key_Shift && !event.isAutoRepeat() && m_handlers.onShift) m_handlers.onShift(false, event);
        return false;
    }

    static void call(const std::function<void(const QKeyEvent &)> &handler, const QKeyEvent &event) {
        if (handler) handler(event);
    }

    KeyboardHandlers m_handlers;
};

} // namespace

std::function<void()> attachKeyboard(KeyboardHandlers handlers) {
    // Parented to qApp, so it ends with the application; the QPointer turns the remover into a
    // no-op if that already happened.
    QPointer<KeyboardFilter> filter = new KeyboardFilter(std::move(handlers), qApp);
    qApp->installEventFilter(filter);
    return [filter] { delete filter.data(); };
}

bool isPrintableKey(const QKeyEvent &event) {
    const QString text = event.text();
    // Dead keys give empty text, and Return or Backspace give a control character, so neither
    // counts here.
    if (text.size() != 1 || text.front().category() == QChar::Other_Control) return false;
    const Qt::KeyboardModifiers mods = event.modifiers();
    if (mods.testFlag(Qt::MetaModifier)) return false;
    // Ctrl alone rejects and Ctrl with Alt accepts: Ctrl+C gives false, while Ctrl+Alt+Q, the form
    // AltGr can arrive in, gives true.
    return !mods.testFlag(Qt::ControlModifier) || mods.testFlag(Qt::AltModifier);
}

bool isTextEntryTarget(const QObject *target) {
    // Walks up the parent chain, so a widget anywhere inside a dialog, or the editor inside a
    // combo box, counts.
    for (const QObject *o = target; o; o = o->parent()) {
        if (qobject_cast<const QLineEdit *>(o) || qobject_cast<const QTextEdit *>(o) ||
            qobject_cast<const QPlainTextEdit *>(o) || qobject_cast<const QComboBox *>(o) ||
            qobject_cast<const QAbstractSpinBox *>(o) || qobject_cast<const QDialog *>(o))
            return true;
    }
    return false;
}

bool isHeavyKey(const QString &character) {
    // Lowercased first, so Q and q both count; text that is not exactly one character is false.
    return character.size() == 1 && QStringLiteral("qazp;/\\=").contains(character.front().toLower());
}

} // namespace qf
