/*
 * Names each interface colour by a token and keeps its style-sheet name and hex text in one table,
 * which is ordered like the enum so a token's entry is found by index. Colours are parsed from
 * that text on each request by hexColor, which reads the opacity digits last. The file also builds
 * widget palettes from tokens and measures text contrast by the WCAG luminance formula.
 */
#include "theme/palette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace qf::theme {

namespace {

struct Entry {
    Token token;
    const char *name;
    const char *hex;
};

// Each row's position must equal its token's enum value, because entryOf indexes the table with
// that value and the static_assert below checks the order.
constexpr std::array entries{
    Entry{Token::DeskDeep, "desk-deep", "#1e1a15"},
    Entry{Token::Desk, "desk", "#2a241c"},
    Entry{Token::DeskMachine, "desk-machine", "#2e2a25"},
    Entry{Token::Rail, "rail", "#241f18"},
    Entry{Token::Raised, "raised", "#3a332b"},
    Entry{Token::Hair, "hair", "#463d32"},
    Entry{Token::Rule, "rule", "#6a5f52"},
    Entry{Token::OnDesk, "on-desk", "#e9dfcb"},
    Entry{Token::OnDeskMuted, "on-desk-muted", "#a89a86"},
    Entry{Token::OnDeskFaint, "on-desk-faint", "#7c705f"},
    Entry{Token::Lamp, "lamp", "#f3d6a01c"},
    Entry{Token::Paper, "paper", "#f2ead8"},
    Entry{Token::PaperAged, "paper-aged", "#e8dcc4"},
    Entry{Token::PaperShade, "paper-shade", "#d4cbb8"},
    Entry{Token::PaperEdge, "paper-edge", "#c4bbab"},
    Entry{Token::Card, "card", "#f5efdf"},
    Entry{Token::CardHead, "card-head", "#b5473a"},
    Entry{Token::CardRule, "card-rule", "#a9b6bc"},
    Entry{Token::Tape, "tape", "#e2d3ae"},
    Entry{Token::Ink, "ink", "#2a2622"},
    Entry{Token::InkSheet, "ink-sheet", "#3a3228"},
    Entry{Token::InkMuted, "ink-muted", "#6e6354"},
    Entry{Token::Ribbon, "ribbon", "#8b1e1e"},
    Entry{Token::RibbonHi, "ribbon-hi", "#a8352a"},
    Entry{Token::Bell, "bell", "#9c3b2e"},
    Entry{Token::StampViolet, "stamp-violet", "#5a4b78"},
    Entry{Token::Brass, "brass", "#b8914f"},
    Entry{Token::BrassHi, "brass-hi", "#d9b774"},
    Entry{Token::FolderManila, "f-manila", "#d6bd86"},
    Entry{Token::FolderKraft, "f-kraft", "#b08657"},
    Entry{Token::FolderRed, "f-red", "#8a4a3a"},
    Entry{Token::FolderGreen, "f-green", "#6d785b"},
    Entry{Token::FolderTie, "f-tie", "#7a6248"},
};

// Runs at compile time: it compares each row's token with the row's index and stops at the first
// mismatch.
constexpr bool inTokenOrder() {
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (std::size_t(entries[i].token) != i) return false;
    return true;
}
static_assert(inTokenOrder(), "the table is indexed by token");

// A direct index into the table, with no search; this relies on the order check above.
const Entry &entryOf(Token token) { return entries[std::size_t(token)]; }

// Gives the value of one hex digit in either case, or -1 for any other character so that hexColor
// can reject the whole text.
int hexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

} // namespace

// Parses the table text on every call and caches nothing; an eight-digit entry carries its opacity
// in the last two digits.
QColor color(Token token) { return hexColor(QString::fromLatin1(entryOf(token).hex)); }

QString tokenName(Token token) { return QString::fromLatin1(entryOf(token).name); }

// A linear, case-sensitive search for the exact name; an unknown or empty name gives nullopt.
std::optional<Token> tokenNamed(const QString &name) {
    for (const Entry &entry : entries)
        if (name == QLatin1String(entry.name)) return entry.token;
    return std::nullopt;
}

const QList<Token> &allTokens() {
    // Built once on the first call, in table order, which is also enum order.
    static const QList<Token> tokens = [] {
        QList<Token> list;
        for (const Entry &entry : entries) list << entry.token;
        return list;
    }();
    return tokens;
}

// Sets only these eight roles; every other role keeps the default QPalette's colour.
QPalette groundPalette(Token ground, Token text, Token faint, Token selection, Token selectedText) {
    QPalette palette;
    for (const auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) palette.setColor(role, color(ground));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, color(text));
    palette.setColor(QPalette::PlaceholderText, color(faint));
    palette.setColor(QPalette::Highlight, color(selection));
    palette.setColor(QPalette::HighlightedText, color(selectedText));
    return palette;
}

QColor hexColor(QStringView text) {
    // A missing '#' or a wrong digit count gives a default QColor, which is invalid.
    if (!text.startsWith(u'#')) return {};
    const QStringView digits = text.mid(1);
    const int n = int(digits.size());
    if (n != 3 && n != 4 && n != 6 && n != 8) return {};
    // Three or four digits use one digit per channel, six or eight use two; for example
    // "#12345678" yields channels 0x12, 0x34, 0x56 and opacity 0x78.
    const int perChannel = n <= 4 ? 1 : 2;
    // The opacity starts at 255 so that three- and six-digit forms come out opaque.
    int channels[4] = {0, 0, 0, 255};
    for (int c = 0; c < n / perChannel; ++c) {
        int value = 0;
        for (int d = 0; d < perChannel; ++d) {
            const int digit = hexDigit(digits[c * perChannel + d]);
            if (digit < 0) return {};
            value = value * 16 + digit;
        }
        // A single digit is doubled by multiplying by 17: "#abc" gives red 10 × 17 = 170, which is
        // the same as 0xaa.
        channels[c] = perChannel == 1 ? value * 17 : value;
    }
    return QColor(channels[0], channels[1], channels[2], channels[3]);
}

namespace {

double relativeLuminance(const QColor &colour) {
    // Converts an sRGB channel from 0 to 1 into linear light, using the piecewise sRGB curve.
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // Weights the channels by how bright each looks; pure white scores 1 and black 0.
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

} // namespace

double contrastRatio(const QColor &text, const QColor &ground) {
    // The text's opacity mixes it into the ground before it is measured; the ground's own opacity
    // plays no part.
    const double alpha = text.alphaF();
    const QColor blended = QColor::fromRgbF(float(text.redF() * alpha + ground.redF() * (1 - alpha)),
                                            float(text.greenF() * alpha + ground.greenF() * (1 - alpha)),
                                            float(text.blueF() * alpha + ground.blueF() * (1 - alpha)));
    const double a = relativeLuminance(blended), b = relativeLuminance(ground);
    // The lighter colour always goes on top, so the order of the arguments does not matter: black
    // on white gives (1 + 0.05) / (0 + 0.05) = 21, and two equal colours give 1.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

} // namespace qf::theme
