/*
 * Text helpers of the Markdown mirror: safe file-name parts, YAML values for front matter,
 * normalising and front-matter stripping, reading back a sheet file, a three-way merge and UTC
 * timestamps. parseSheetMarkdown works on the output of stripFrontMatter, which normalises first,
 * so carriage returns and a byte-order mark are gone before any search.
 */
#include "storage/markdown_text.h"

#include "shell/platform/json.h"

#include <QDateTime>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace qf {
namespace {

constexpr qsizetype maxSafeNameLength = 60;
constexpr QStringView reservedCharacters = u"<>:\"/\\|?*";
// A plain YAML scalar may not begin with these: they open flow collections, quotes, anchors, tags,
// block scalars and directives.
constexpr QStringView yamlIndicators = u"-?:,[]{}#&*!|>'\"%@`";

// Quotes an empty text, one with whitespace at either end, one that begins with a YAML indicator,
// or one with a colon, hash, double quote or control character anywhere; "Act 1: Dawn" needs
// quotes for its colon.
bool needsQuotes(const QString &text) {
    if (text.isEmpty() || text.front().isSpace() || text.back().isSpace()) return true;
    if (yamlIndicators.contains(text.front())) return true;
    for (const QChar ch : text)
        if (ch == u':' || ch == u'#' || ch == u'"' || ch.unicode() < 0x20) return true;
    return false;
}

} // namespace

QString withoutReservedCharacters(const QString &text) {
    QString name = text;
    for (QChar &ch : name)
        if (reservedCharacters.contains(ch)) ch = u'_';
    return name;
}

QString safeName(const QString &text) {
    QString name = withoutReservedCharacters(text);
    // A cut between the halves of a surrogate pair would leave a name no file system can store.
    qsizetype length = std::min(name.size(), maxSafeNameLength);
    // A 61-character name whose 60th character is a high surrogate is cut to 59, so the pair stays
    // whole.
    if (length < name.size() && name.at(length - 1).isHighSurrogate()) --length;
    // Trimming comes after the cut, so a name cut just after a space loses that space, and a name
    // of only spaces becomes "untitled".
    name = name.left(length).trimmed();
    return name.isEmpty() ? u"untitled"_s : name;
}

QString yamlValue(const QString &text) {
    if (!needsQuotes(text)) return text;
    // The quoted form is the compact JSON encoding of the string, so quotes, backslashes and
    // control characters come out escaped.
    return QString::fromUtf8(writeJson(jsonText(text), JsonLayout::Compact));
}

QString normalizeText(const QString &text) {
    QString result = text;
    if (result.startsWith(QChar(0xFEFF))) result.remove(0, 1);
    result.remove(u'\r');
    return result;
}

QString stripFrontMatter(const QString &text) {
    const QString normal = normalizeText(text);
    if (!normal.startsWith(u"---"_s)) return normal;
    // The closing fence is searched from index 3, past the opening dashes, and must begin a line.
    // For "---\na: b\n---\n\ntext" it is found at 8, and the slice from 12 is "\n\ntext".
    const qsizetype close = normal.indexOf(u"\n---"_s, 3);
    if (close < 0) return normal;
    const QString rest = normal.mid(close + 4);
    // Leading blank lines go; the indentation of the first line of text stays.
    qsizetype start = 0;
    // Start moves past each line feed among the leading whitespace and stops at the first visible
    // character, so "\n\n  text" keeps "  text" and the example above gives "text".
    for (qsizetype i = 0; i < rest.size() && rest.at(i).isSpace(); ++i)
        if (rest.at(i) == u'\n') start = i + 1;
    return rest.mid(start);
}

SheetMarkdown parseSheetMarkdown(const QString &content) {
    static const QRegularExpression marker(uR"re(<!-- typewriter:sheet id="([^"]*)")re"_s);
    static const QRegularExpression idLine(uR"(typewriter_id:[ \t]*(\S+))"_s);
    static const QRegularExpression leadingBlock(uR"(^---[\s\S]*?---\n?)"_s);
    static const QRegularExpression comment(uR"(<!--[\s\S]*?>\n?)"_s);

    const QString text = stripFrontMatter(content);
    SheetMarkdown parsed;
    // The id comes from the first sheet marker, else from a typewriter_id line left after
    // stripping, else from one in the front matter of the raw content.
    if (const auto found = marker.match(text); found.hasMatch())
        parsed.id = found.captured(1);
    else if (const auto inText = idLine.match(text); inText.hasMatch())
        parsed.id = inText.captured(1);
    else if (const auto inContent = idLine.match(content); inContent.hasMatch())
        parsed.id = inContent.captured(1);

    // A "---" block at the very start of what remains and every HTML comment are removed before
    // trimming, so sheet markers do not reach the body.
    QString body = text;
    body.remove(leadingBlock);
    body.remove(comment);
    parsed.body = body.trimmed();
    return parsed;
}

// Equal sides win at once, so the same edit on both sides is no conflict; otherwise the side still
// equal to the base takes the other's text. Base "a", ours "a", theirs "b" gives "b"; ours "c",
// theirs "b" gives none.
std::optional<QString> mergeText(const QString &base, const QString &ours, const QString &theirs) {
    if (ours == theirs) return ours;
    if (ours == base) return theirs;
    if (theirs == base) return ours;
    return std::nullopt;
}

QString isoUtc(qint64 ms) {
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs);
}

} // namespace qf
