#include "theme/application_look.h"

#include "theme/desk_surface.h"
#include "theme/enter_activates.h"
#include "theme/faces.h"
#include "theme/focus_ring.h"
#include "theme/metrics.h"

#include <QApplication>
#include <QStyleFactory>

namespace qf::theme {

void applyApplicationLook(QApplication &application) {
    if (QStyle *fusion = QStyleFactory::create(QStringLiteral("Fusion"))) application.setStyle(fusion);
    application.setPalette(deskPalette());
    application.setFont(faceFont(Face::Interface, remPx));
    letEnterActivateButtons(application);
    trackKeyboardFocus(application);
}

} // namespace qf::theme
