#pragma once

#include <QString>

#include <initializer_list>

class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace qf {

// The pieces every box in the overlay is made of, so all of them read alike.
QLabel *dialogHeading(const QString &text);
// Text from the workspace or the system, shown as typed and wrapped.
QLabel *dialogText(const QString &text);
QLabel *dialogMutedLine(const QString &text);
// A row of buttons at the box's start, the main action first.
void addButtonRow(QVBoxLayout *column, std::initializer_list<QPushButton *> buttons);
QPushButton *mainButton(const QString &text);
QPushButton *plainButton(const QString &text);

} // namespace qf
