#pragma once

#include "typewriter/downloader.h"

#include <QList>

namespace qf::test {

// Keeps every file offered for download instead of asking where to save it.
struct CapturedDownloads : Downloader {
    struct Offer {
        QString suggestedName;
        QByteArray bytes;
    };
    void offer(const QString &name, const QByteArray &data) override { offers.append({name, data}); }
    QList<Offer> offers;
};

} // namespace qf::test
