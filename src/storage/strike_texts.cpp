/*
 * Turns stored strike characters and ribbon keys into model values with caching, since a sheet
 * repeats a few characters and colours across thousands of strikes.
 */
#include "storage/strike_texts.h"

#include "shell/platform/json.h"

namespace qf {
namespace {

// The one UTF-16 unit of a text of one character of the Basic Multilingual Plane.
std::optional<char16_t> onlyUnit(std::string_view text) {
    // Decodes only a text of exactly one character of one to three UTF-8 bytes. Anything longer or
    // shorter, or one that starts with a continuation byte, gives none.
    if (text.empty()) return std::nullopt;
    const auto byte = [&](size_t i) { return char16_t(static_cast<unsigned char>(text[i])); };
    const char16_t lead = byte(0);
    if (lead < 0x80 && text.size() == 1) return lead;
    if (lead >= 0xC0 && lead < 0xE0 && text.size() == 2) return char16_t((lead & 0x1F) << 6 | (byte(1) & 0x3F));
    if (lead >= 0xE0 && lead < 0xF0 && text.size() == 3)
        return char16_t((lead & 0x0F) << 12 | (byte(1) & 0x3F) << 6 | (byte(2) & 0x3F));
    return std::nullopt;
}

} // namespace

QString StrikeTexts::ch(std::string_view stored) {
    const std::optional<char16_t> unit = onlyUnit(stored);
    if (!unit) return textFromUtf8(stored);
    // Units below m_ascii's size index that array and all others go to the map. The cached QString
    // is returned on each later hit.
    QString &known = *unit < m_ascii.size() ? m_ascii[*unit] : m_other[*unit];
    if (known.isNull()) known = QString(QChar(*unit));
    return known;
}

Ribbon StrikeTexts::color(std::string_view stored) {
    // Only the last key is remembered, so a run of strikes in one colour looks up the ribbon once.
    if (!m_lastColor || stored != *m_lastColor) {
        m_lastColor = std::string(stored);
        m_lastRibbon = ribbonFromKey(textFromUtf8(stored));
    }
    return m_lastRibbon;
}

} // namespace qf
