#pragma once

// Generated workspaces for the store benchmarks: books of full typed sheets, written straight into
// the folder as another program would, then read through the store.
#include "storage/json_read.h"
#include "storage/record_json.h"
#include "storage/workspace_paths.h"
#include "storage/workspace_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <qcoro/qcorotask.h>

#include <memory>
#include <random>
#include <stdexcept>

namespace qf::bench {

inline constexpr int sheetsPerBook = 300;
inline constexpr int epicSheetsPerBook = 1000; // a long novel, about 250,000 words
inline constexpr int chaptersPerBook = 10; // in two parts; a sixth of the sheets stay unsorted

template <class T>
T await(QCoro::Task<T> task) {
    return QCoro::waitFor(std::move(task));
}

// Save timers that never fire: the benchmark starts every save itself.
inline SaveTimerFactory stillTimers() {
    struct Still : SaveTimer {
        void start() override {}
        void stop() override {}
    };
    return [](std::chrono::milliseconds, bool, std::function<void()>) { return std::make_unique<Still>(); };
}

// A workspace folder in memory (tmpfs) or on the disk, where writes wait for the device.
inline std::unique_ptr<QTemporaryDir> workspaceFolder(bool onDisk) {
    const QString base = !onDisk && QDir("/dev/shm").exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    auto folder = std::make_unique<QTemporaryDir>(base + QStringLiteral("/quirefold-bench-XXXXXX"));
    if (!folder->isValid()) throw std::runtime_error("no temporary folder");
    return folder;
}

inline std::shared_ptr<WorkspaceStore> openStore(const QString &root, StorageWorker &worker) {
    return await(WorkspaceStore::open(root, worker, [](const StorageError &error) {
        qFatal("store reported: %s", qPrintable(error.message()));
    }, stillTimers()));
}

inline void writePlain(const QString &root, const QString &path, const QByteArray &bytes) {
    QDir().mkpath(QFileInfo(root + u'/' + path).path());
    QFile file(root + u'/' + path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw std::runtime_error("cannot write");
    file.write(bytes);
}

// A full page typed as the machine types: 64 lines of words, slightly uneven strikes, and now and then
// a letter struck over. `marker` is typed on the first line.
inline SheetRecord typedSheet(std::mt19937 &random, const QString &marker) {
    static const QStringList words = QStringLiteral(
        "дом ночь улица фонарь аптека свет окно дождь письмо дорога поезд сад вечер город река мост "
        "тишина голос шаги время зима снег лето берег лодка ветер память слово страница машинка")
                                         .split(u' ');
    std::uniform_real_distribution<double> jitter(-0.4, 0.4);
    std::uniform_int_distribution<int> pick(0, int(words.size()) - 1);
    SheetRecord record = newSheetRecord();
    record.completedAt = record.createdAt;
    for (int row = 6; row < 70; ++row) {
        QString line = row == 6 ? marker + u' ' : QString();
        while (line.size() < 72) line += words[pick(random)] + u' ';
        for (int col = 0; col < 72; ++col) {
            const Strike strike{line.mid(col, 1), 0.72 + jitter(random) / 4, jitter(random), jitter(random),
                                jitter(random), 0.9, Ribbon::Black};
            record.sheet.imprint(row, 10 + col, strike);
            if (pick(random) == 0) record.sheet.imprint(row, 10 + col, strike);
        }
    }
    return record;
}

// A book of `sheets` full sheets; the sheets whose number is a multiple of `markEvery` carry the word
// `marker`. A sixth of them stay unsorted unless `placeAll`.
inline Book generateBook(WorkspaceStore &store, const QString &root, const QString &title, const QString &marker,
                         int markEvery, bool placeAll = false, int sheets = sheetsPerBook) {
    const Book book = await(store.createBook(title));
    const QString &folder = book.folderName;
    std::mt19937 random(1947);
    Outline outline;
    for (int part = 0; part < 2; ++part) {
        const QString partId = randomId();
        outline.append({partId, QString(kindPart), QStringLiteral("Часть %1").arg(part + 1), {}, {}, std::nullopt, 0});
        for (int chapter = 0; chapter < chaptersPerBook / 2; ++chapter)
            outline.append({randomId(), QString(kindScene), QStringLiteral("Глава %1").arg(chapter + 1), {}, {},
                            partId, 0});
    }
    outline = normalizeStructure(outline);
    Placement order;
    for (int i = 0; i < sheets; ++i) {
        SheetRecord sheet = typedSheet(random, i % markEvery == 0 ? marker : QStringLiteral("лист"));
        const int sixth = i * 6 / sheets; // 0..5: five sixths go into chapters
        if (placeAll || sixth < 5) {
            const StructureItem &scene = outline[1 + (i % chaptersPerBook) / 5 * 6 + (i % 5)];
            sheet.sceneId = scene.id;
            order.listOf(scene.id).append(sheet.id);
        } else {
            order.unsorted.append(sheet.id);
        }
        writePlain(root, recordFile(folder, sheetsFolder, sheet.id), writeJson(sheetRecordToJson(sheet)));
    }
    writePlain(root, twRel(folder, outlineFile), writeJson(outlineToJson(outline)));
    writePlain(root, twRel(folder, placementFile), writeJson(placementToJson(order)));
    await(store.writeMirrors(folder));
    return book;
}

} // namespace qf::bench
