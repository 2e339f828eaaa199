#include "storage/file_access.h"

#include "storage/persist_error.h"

#include <qcoro/qcorofuture.h>

namespace qf {
namespace {

template <class T>
QCoro::Task<T> settle(QFuture<HostResult<T>> pending) {
    HostResult<T> answer = co_await pending;
    if (!answer) throw StorageError(answer.error());
    co_return std::move(answer).value();
}

QCoro::Task<void> settle(QFuture<HostStatus> pending) {
    const HostStatus answer = co_await pending;
    if (!answer) throw StorageError(answer.error());
}

HostStatus applyChange(const QString &root, const QString &path, const FileAccess::Change &change) {
    auto present = wsExists(root, path);
    if (!present) return failureOf(present);
    std::optional<QString> current;
    if (present.value()) {
        auto text = wsRead(root, path);
        if (!text) return failureOf(text);
        current = std::move(text).value();
    }
    auto changed = change(current);
    if (!changed) return failureOf(changed);
    return wsWrite(root, path, changed.value());
}

} // namespace

FileAccess::FileAccess(QString root, StorageWorker &worker) : root_(std::move(root)), worker_(worker) {}

QCoro::Task<QString> FileAccess::read(const QString &path) {
    return settle(worker_.run([root = root_, path] { return wsRead(root, path); }));
}

QCoro::Task<void> FileAccess::write(const QString &path, const QString &text) {
    return settle(worker_.run([root = root_, path, text] { return wsWrite(root, path, text); }));
}

QCoro::Task<QList<ListEntry>> FileAccess::list(const QString &path) {
    return settle(worker_.run([root = root_, path] { return wsList(root, path); }));
}

QCoro::Task<bool> FileAccess::exists(const QString &path) {
    return settle(worker_.run([root = root_, path] { return wsExists(root, path); }));
}

QCoro::Task<void> FileAccess::mkdir(const QString &path) {
    return settle(worker_.run([root = root_, path] { return wsMkdir(root, path); }));
}

QCoro::Task<void> FileAccess::remove(const QString &path) {
    return settle(worker_.run([root = root_, path] { return wsRemove(root, path); }));
}

QCoro::Task<void> FileAccess::rename(const QString &from, const QString &to) {
    return settle(worker_.run([root = root_, from, to] { return wsRename(root, from, to); }));
}

QCoro::Task<void> FileAccess::append(const QString &path, const QString &text) {
    return settle(worker_.run([root = root_, path, text] { return wsAppend(root, path, text); }));
}

QCoro::Task<void> FileAccess::update(const QString &path, Change change) {
    return settle(worker_.run([root = root_, path, change = std::move(change)] { return applyChange(root, path, change); }));
}

} // namespace qf
