// The outline of a child window that follows its picture. GTK gives child windows no
// shape of their own, so the window keeps the region itself: it paints what lies outside
// the region as its parent's background, and the pointer counts as over the window only
// inside the region (clicks outside are ignored, crossing the edge is leave and enter).
#pragma once

#include <wx/bitmap.h>
#include <wx/region.h>

class wxDC;
class wxEvent;
class wxWindow;

class ChildShape {
 public:
  // The opaque part of a picture: the pixels that its alpha channel (where it has one)
  // does not make fully transparent and that its mask (where it has one) keeps; the
  // whole rectangle when it has neither. Empty for a bitmap that is not valid.
  static wxRegion RegionOf(const wxBitmap& bitmap);

  // Shapes the window to the region (an empty region leaves nothing inside).
  void Set(const wxRegion& region);
  // Shapes the window to the picture's opaque part (RegionOf) and repaints it; nothing
  // without a picture.
  void ShapeWindow(wxWindow* window, const wxBitmap* bitmap);
  // Inside the region; everywhere while the window is not shaped.
  bool Contains(const wxPoint& point) const;

  // Paints the colour over the part of the window's area outside the region.
  void PaintOutside(wxDC& dc, const wxSize& size, const wxColour& colour) const;
  // Draws the normal face and over it the face of the state (either may be null),
  // inside the region only.
  void DrawFaces(wxDC& dc, const wxBitmap* normal, const wxBitmap* state_face) const;

  // For the window's TryBefore: true when a mouse event must go no further because the
  // pointer is outside the region; delivers leave and enter to the window when the
  // pointer crosses the region's edge.
  bool FilterMouse(wxWindow* window, wxEvent& event);

 private:
  void Cross(wxWindow* window, const wxEvent& motion, bool inside);

  wxRegion region_;
  bool shaped_ = false;
  bool inside_ = false;    // the window was last told that the pointer is inside
  bool crossing_ = false;  // a leave or enter of our own is on its way
};
