#pragma once

#include "typewriter/downloader.h"

#include <QPointer>
#include <QWidget>

namespace qf {

// Offers a download through a save dialog that suggests the name in the Downloads folder. The dialog
// does not block: the bytes are written when a file is chosen, through a temporary file.
class SaveDialogDownloader : public Downloader {
public:
    explicit SaveDialogDownloader(QWidget *parent) : m_parent(parent) {}
    void offer(const QString &suggestedName, const QByteArray &bytes) override;

private:
    QPointer<QWidget> m_parent;
};

} // namespace qf
