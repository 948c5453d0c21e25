// The shape of a skinned top-level window: a rounded rectangle of its size.
#pragma once

#include <wx/region.h>

class RoundShape {
 public:
  // The region of a width x height rectangle with corners of the radius: a white rounded
  // rectangle drawn on black, every pixel that is not black (tolerance 0).
  static wxRegion MakeRegion(int width, int height, double radius);
};
