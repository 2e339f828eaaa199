/*
 * Packs named byte blocks into a ZIP archive built entirely in memory. A growable libzip buffer
 * source backs the archive, and each entry is added from a copy of its bytes that the writer keeps
 * alive. `finish` closes the archive and reads the finished bytes back out of that source. Entries
 * can be added only between construction and `finish`; after it, adding or finishing again throws
 * std::logic_error.
 */
#include "book/bound/manuscript/zip_writer.h"

#include <zip.h>

#include <stdexcept>

namespace qf {

namespace {

// zlib's fastest level: a book's text still shrinks to a fifth or so, in a tenth of the time that
// libzip's default, the best compression, spends on it.
constexpr zip_uint32_t fastDeflate = 1;

// The message joins the step that failed and libzip's text, as "Could not add to the archive: "
// followed by libzip's description.
[[noreturn]] void fail(const char *what, zip_error_t *error) {
    const std::string text = std::string(what) + ": " + zip_error_strerror(error);
    throw std::runtime_error(text);
}

[[noreturn]] void failArchive(const char *what, zip_t *archive) { fail(what, zip_get_error(archive)); }

} // namespace

ZipWriter::ZipWriter(qint64 modifiedAtMs) : m_modifiedAtMs(modifiedAtMs) {
    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer source with no initial data, which grows as the archive is written into it.
    m_archiveBytes = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!m_archiveBytes) fail("Could not start the archive", &error);
    // The archive takes the source over; the extra reference keeps its bytes readable once it is closed.
    zip_source_keep(m_archiveBytes);
    m_archive = zip_open_from_source(m_archiveBytes, ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!m_archive) {
        // Both references taken on the source so far are dropped before throwing, since no archive
        // stands over it.
        zip_source_free(m_archiveBytes);
        zip_source_free(m_archiveBytes);
        fail("Could not start the archive", &error);
    }
}

ZipWriter::~ZipWriter() {
    // An unfinished archive is dropped without being written; after `finish` the pointer is null
    // and only the kept source reference is freed.
    if (m_archive) zip_discard(m_archive);
    if (m_archiveBytes) zip_source_free(m_archiveBytes);
}

void ZipWriter::addStored(const QString &name, const QByteArray &bytes) { add(name, bytes, ZIP_CM_STORE, 0); }

void ZipWriter::addDeflated(const QString &name, const QByteArray &bytes) {
    add(name, bytes, ZIP_CM_DEFLATE, fastDeflate);
}

void ZipWriter::add(const QString &name, const QByteArray &bytes, int method, quint32 level) {
    if (!m_archive) throw std::logic_error("The archive is finished");
    m_entries.append(bytes);
    // With a free flag of 0 libzip reads the data in place, so the buffer points into the copy
    // held in m_entries rather than into the caller's array.
    zip_source_t *source = zip_source_buffer(m_archive, m_entries.last().constData(), zip_uint64_t(bytes.size()), 0);
    if (!source) failArchive("Could not add to the archive", m_archive);
    const zip_int64_t index = zip_file_add(m_archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        failArchive("Could not add to the archive", m_archive);
    }
    // Milliseconds are truncated to whole seconds: 2999 ms becomes 2.
    if (zip_set_file_compression(m_archive, zip_uint64_t(index), method, level) != 0 ||
        zip_file_set_mtime(m_archive, zip_uint64_t(index), time_t(m_modifiedAtMs / 1000), 0) != 0)
        failArchive("Could not add to the archive", m_archive);
}

QByteArray ZipWriter::finish() {
    if (!m_archive) throw std::logic_error("The archive is finished");
    if (zip_close(m_archive) != 0) failArchive("Could not write the archive", m_archive);
    // Clearing the pointer makes the destructor skip zip_discard and makes later adds throw.
    m_archive = nullptr;
    m_entries.clear();

    if (zip_source_open(m_archiveBytes) != 0) fail("Could not read the archive", zip_source_error(m_archiveBytes));
    QByteArray bytes;
    // The size comes from seeking to the end and telling, then the source is rewound and read in
    // one call; a short read leaves the array empty.
    if (zip_source_seek(m_archiveBytes, 0, SEEK_END) == 0) {
        const zip_int64_t size = zip_source_tell(m_archiveBytes);
        if (size >= 0 && zip_source_seek(m_archiveBytes, 0, SEEK_SET) == 0) {
            bytes.resize(qsizetype(size));
            if (zip_source_read(m_archiveBytes, bytes.data(), zip_uint64_t(size)) != size) bytes.clear();
        }
    }
    zip_source_close(m_archiveBytes);
    // An empty result stands for every failed step, a failed seek or tell included.
    if (bytes.isEmpty()) fail("Could not read the archive", zip_source_error(m_archiveBytes));
    return bytes;
}

} // namespace qf
