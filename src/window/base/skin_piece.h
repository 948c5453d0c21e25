// Cutting the piece of a parent's background that lies under a child control.
#pragma once

#include <wx/bitmap.h>
#include <wx/gdicmn.h>

class SkinPiece {
 public:
  // The part of rect that lies inside the bitmap, clipped on every side; empty when
  // they do not overlap or the bitmap is not valid.
  static wxRect Clip(const wxRect& rect, const wxBitmap& background);
  // The sub-bitmap at an already clipped rectangle; the null bitmap when it is empty.
  static wxBitmap Cut(const wxBitmap& background, const wxRect& clipped);
  // Where a piece cut for a control at rect goes inside the control: (0, 0) unless the
  // control reaches past the background's left or top edge.
  static wxPoint Offset(const wxRect& rect);
  // Re-cuts pieces[1] from pieces[0] (the parent's background) for a control now at
  // here; does nothing while the control has not moved since the last cut (last_rect).
  // A background that is not valid gives no piece. The clamp's invariants are asserted
  // at the caller's place (file, line: the call's own by default).
  static void Recut(wxBitmap pieces[2], wxRect& last_rect, const wxRect& here,
                    const char* file = __builtin_FILE(), int line = __builtin_LINE());
};
