#include "app/window_keys.h"

#include "typewriter/keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWindow>

namespace qf {

WindowKeys::WindowKeys(QWidget *window, Handler handler, QObject *parent)
    : QObject(parent), m_window(window), m_handler(std::move(handler)) {
    qApp->installEventFilter(this);
}

WindowKeys::~WindowKeys() { qApp->removeEventFilter(this); }

bool WindowKeys::eventFilter(QObject *watched, QEvent *event) {
    // A key passes its top-level window once before the focused widget gets it: the place to see it once.
    if (event->type() != QEvent::KeyPress || !watched->isWindowType() || !m_window) return false;
    auto *window = static_cast<QWindow *>(watched);
    if (window != m_window->window()->windowHandle()) return false;
    if (QApplication::activePopupWidget() || isTextEntryTarget(window->focusObject())) return false;
    return m_handler(*static_cast<QKeyEvent *>(event));
}

bool isControlLetter(const QKeyEvent &key, char letter) {
    if (!key.modifiers().testFlag(Qt::ControlModifier)) return false;
    return key.key() == Qt::Key_A + (QChar::fromLatin1(letter).toUpper().unicode() - 'A');
}

} // namespace qf
