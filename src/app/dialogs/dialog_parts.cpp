#include "app/dialogs/dialog_parts.h"

#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/muted_label.h"
#include "theme/plain_label.h"
#include "theme/theme_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace qf {

using namespace theme;

QLabel *dialogHeading(const QString &text) { return wrappedLabel(text, faceFont(Face::Display, 22)); }

QLabel *dialogText(const QString &text) { return wrappedLabel(text, faceFont(Face::Interface, remPx)); }

QLabel *dialogMutedLine(const QString &text) {
    auto *line = new MutedLabel(text, Ground::Paper);
    line->setWordWrap(true);
    return line;
}

void addButtonRow(QVBoxLayout *column, std::initializer_list<QPushButton *> buttons) {
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    row->setContentsMargins(0, qRound(rem(0.25)), 0, 0);
    for (QPushButton *button : buttons) row->addWidget(button);
    row->addStretch(1);
    column->addLayout(row);
}

QPushButton *mainButton(const QString &text) { return new ThemeButton(ButtonLook::Primary, text); }

QPushButton *plainButton(const QString &text) { return new ThemeButton(ButtonLook::Paper, text); }

} // namespace qf
