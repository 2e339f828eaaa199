/*
 * Hands the manuscript to the writer for its format, with the face for the chosen typeface. Only
 * the EPUB, which embeds fonts, asks for a Cyrillic companion, and a format outside the enum
 * yields an empty array.
 */
#include "book/bound/manuscript/manuscript_file.h"

#include "book/bound/manuscript/docx_writer.h"
#include "book/bound/manuscript/epub_writer.h"
#include "book/bound/manuscript/odt_writer.h"

namespace qf {

QByteArray manuscriptFile(const Manuscript &manuscript, ManuscriptFormat format, const QString &typefaceKey) {
    switch (format) {
    case ManuscriptFormat::Docx: return manuscriptDocx(manuscript, manuscriptFace(typefaceKey, false));
    case ManuscriptFormat::Odt: return manuscriptOdt(manuscript, manuscriptFace(typefaceKey, false));
    case ManuscriptFormat::Epub: return manuscriptEpub(manuscript, manuscriptFace(typefaceKey, containsCyrillic(manuscript)));
    }
    return {};
}

} // namespace qf
