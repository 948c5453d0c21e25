// Template part of control_test_support.h.
#pragma once

#include <wx/dcmemory.h>

template <typename Painter>
wxBitmap PaintInto(const wxSize& size, const wxColour& fill, Painter paint) {
  wxBitmap target(size.x, size.y, 24);
  wxMemoryDC dc(target);
  dc.SetBackground(wxBrush(fill));
  dc.Clear();
  paint(dc);
  // Deselecting the bitmap before returning finishes the drawing into target, so the returned copy
  // holds it.
  dc.SelectObject(wxNullBitmap);
  return target;
}
