/*
 * A modal frameless dialog that lists sheets and stacks with check boxes and reports the sheet ids
 * picked. The constructor builds a heading, a muted line, and a scrolling list with one check box
 * per PickerRow, stored in m_checks in the same order as m_rows, followed by Add and Cancel. Add
 * gathers the ids of the checked rows, accepts the dialog, then emits picked only when there is at
 * least one id; Cancel rejects. paintEvent fills the rounded paper ground.
 */
#include "book/structure/sheet_picker.h"

#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/plain_label.h"
#include "theme/theme_button.h"
#include "theme/window_blending.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace qf {

using namespace theme;

QString pickerRowText(qsizetype sheetCount, const QString &firstPreview) {
    // Zero or one id shows the preview alone; three ids with the preview "Intro" give "Stack (3
    // sheets) · Intro".
    if (sheetCount < 2) return firstPreview;
    return QStringLiteral("Stack (%1 sheets) \u00b7 ").arg(sheetCount) + firstPreview;
}

SheetPicker::SheetPicker(const QString &heading, const QString &line, const QList<PickerRow> &rows, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_rows(rows) {
    setModal(true);
    // Its rounded corners show the window beneath only where the window system blends; else they are paper.
    if (windowsBlend()) setAttribute(Qt::WA_TranslucentBackground);
    setAccessibleName(heading);
    const QColor ink = hexColor(u"#2a2622");
    QPalette look = palette();
    look.setColor(QPalette::WindowText, ink);
    look.setColor(QPalette::Text, ink);
    look.setColor(QPalette::Window, hexColor(u"#f2ead8"));
    look.setColor(QPalette::Base, hexColor(u"#f2ead8"));
    setPalette(look);
    // Sizes follow the parent's window, or 800 by 600 without a parent; the width is 92% of it up
    // to 480, so a 500-wide window gives 460.
    const int windowWidth = parent ? parent->window()->width() : 800;
    const int windowHeight = parent ? parent->window()->height() : 600;
    setFixedWidth(std::min(480, int(windowWidth * 0.92)));

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(int(rem(1.25)), int(rem(1)), int(rem(1.25)), int(rem(1)));
    column->setSpacing(0);
    column->addWidget(plainLabel(heading, faceFont(Face::Display, rem(1.2)), ink));
    // Muted as secondary text on paper: the desk's muted grey fades into the dialog's ground.
    column->addWidget(plainLabel(line, faceFont(Face::Interface, rem(0.85)), color(Token::InkMuted)));

    auto *list = new QWidget;
    auto *listColumn = new QVBoxLayout(list);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(int(rem(0.5)));
    for (const PickerRow &row : rows) {
        auto *check = new QCheckBox(pickerRowText(row.sheetIds.size(), row.preview));
        check->setFont(faceFont(Face::Interface, rem(0.85)));
        check->setPalette(look);
        listColumn->addWidget(check);
        m_checks.append(check);
    }
    // The stretch keeps the check boxes at the top when they fill less than the scroll area.
    listColumn->addStretch();
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    list->setAutoFillBackground(false);
    scroll->setWidget(list);
    // The list lies on the box's paper, not on the desk the application look gives scroll areas.
    for (QWidget *ground : {static_cast<QWidget *>(scroll), scroll->viewport(), list}) ground->setPalette(look);
    // The list scrolls beyond half the window's height, which is 300 pixels in a 600-high window.
    scroll->setMaximumHeight(windowHeight / 2);
    column->addSpacing(int(rem(0.75)));
    column->addWidget(scroll);
    column->addSpacing(int(rem(0.75)));

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(int(rem(0.5)));
    buttons->addStretch();
    auto *add = new ThemeButton(ButtonLook::Primary, QStringLiteral("Add"));
    auto *cancel = new ThemeButton(ButtonLook::Paper, QStringLiteral("Cancel"));
    buttons->addWidget(add);
    buttons->addWidget(cancel);
    column->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, [this] {
        QStringList sheets;
        // m_checks and m_rows share indexes because both come from rows in the same order, and the
        // ids are joined in row order.
        for (qsizetype i = 0; i < m_checks.size(); ++i)
            if (m_checks[i]->isChecked()) sheets += m_rows[i].sheetIds;
        // The dialog is accepted before the signal is sent, and it is accepted even when nothing
        // was checked, in which case no picked signal follows.
        accept();
        if (!sheets.isEmpty()) emit picked(sheets);
    });
}

void SheetPicker::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // Only the rounded box is filled with a 6-pixel radius; with a translucent background the
    // corners outside it stay see-through.
    box.addRoundedRect(QRectF(rect()), 6, 6);
    painter.fillPath(box, hexColor(u"#f2ead8"));
}

} // namespace qf
