#pragma once
// The fonts the forms name, as the forms name them: family, size, weight and
// colour. Each toolkit maps them onto the faces it finds.

namespace umbra::ui {

enum class TextColor {
  WindowText,
  Red,
};

struct FontDescription {
  const char* family;  // UTF-8
  int pixelSize;
  bool bold = false;
  TextColor color = TextColor::WindowText;
};

// The forms' font, "MS Sans Serif" 11 px (8 pt at 96 dpi), and its variants.
inline constexpr FontDescription kFormFont{"MS Sans Serif", 11};
inline constexpr FontDescription kBoldFormFont{"MS Sans Serif", 11, true};
inline constexpr FontDescription kRedFormFont{"MS Sans Serif", 13, false, TextColor::Red};
inline constexpr FontDescription kRedBoldFormFont{"MS Sans Serif", 11, true, TextColor::Red};
// The gradient buttons' "宋体" (SimSun) 12 px (9 pt).
inline constexpr FontDescription kGradientButtonFont{"\xE5\xAE\x8B\xE4\xBD\x93", 12};
inline constexpr FontDescription kPictureButtonFont{"MS Sans Serif", 16, true};

}  // namespace umbra::ui
