#pragma once

#include <QFuture>
#include <QString>

class QWidget;

namespace qf {

// Short notices and yes/no questions. Neither blocks the window.
class MessageDialogs {
public:
    virtual ~MessageDialogs() = default;
    virtual void message(const QString &text) = 0; // shown with one button
    virtual QFuture<bool> confirm(const QString &text) = 0; // true when the writer accepts
};

class NativeDialogs : public MessageDialogs {
public:
    explicit NativeDialogs(QWidget *parent) : m_parent(parent) {}
    void message(const QString &text) override;
    QFuture<bool> confirm(const QString &text) override;

private:
    QWidget *m_parent;
};

} // namespace qf
