#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

struct zip;
struct zip_source;

namespace qf {

// A ZIP archive made in memory, as the document formats are packed: the entries in the order they are
// added, each stored as it is or deflated (fast rather than small), all with one modification time. Failures throw
// std::runtime_error with libzip's description. Used on one thread.
class ZipWriter {
public:
    explicit ZipWriter(qint64 modifiedAtMs);
    ~ZipWriter();
    ZipWriter(const ZipWriter &) = delete;
    ZipWriter &operator=(const ZipWriter &) = delete;

    void addStored(const QString &name, const QByteArray &bytes);
    void addDeflated(const QString &name, const QByteArray &bytes);
    // Writes the central directory and answers the archive's bytes; nothing can be added after.
    QByteArray finish();

private:
    void add(const QString &name, const QByteArray &bytes, int method, quint32 level);

    zip_source *m_archiveBytes = nullptr;
    zip *m_archive = nullptr;
    QList<QByteArray> m_entries; // libzip reads them only when the archive is closed
    qint64 m_modifiedAtMs;
};

} // namespace qf
