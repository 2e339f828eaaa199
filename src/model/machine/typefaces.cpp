/*
 * Holds the fixed table of typefaces and maps a typeface key to font families for the paper view
 * and for export. The default key uses a composite family that picks a serif face or Courier Prime
 * character by character. An unknown key is given the same fonts as the default.
 */
#include "model/machine/typefaces.h"

#include "model/machine/page_geometry.h"

namespace qf {

// Built once, on the first call, and shared afterwards.
const QList<Typeface> &typefaceTable() {
    static const QList<Typeface> table = {
        {"courier-times", "Pica + Times (Cyrillic)", "CourierPrime-Regular.ttf", compositeFamily,
         "Latin — Courier Prime (pica); Cyrillic — Times New Roman (system) or Tinos in the exe."},
        {"courier-prime", "Pica 1947 (Courier Prime)", "CourierPrime-Regular.ttf", "Courier Prime",
         "Closest to American pica 10 cpi (~1940s–50s). No Cyrillic."},
        {"anonymous-pro", "Machine (Anonymous Pro)", "AnonymousPro-Regular.ttf", "Anonymous Pro",
         "Monospaced typewriter face, Cyrillic and Latin (recommended)."},
        {"pt-mono", "Neutral (PT Mono)", "PTMono-Regular.ttf", "PT Mono", "Even technical monospace, Cyrillic."},
    };
    return table;
}

bool isTypefaceKey(const QString &key) {
    for (const auto &face : typefaceTable())
        if (face.key == key) return true;
    return false;
}

QStringList paperFont(const QString &typefaceKey) {
    for (const auto &face : typefaceTable()) {
        // The default key is skipped here, so it falls through to the composite list below, as
        // unknown keys do.
        if (face.key != typefaceKey || face.key == defaultTypeface) continue;
        return {face.fontFamily};
    }
    return {compositeFamily, "Courier Prime", "Tinos", "serif"};
}

namespace {

bool servedBySerifFace(char16_t u) {
    // The code points sent to Tinos: the range 0x0400 to 0x052F, 0x2116, and 0x2190 to 0x21FF.
    return (u >= 0x0400 && u <= 0x052F) || u == 0x2116 || (u >= 0x2190 && u <= 0x21FF);
}

const QStringList monospaceFallbacks = {"DejaVu Sans Mono", "Liberation Mono", "monospace"};

} // namespace

QStringList paperFamiliesFor(const QString &typefaceKey, QChar ch) {
    QStringList families;
    for (const auto &family : paperFont(typefaceKey)) {
        // The composite family is replaced by a concrete face per character. The check against
        // repeats then drops the later "Courier Prime". For "a" the result is Courier Prime,
        // Tinos, serif, then the monospace fallbacks.
        if (family == compositeFamily)
            families << (servedBySerifFace(ch.unicode()) ? "Tinos" : "Courier Prime");
        else if (!families.contains(family))
            families << family;
    }
    // The monospace fallbacks are always added last, even if a family in them is already listed.
    return families + monospaceFallbacks;
}

bool isCyrillicChar(QChar ch) { return ch.unicode() >= 0x0400 && ch.unicode() <= 0x052F; }

FontChoice exportFont(const QString &typefaceKey, QChar ch) {
    const int size = int(exportTypeSizePx);
    if (typefaceKey == defaultTypeface) {
        // For the default key only Cyrillic leads with a serif list. Other characters, including
        // the arrows that go to Tinos on paper, get Courier Prime.
        if (isCyrillicChar(ch)) return {{"Times New Roman", "Tinos", "Times", "serif"}, size};
        return {{"Courier Prime", "Courier", "monospace"}, size};
    }
    for (const auto &face : typefaceTable())
        if (face.key == typefaceKey) return {{face.fontFamily, "monospace"}, size};
    // An unknown key exports like the default's Latin letters.
    return {{"Courier Prime", "Courier", "monospace"}, size};
}

} // namespace qf
