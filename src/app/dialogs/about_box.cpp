#include "app/dialogs/about_box.h"

#include "app/app_frame.h"
#include "app/dialogs/dialog_parts.h"
#include "app/library/maker_badge.h"
#include "app/overlay_layer.h"
#include "theme/brand_image.h"
#include "theme/faces.h"
#include "theme/metrics.h"
#include "theme/palette.h"
#include "theme/plain_label.h"
#include "theme/shadow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qf {

using namespace theme;

AboutBox::AboutBox(QWidget *parent) : PaperBox(rem(1.25), liftShadow(), parent) {
    setObjectName(QStringLiteral("about-box"));
    setAccessibleName(QStringLiteral("About"));
    setMaximumWidth(420);
    QVBoxLayout *items = column();
    items->setSpacing(12);
    items->addWidget(new BrandImageView(BrandImage::StackedLight, 72), 0, Qt::AlignLeft);
    QLabel *name = wrappedLabel(productName, faceFont(Face::Display, 22));
    name->setContentsMargins(0, 0, 0, 0);
    items->addWidget(name);
    items->addWidget(dialogMutedLine(QStringLiteral("A typewriter for the novel.")));

    auto *badge = new MakerBadge(40, MakerBadge::Rest::Opaque);
    QPalette ink = badge->palette();
    ink.setColor(QPalette::WindowText, color(Token::Ink));
    badge->setPalette(ink);
    auto *credit = new QHBoxLayout;
    credit->setObjectName(QStringLiteral("about-crafted"));
    credit->setContentsMargins(0, 4, 0, 8);
    credit->addWidget(badge);
    credit->addStretch(1);
    items->addLayout(credit);
    wireBadges(this);

    auto *close = mainButton(QStringLiteral("Close"));
    addButtonRow(items, {close});
    connect(close, &QPushButton::clicked, this, &AboutBox::closed);
}

void openAboutBox(AppFrame &frame) {
    auto *box = new AboutBox;
    QObject::connect(box, &AboutBox::closed, box, [&frame] { frame.overlay().dismiss(); });
    frame.overlay().present(box, OverlayLayer::Look::Top);
}

} // namespace qf
