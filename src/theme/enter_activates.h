#pragma once

class QApplication;

namespace qf::theme {

// Enter and the keypad's Enter press a focused button as Space does: a folder card, a rail item, a
// link or a styled button. Check boxes and radio buttons keep Space alone, so that Enter still accepts
// the dialog around them, and buttons that already take Enter themselves (a dialog's default) keep it.
void letEnterActivateButtons(QApplication &application);

} // namespace qf::theme
