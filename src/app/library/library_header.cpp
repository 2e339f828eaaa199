/*
 * Lays out the library bar: the brand image at the left, a stretch, then the Search button with
 * its Ctrl+K key cap, and the Settings, About and import buttons. Each button only re-emits the
 * matching LibraryHeader signal.
 */
#include "app/library/library_header.h"

#include "theme/brand_image.h"
#include "theme/key_cap.h"
#include "theme/theme_button.h"

#include <QHBoxLayout>

namespace qf {

using namespace theme;

LibraryHeader::LibraryHeader(QWidget *parent) : QWidget(parent) {
    setObjectName(QStringLiteral("library-bar"));
    auto *bar = new QHBoxLayout(this);
    bar->setContentsMargins(0, 0, 0, 0);
    bar->setSpacing(4);
    bar->addWidget(new BrandImageView(BrandImage::HorizontalDark, 52), 0, Qt::AlignVCenter);
    bar->addStretch(1);
    // Connects clicked straight to the given signal, so the header handles nothing itself; the
    // caller's listeners do.
    const auto button = [&](const QString &text, void (LibraryHeader::*signal)()) {
        auto *b = new ThemeButton(ButtonLook::Text, text);
        connect(b, &QPushButton::clicked, this, signal);
        bar->addWidget(b, 0, Qt::AlignVCenter);
        return b;
    };
    button(QStringLiteral("Search"), &LibraryHeader::search);
    bar->addWidget(new KeyCap(QStringLiteral("Ctrl+K")), 0, Qt::AlignVCenter);
    button(QStringLiteral("Settings"), &LibraryHeader::settings);
    button(QStringLiteral("About"), &LibraryHeader::about);
    button(QStringLiteral("Open text…"), &LibraryHeader::importText);
}

} // namespace qf
