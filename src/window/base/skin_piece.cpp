#include <window/base/skin_piece.h>

#include <algorithm>

#include <common/qbx_assert.h>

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

wxPoint SkinPiece::Offset(const wxRect& rect) {
  return wxPoint(std::max(0, -rect.x), std::max(0, -rect.y));
}

void SkinPiece::Recut(wxBitmap pieces[2], wxRect& last_rect, const wxRect& here, const char* file,
                      int line) {
  if (here == last_rect) return;
  if (!pieces[0].IsOk()) {
    // Nothing to cut from (no background yet): no piece; a valid background given later
    // is cut at the next paint.
    pieces[1] = wxNullBitmap;
    return;
  }
  last_rect = here;
  const wxRect rect = Clip(here, pieces[0]);
  // Reported as the controls name their background (background_[0] is pieces[0]).
  QBX_ASSERT_AT(pieces[0].GetHeight() >= (rect.y + rect.height),
                "background_[0].GetHeight() >= (rect.y+rect.height)", file, line);
  QBX_ASSERT_AT(pieces[0].GetWidth() >= (rect.x + rect.width),
                "background_[0].GetWidth() >= (rect.x+rect.width)", file, line);
  pieces[1] = Cut(pieces[0], rect);
}
