/*
 * Sets the application-wide look in one call: the desk style, the desk palette and the interface
 * face at the base size, then installs Enter activation and focus tracking.
 */
#include "theme/application_look.h"

#include "theme/desk_style.h"
#include "theme/desk_surface.h"
#include "theme/enter_activates.h"
#include "theme/faces.h"
#include "theme/focus_ring.h"
#include "theme/metrics.h"

#include <QApplication>

namespace qf::theme {

void applyApplicationLook(QApplication &application) {
    application.setStyle(new DeskStyle);
    application.setPalette(deskPalette());
    application.setFont(faceFont(Face::Interface, remPx));
    letEnterActivateButtons(application);
    trackKeyboardFocus(application);
}

} // namespace qf::theme
