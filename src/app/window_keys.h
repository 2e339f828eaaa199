#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QKeyEvent;

namespace qf {

// One key-down listener for the whole window. Keys typed into a text field, list or dialog never reach
// it; every other key goes to the handler first, which answers whether it took the key (then the
// key's own action is suppressed).
class WindowKeys : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(const QKeyEvent &key)>;

    WindowKeys(QWidget *window, Handler handler, QObject *parent = nullptr);
    ~WindowKeys() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    Handler m_handler;
};

// Ctrl with the key whose value is the letter, in either case: the letter the layout gives, not the
// key's place on the keyboard.
bool isControlLetter(const QKeyEvent &key, char letter);

} // namespace qf
