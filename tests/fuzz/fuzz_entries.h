#pragma once

#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace qf {
class Sheet;
}

// The readers as libFuzzer drives them. Each takes one input and answers 0; an input a reader rejects
// with its own clear error is no fault, while a crash, a sanitizer report or a failed check is one.
// The same functions replay the kept inputs in the ordinary test run.
namespace qf::fuzz {

// The first byte picks the record file (see record_readers_fuzz.cpp), the rest is its text.
int recordReaders(const uint8_t *data, size_t size);
// A sheet's Markdown file as an outside editor left it, then the text agreed on last and the
// application's text, the three parts separated by zero bytes.
int sheetMarkdown(const uint8_t *data, size_t size);
// The chosen file name, a zero byte, then the file's bytes.
int textImport(const uint8_t *data, size_t size);

// Stops the run with `what` when `holds` is false: the fuzzer keeps the input that did it.
void require(bool holds, const char *what);

// Every character the text lays onto paper is on the sheets, in order: only line feeds and the spaces
// the layout turns into line breaks go.
void requireLaidOutWhole(const QString &text, const QList<Sheet> &sheets);

} // namespace qf::fuzz
