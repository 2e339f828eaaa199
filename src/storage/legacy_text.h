#pragma once

#include <QByteArray>
#include <QString>

namespace qf {

// A file's text as another editor may have saved it: UTF-8 when the bytes are valid UTF-8, else read
// as Windows-1252, the encoding such editors fall back to on Western systems.
struct DecodedText {
    QString text;
    bool legacy = false; // the bytes were not UTF-8
};

DecodedText decodeLenient(const QByteArray &bytes);

} // namespace qf
