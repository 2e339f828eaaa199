/*
 * Builds the modal, frameless settings dialog and moves machine settings in and out of it. The
 * caller fills the fields with fill, opens the dialog, and on acceptance reads the result with
 * chosen, which lays the field values over a copy of the settings it is given. The typeface list
 * comes from a fixed table: each label is shown and each key is stored as item data, which fill
 * looks up and chosen reads back. paintEvent draws the paper-coloured rounded frame the missing
 * window frame leaves out.
 */
#include "typewriter/settings_dialog.h"

#include "model/machine/typefaces.h"
#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/theme_button.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

namespace qf {

using theme::Face;
using theme::Token;

namespace {

// One entry of the typeface list: key is stored as the combo item's data and checked with
// isTypefaceKey, label is what the list shows.
struct TypefaceOption {
    const char *key;
    const char *label;
};

// The dialog's own names for the typefaces, in the order offered.
constexpr TypefaceOption typefaceOptions[] = {
    {"courier-times", "Pica + Times New Roman (Cyrillic)"},
    {"anonymous-pro", "Machine (Anonymous Pro)"},
    {"courier-prime", "Pica 1947 (Courier Prime, Latin)"},
    {"pt-mono", "PT Mono (first web build)"},
};

// Set on the whole dialog, so the combo box's popup list, the line edits and every caption share
// one look.
const QString fieldStyle = QStringLiteral(
    "QComboBox, QLineEdit { background: #e8dcc4; border: 1px solid #6a5f52; color: #2a2622; padding: 3px 6px; }"
    "QComboBox QAbstractItemView { background: #e8dcc4; color: #2a2622; selection-background-color: #d4cbb8; }"
    "QLabel { color: #2a2622; }");

QLineEdit *numberField(QWidget *parent) {
    auto *field = new QLineEdit(parent);
    auto *numbers = new QDoubleValidator(field); // any number: odd margins are the machine's to handle
    numbers->setLocale(QLocale::c());
    numbers->setNotation(QDoubleValidator::StandardNotation);
    field->setValidator(numbers);
    return field;
}

// At most 15 significant digits with no trailing zeros: for example 12.5 becomes "12.5" and 3
// becomes "3".
QString numberText(double value) { return QString::number(value, 'g', 15); }

} // namespace

SettingsDialog::SettingsDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_typeface(new QComboBox(this)),
      m_volume(new QSlider(Qt::Horizontal, this)), m_seed(numberField(this)), m_leftMargin(numberField(this)),
      m_rightMargin(numberField(this)) {
    setModal(true);
    setWindowTitle(QStringLiteral("Settings"));
    setStyleSheet(fieldStyle);
    setFont(theme::faceFont(Face::Interface, theme::remPx));
    // Items keep the table's order. The key stored as data is what findData in fill and
    // currentData in chosen work with.
    for (const TypefaceOption &option : typefaceOptions)
        m_typeface->addItem(QString::fromUtf8(option.label), QString::fromLatin1(option.key));
    // Whole steps from 0 to volumeSteps. fill and chosen scale by the same constant, so 62 on the
    // slider stands for a volume of 0.62.
    m_volume->setRange(0, volumeSteps);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(int(theme::rem(1.25)), int(theme::rem(1)), int(theme::rem(1.25)), int(theme::rem(1)));
    column->setSpacing(int(theme::remPx / 2));
    auto *heading = new QLabel(QStringLiteral("Settings"), this);
    heading->setFont(theme::faceFont(Face::Display, theme::rem(1.4)));
    column->addWidget(heading);
    // Each caption is made the buddy of its field and added directly above it, so the call order
    // below is the top-to-bottom order of the dialog.
    const auto addField = [&](const QString &label, QWidget *field) {
        auto *caption = new QLabel(label, this);
        caption->setBuddy(field);
        column->addWidget(caption);
        column->addWidget(field);
    };
    addField(QStringLiteral("Typeface"), m_typeface);
    addField(QStringLiteral("Volume"), m_volume);
    addField(QStringLiteral("Machine seed"), m_seed);
    addField(QStringLiteral("Left margin"), m_leftMargin);
    addField(QStringLiteral("Right margin"), m_rightMargin);

    auto *close = new theme::ThemeButton(theme::ButtonLook::Paper, QStringLiteral("Close"), this);
    close->setDefault(true);
    column->addSpacing(int(theme::remPx / 2));
    column->addWidget(close, 0, Qt::AlignLeft);
    // The default button: Enter in a field closes the dialog as "Close" does.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// findData gives -1 for a key not in the table, and max turns that into 0, the first option.
// Volume is rounded to the nearest step: 0.624 becomes lround(62.4) = 62.
void SettingsDialog::fill(const MachineSettings &settings) {
    m_typeface->setCurrentIndex(std::max(0, m_typeface->findData(settings.typeface)));
    m_volume->setValue(int(std::lround(settings.volume * volumeSteps)));
    m_seed->setText(numberText(settings.seed));
    m_leftMargin->setText(numberText(settings.leftMargin));
    m_rightMargin->setText(numberText(settings.rightMargin));
}

// Starting from current keeps every setting the dialog does not show. A typeface key that
// isTypefaceKey rejects leaves the current typeface in place. A slider value of 62 gives 0.62.
MachineSettings SettingsDialog::chosen(const MachineSettings &current) const {
    MachineSettings settings = current;
    const QString typeface = m_typeface->currentData().toString();
    if (isTypefaceKey(typeface)) settings.typeface = typeface;
    settings.volume = double(m_volume->value()) / volumeSteps;
    settings.seed = m_seed->text().toDouble();
    settings.leftMargin = m_leftMargin->text().toDouble();
    settings.rightMargin = m_rightMargin->text().toDouble();
    return settings;
}

// The window has no frame, so the dialog paints its own background. The half-pixel inset keeps the
// 1 px outline inside the widget.
void SettingsDialog::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(theme::color(Token::Paper));
    painter.setPen(QPen(theme::color(Token::Ink), 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), theme::paperRadius, theme::paperRadius);
}

} // namespace qf
