// Contrast of colours as the accessibility guidelines (WCAG 2) measure it, and of the
// text a rectangle of a picture shows: for checking that what a window draws is readable.
#pragma once

#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

// From 1 (the same luminance) to 21 (black on white).
double ContrastRatio(const wxColour& a, const wxColour& b);

struct TextContrast {
  wxColour background;  // the commonest colour of the rectangle
  wxColour text;        // the colour that stands out most from it
  double ratio = 1;
};

// The rectangle must hold text on a plain background; anti-aliased edges do not count,
// as the pixel furthest from the background is taken for the text's own colour.
TextContrast MeasureTextContrast(const wxImage& image, const wxRect& rect);
