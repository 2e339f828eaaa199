#pragma once

#include <QByteArray>
#include <QString>

namespace qf {

// Hands a file to the writer under a suggested name, as a download would.
class Downloader {
public:
    virtual ~Downloader() = default;
    virtual void offer(const QString &suggestedName, const QByteArray &bytes) = 0;
};

} // namespace qf
