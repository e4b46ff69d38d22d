#pragma once
// The faces of the look-alike buttons, drawn by the window for its owner-
// drawn buttons: the gradient push button (TXPButton) and the button with a
// picture beside its caption (TBitBtn).

#include <windows.h>

#include "form/form_description.h"

namespace umbra::win {

void DrawGradientButton(const DRAWITEMSTRUCT& item);
void DrawPictureButton(const DRAWITEMSTRUCT& item, ui::Picture picture);

}  // namespace umbra::win
