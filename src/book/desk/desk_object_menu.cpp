/*
 * Builds a popup panel for one desk card from its current DeskItem: a tag field, a list of the
 * outline's scenes, one colour swatch per sticker colour, and a cut button. Each control calls its
 * handler as soon as the user acts. Any handler may be empty, in which case that action does
 * nothing. The panel keeps no copy of the item, so applying the changes is left to the handlers.
 */
#include "book/desk/desk_object_menu.h"

#include "model/desk/desk_items.h"
#include "theme/faces.h"
#include "theme/metrics.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qf {

using namespace theme;

namespace {

// One text size serves the labels and the whole panel's font.
constexpr double textSize = rem(0.8);
constexpr int swatchSize = 19; // 1.25 rem

QLabel *fieldLabel(const QString &text) {
    auto *label = new QLabel(text);
    label->setFont(faceFont(Face::Interface, textSize));
    return label;
}

// A label with its field under it.
QWidget *labelled(const QString &text, QWidget *field) {
    // The wrapper has no margins, so each label and field line up with the panel's other controls.
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(rem(0.2)));
    column->addWidget(fieldLabel(text));
    column->addWidget(field);
    return box;
}

} // namespace

DeskObjectMenu::DeskObjectMenu(const DeskItem &item, const Outline &structure, ObjectMenuHandlers handlers,
                               QWidget *parent)
    : QFrame(parent, Qt::Popup), m_tags(new QLineEdit(item.tags.join(QStringLiteral(", ")))),
      m_chapter(new QComboBox) {
    // The Qt::Popup window flag gives the closing on an outside click; with WA_DeleteOnClose,
    // closing also deletes the panel.
    setAttribute(Qt::WA_DeleteOnClose);
    setAccessibleName(QStringLiteral("Card menu"));
    setObjectName(QStringLiteral("deskObjectMenu"));
    setFont(faceFont(Face::Interface, textSize));
    setStyleSheet(QStringLiteral("#deskObjectMenu { background: #f2ead8; border: 1px solid #6a5f52; }"
                                 "#deskObjectMenu QLabel { color: #2a2622; }"
                                 "#deskObjectMenu QLineEdit, #deskObjectMenu QComboBox { background: #fbf7ee;"
                                 " color: #2a2622; border: 1px solid #c4bbab; border-radius: 2px; padding: 2px 4px;"
                                 " font-size: 12px; }"
                                 "#deskObjectMenu QPushButton#cut { color: #8b1e1e; border: none; text-align: left;"
                                 " padding: 4px 0px; }"
                                 "#deskObjectMenu QPushButton#cut:hover { color: #a8352a; }"));
    auto *column = new QVBoxLayout(this);
    const int padding = int(rem(0.6));
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(int(rem(0.4)));

    m_tags->setAccessibleName(QStringLiteral("Tags"));
    m_tags->setMinimumWidth(200);
    // textEdited fires for the user's edits only, once per keystroke, and not for the text the
    // field was filled with; each text is parsed by tagsFromText before it is reported.
    connect(m_tags, &QLineEdit::textEdited, this,
            [tags = handlers.tags](const QString &text) { if (tags) tags(tagsFromText(text)); });
    column->addWidget(labelled(QStringLiteral("Tags"), m_tags));

    m_chapter->setAccessibleName(QStringLiteral("Structure"));
    // The first entry carries no data, which the activated handler turns into nullopt.
    m_chapter->addItem(QStringLiteral("— unlinked —"));
    // Only outline entries of kindScene are offered, each with its id as item data.
    for (const StructureItem &chapter : structure)
        if (chapter.kind == kindScene) m_chapter->addItem(chapter.title, chapter.id);
    // findData answers -1 for a scene no longer in the outline, and the max keeps the list on "—
    // unlinked —".
    if (item.nearSceneId) m_chapter->setCurrentIndex(std::max(0, m_chapter->findData(*item.nearSceneId)));
    // activated fires only for a user's choice, so setting the index above reports nothing.
    connect(m_chapter, &QComboBox::activated, this, [this, chapter = handlers.chapter](int index) {
        const QVariant id = m_chapter->itemData(index);
        if (chapter) chapter(id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt);
    });
    column->addWidget(labelled(QStringLiteral("Structure"), m_chapter));

    auto *swatches = new QHBoxLayout;
    swatches->setSpacing(int(rem(0.25)));
    for (QLatin1String each : stickerColors) {
        // The same hex string is the swatch's accessible name, its background and the colour
        // reported.
        const QString hex(each);
        auto *swatch = new QPushButton;
        swatch->setAccessibleName(hex);
        swatch->setFixedSize(swatchSize, swatchSize);
        swatch->setCursor(Qt::PointingHandCursor);
        swatch->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: 1px solid #33000000; }").arg(hex));
        connect(swatch, &QPushButton::clicked, this, [color = handlers.color, hex] { if (color) color(hex); });
        swatches->addWidget(swatch);
    }
    swatches->addStretch();
    column->addLayout(swatches);

    auto *cut = new QPushButton(QStringLiteral("Move to cut"));
    cut->setObjectName(QStringLiteral("cut"));
    cut->setCursor(Qt::PointingHandCursor);
    // The panel closes before the handler runs; the handler was captured by value, so it does not
    // depend on the panel's members, and close only schedules the deletion.
    connect(cut, &QPushButton::clicked, this, [this, cut = handlers.cut] {
        close();
        if (cut) cut();
    });
    column->addWidget(cut);
}

} // namespace qf
