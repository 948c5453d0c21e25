// The font the skinned windows draw their texts in: the system's default GUI font at a
// point size and a weight of the skin's.
#pragma once

#include <wx/font.h>

class GuiFont {
 public:
  // The weight the system's font has.
  static constexpr wxFontWeight kSystemWeight = wxFONTWEIGHT_INVALID;

  // A point size of 0 or less keeps the system's size.
  static wxFont Make(int points = 0, wxFontWeight weight = kSystemWeight);
};
