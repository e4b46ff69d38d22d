#pragma once
// The forms' fonts (form/fonts.h) as Qt fonts, and what stands in for them
// where they are not installed.

#include <QFont>

#include "form/fonts.h"

namespace umbra::ui {

// Tells Qt which installed families to use for the Windows families the
// forms name; the Chinese captions then come from a CJK font such as
// WenQuanYi Micro Hei.
void InstallFontSubstitutes();

QFont MakeFont(const FontDescription& description);

}  // namespace umbra::ui
