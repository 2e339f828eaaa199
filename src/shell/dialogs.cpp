/*
 * Builds plain-text message boxes, titled with the program name, that delete themselves on close.
 * The message function shows one and returns at once. The confirm function reports the writer's
 * choice through a QFuture, which a shared promise fills when the box finishes.
 */
#include "shell/dialogs.h"

#include <QMessageBox>
#include <QPromise>

#include <memory>

namespace qf {
namespace {

QMessageBox *openBox(QWidget *parent, QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons) {
    auto *box = new QMessageBox(icon, QStringLiteral("quirefold"), text, buttons, parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Plain text, so markup-like characters in `text` show as written.
    box->setTextFormat(Qt::PlainText);
    return box;
}

} // namespace

void NativeDialogs::message(const QString &text) {
    openBox(m_parent, QMessageBox::Information, text, QMessageBox::Ok)->open();
}

QFuture<bool> NativeDialogs::confirm(const QString &text) {
    QMessageBox *box = openBox(m_parent, QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel);
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    QObject::connect(box, &QMessageBox::finished, box, [box, promise] {
        // Only the Ok button counts as yes. Cancel, or any other way the box closes, gives false.
        promise->addResult(box->clickedButton() == box->button(QMessageBox::Ok));
        promise->finish();
    });
    box->open();
    return promise->future();
}

} // namespace qf
