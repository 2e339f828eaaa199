/*
 * Builds the card asked when no workspace folder is known: a heading, a muted explanation, a
 * Choose folder button, a faded path line and a Continue button, centred horizontally on the desk
 * surface. Button clicks are forwarded as the chooseFolder and proceed signals. setChosenFolder
 * shows the folder or a placeholder and enables Continue only when a folder is given. Each resize
 * places the card 15% of the height down and keeps it narrower than the window.
 */
#include "app/setup/setup_screen.h"

#include "app/dialogs/dialog_parts.h"
#include "app/dialogs/paper_box.h"
#include "app/dialogs/path_line.h"
#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/theme_button.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qf {

using namespace theme;

namespace {

const Shadow &setupCardShadow() {
    // Built once on first use and returned by reference, so every setup card shares the same
    // Shadow.
    static const Shadow shadow{{{0, 18}, 40, hexColor(u"#00000059")}};
    return shadow;
}

} // namespace

SetupScreen::SetupScreen(QWidget *parent) : DeskSurface(parent) {
    setAccessibleName(QStringLiteral("Workspace setup"));
    auto *card = new PaperBox(rem(2), setupCardShadow());
    card->setObjectName(QStringLiteral("setup-card"));
    card->setMaximumWidth(420);
    m_card = card;
    QVBoxLayout *column = card->column();
    column->addWidget(dialogHeading(QStringLiteral("Where should your books live?")));
    column->addWidget(dialogMutedLine(QStringLiteral("Manuscripts, notes, and sheets stay in this folder on your computer.")));
    m_choose = new ThemeButton(ButtonLook::Paper, QStringLiteral("Choose folder…"));
    column->addWidget(m_choose, 0, Qt::AlignLeft);
    m_path = new PathLine;
    m_path->setObjectName(QStringLiteral("setup-path"));
    m_path->setFont(faceFont(Face::Interface, rem(0.8)));
    QPalette faded = m_path->palette();
    QColor ink = color(Token::Ink);
    ink.setAlphaF(0.75f);
    faded.setColor(QPalette::WindowText, ink);
    m_path->setPalette(faded);
    column->addWidget(m_path);
    m_continue = new ThemeButton(ButtonLook::Primary, QStringLiteral("Continue"));
    column->addWidget(m_continue, 0, Qt::AlignLeft);

    // Centred by stretches, not by alignment: a widget placed by alignment gets the height of its size hint,
    // which leaves the card's wrapped line cut off.
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(card);
    row->addStretch(1);
    auto *page = new QVBoxLayout(this);
    page->addLayout(row);
    page->addStretch(1);

    connect(m_choose, &QPushButton::clicked, this, &SetupScreen::chooseFolder);
    connect(m_continue, &QPushButton::clicked, this, [this] {
        // proceed is emitted only while Continue is enabled, which setChosenFolder ties to having
        // a folder.
        if (m_continue->isEnabled()) emit proceed();
    });
    // Starts with no folder, so the path line shows the placeholder and Continue is disabled.
    setChosenFolder(std::nullopt);
}

void SetupScreen::setChosenFolder(const std::optional<QString> &folder) {
    m_path->setText(folder.value_or(QStringLiteral("No folder selected")));
    m_continue->setEnabled(folder.has_value());
}

QString SetupScreen::pathText() const { return m_path->text(); }

void SetupScreen::resizeEvent(QResizeEvent *event) {
    // The top margin is 15% of the current height: in an 800 px tall window the card starts 120 px
    // down.
    layout()->setContentsMargins(0, int(height() * 0.15), 0, 0);
    // The card is capped at 420 px and otherwise leaves one rem free on each side; if rem(1) were
    // 16, a 400 px wide window would give 400 − 32 = 368.
    m_card->setFixedWidth(std::min(420, width() - 2 * int(rem(1))));
    DeskSurface::resizeEvent(event);
}

} // namespace qf
