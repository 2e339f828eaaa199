/*
 * Formats a double with a fixed count of decimals, rounding half up from its shortest decimal
 * digits. The whole part is grouped by thousands with commas, and NaN and infinities get fixed
 * texts.
 */
#include "model/manuscript/statistics.h"

#include <charconv>
#include <cmath>
#include <string>

namespace qf {

namespace {

// Adds one to the last digit of a string of decimal digits, carrying to the left.
void roundUp(std::string &digits) {
    // A run of trailing nines turns to zeros, and when every digit was nine a leading 1 is added:
    // "99" becomes "100".
    for (auto digit = digits.rbegin(); digit != digits.rend(); ++digit) {
        if (*digit != '9') {
            ++*digit;
            return;
        }
        *digit = '0';
    }
    digits.insert(digits.begin(), '1');
}

QString grouped(const std::string &whole) {
    QString text;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A comma goes before each digit whose count of remaining digits is a multiple of three:
        // "1234567" gives "1,234,567".
        if (i > 0 && (whole.size() - i) % 3 == 0)
            text += u',';
        text += QChar(whole[i]);
    }
    return text;
}

} // namespace

QString formatNumber(double value, int decimals) {
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-\u221e") : QStringLiteral("\u221e");

    // Round the shortest decimal form, so 1.005 reads as written and gives 1.01.
    char buffer[400];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    const std::string shortest(buffer, written.ptr);
    const size_t point = shortest.find('.');
    std::string whole = shortest.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : shortest.substr(point + 1);

    // A negative count acts as zero, so the result is rounded to a whole number with no point.
    decimals = std::max(decimals, 0);
    // Rounding works on the magnitude: with 2 decimals, 2.345 has '5' at index 2 and becomes 2.35,
    // and -2.345 becomes -2.35.
    const bool halfOrMore = fraction.size() > size_t(decimals) && fraction[size_t(decimals)] >= '5';
    fraction.resize(size_t(decimals), '0');
    if (halfOrMore) {
        // Whole and fraction are rounded as one digit string so a carry crosses the point: 9.996
        // with 2 decimals gives "999" and then "1000", which splits into "10" and "00".
        std::string digits = whole + fraction;
        roundUp(digits);
        whole = digits.substr(0, digits.size() - fraction.size());
        fraction = digits.substr(digits.size() - fraction.size());
    }

    QString text = value < 0 ? QStringLiteral("-") : QString();
    text += grouped(whole);
    if (decimals > 0)
        text += u'.' + QString::fromStdString(fraction);
    return text;
}

} // namespace qf
