#pragma once

// A workspace in a temporary folder for the mirror, import and archive tests, with the store's sheet
// operations played by an in-memory shelf that remembers every save.

#include "storage/file_access.h"
#include "storage/mirror_sheet_hooks.h"

#include <QHash>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "support/await_task.h"
#include "support/qt_print.h"

namespace qf::test {

class MirrorWorkspace : public ::testing::Test {
protected:
    QTemporaryDir dir;
    StorageWorker worker;
    FileAccess fs{dir.path(), worker};

    QHash<QString, SheetRecord> shelf; // the sheets as the store holds them
    QList<SheetRecord> saved;          // every save, in order

    LoadSheet loadHook() {
        return [this](QString id) { return loadFromShelf(std::move(id)); };
    }
    SaveSheet saveHook() {
        return [this](SheetRecord record) { return saveToShelf(std::move(record)); };
    }

    void put(const QString &path, const QString &text) { awaitTask(fs.write(path, text)); }
    QString text(const QString &path) { return awaitTask(fs.read(path)); }
    bool exists(const QString &path) { return awaitTask(fs.exists(path)); }
    QStringList names(const QString &folder) {
        QStringList result;
        for (const ListEntry &entry : awaitTask(fs.list(folder))) result << entry.name;
        return result;
    }
    QStringList historyKinds(const QString &book) {
        QStringList kinds;
        if (!exists(book + "/.typewriter/history/ops.jsonl")) return kinds;
        for (const QString &line : text(book + "/.typewriter/history/ops.jsonl").split(u'\n', Qt::SkipEmptyParts))
            kinds << QString::fromStdString(Json::parse(line.toStdString()).at("kind").get<std::string>());
        return kinds;
    }

private:
    QCoro::Task<std::optional<SheetRecord>> loadFromShelf(QString id) {
        co_return shelf.contains(id) ? std::optional(shelf.value(id)) : std::nullopt;
    }
    QCoro::Task<void> saveToShelf(SheetRecord record) {
        shelf.insert(record.id, record);
        saved.append(record);
        co_return;
    }
};

} // namespace qf::test
