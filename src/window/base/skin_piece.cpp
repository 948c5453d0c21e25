#include "window/base/skin_piece.h"

wxRect SkinPiece::Clip(const wxRect& rect, const wxBitmap& background) {
  if (!background.IsOk()) return wxRect();
  const wxRect inside = rect.Intersect(wxRect(0, 0, background.GetWidth(), background.GetHeight()));
  if (inside.width <= 0 || inside.height <= 0) return wxRect();
  return inside;
}

wxBitmap SkinPiece::Cut(const wxBitmap& background, const wxRect& clipped) {
  if (clipped.IsEmpty() || !background.IsOk()) return wxNullBitmap;
  return background.GetSubBitmap(clipped);
}
