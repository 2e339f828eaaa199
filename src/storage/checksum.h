#pragma once

#include <QByteArray>
#include <QString>

namespace qf {

// SHA-256 of the text's UTF-8 bytes as 64 lower-case hexadecimal digits.
QString sha256Hex(const QString &text);
QString sha256HexOfUtf8(const QByteArray &utf8); // the same for a text already in UTF-8

// The first 16 digits of sha256Hex: names the originals of imported texts.
QString shortHash(const QString &text);

} // namespace qf
