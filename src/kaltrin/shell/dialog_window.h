// How Kaltrin's dialogs open and take Enter: centred on the screen, and
// Enter on a button (or anywhere, for the dialog's default one) presses it.
#pragma once
#include "kaltrin/formula/kaltrin_modules.h"

class QPushButton;
class QWidget;

namespace Kaltrin {
namespace Module1 {

// Moves the window to the middle of its screen at its present size.
void CentreOnScreen(QWidget* window);
// Enter on any of the window's buttons presses that button; Enter
// elsewhere in the window presses the default one, when given.
void EnterPressesButtons(QWidget* window, QPushButton* defaultButton = nullptr);

}  // namespace Module1
}  // namespace Kaltrin
