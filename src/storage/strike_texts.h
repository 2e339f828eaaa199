#pragma once

#include "model/machine/sheet.h"

#include <QHash>
#include <QString>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace qf {

// A page holds thousands of strikes but few distinct characters and colours: each character is made
// into a string once and shared by every strike that holds it, and the colour is looked up only when
// it differs from the strike before. Takes text the parser has checked to be UTF-8.
class StrikeTexts {
public:
    QString ch(std::string_view stored);
    Ribbon color(std::string_view stored);

private:
    std::array<QString, 128> m_ascii;
    QHash<char16_t, QString> m_other;
    std::optional<std::string> m_lastColor;
    Ribbon m_lastRibbon = Ribbon::Black;
};

} // namespace qf
