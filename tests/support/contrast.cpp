/*
 * Computes WCAG relative luminance and contrast ratio. It also estimates the contrast of text in
 * an image rectangle: the commonest pixel colour is taken as the background, and the colour with
 * the highest ratio against it as the text.
 */
#include "contrast.h"

#include <cmath>
#include <map>
#include <tuple>

namespace {

double Channel(unsigned char value) {
  const double c = value / 255.0;
  // Linearises an sRGB channel. Values up to 0.03928 are scaled, and the rest follow the power
  // curve, so 0 gives 0 and 255 gives 1.
  return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(const wxColour& colour) {
  return 0.2126 * Channel(colour.Red()) + 0.7152 * Channel(colour.Green()) +
         0.0722 * Channel(colour.Blue());
}

}  // namespace

double ContrastRatio(const wxColour& a, const wxColour& b) {
  const double la = Luminance(a);
  const double lb = Luminance(b);
  // The 0.05 keeps black finite: white against black gives (1 + 0.05) / (0 + 0.05) = 21.
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TextContrast MeasureTextContrast(const wxImage& image, const wxRect& rect) {
  // Clipping keeps reads inside the image. If the rectangle misses the image, counts stays empty
  // and the result keeps its defaults with ratio 1. GetBottom and GetRight are inclusive, hence
  // the + 1.
  const wxRect inside = rect.Intersect(wxRect(image.GetSize()));
  std::map<std::tuple<int, int, int>, int> counts;
  for (int y = inside.y; y < inside.GetBottom() + 1; ++y) {
    for (int x = inside.x; x < inside.GetRight() + 1; ++x) {
      ++counts[{image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)}];
    }
  }
  TextContrast measured;
  int most = 0;
  for (const auto& [rgb, count] : counts) {
    // With a strict comparison, ties go to the colour first in map order, that is the lowest red,
    // then green, then blue.
    if (count > most) {
      most = count;
      measured.background = wxColour(std::get<0>(rgb), std::get<1>(rgb), std::get<2>(rgb));
    }
  }
  measured.text = measured.background;
  for (const auto& entry : counts) {
    const auto& rgb = entry.first;
    const wxColour colour(std::get<0>(rgb), std::get<1>(rgb), std::get<2>(rgb));
    const double ratio = ContrastRatio(colour, measured.background);
    // The ratio starts at 1 and the comparison is strict, so a one-colour rectangle reports the
    // text colour as the background.
    if (ratio > measured.ratio) {
      measured.ratio = ratio;
      measured.text = colour;
    }
  }
  return measured;
}
