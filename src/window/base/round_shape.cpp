/*
 * Builds a window region from a rounded rectangle drawn into a scratch bitmap.
 */
#include <window/base/round_shape.h>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>

wxRegion RoundShape::MakeRegion(int width, int height, double radius) {
  wxBitmap outline(width, height);
  {
    wxMemoryDC dc(outline);
    dc.SetBackground(*wxBLACK_BRUSH);
    dc.Clear();
    dc.SetPen(*wxWHITE_PEN);
    dc.SetBrush(*wxWHITE_BRUSH);
    dc.DrawRoundedRectangle(0, 0, width, height, radius);
  }
  // The inner scope has already destroyed the memory DC, so the bitmap is released before it is
  // read.
  return wxRegion(outline, *wxBLACK, 0);
}
