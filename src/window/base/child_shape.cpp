/*
 * Keeps a child window's shape as a region built from its picture and uses it to paint, clip
 * drawing and filter mouse events. Until Set or ShapeWindow is called, Contains is true
 * everywhere, drawing is unclipped and FilterMouse passes every event.
 */
#include <window/base/child_shape.h>

#include <wx/dc.h>
#include <wx/event.h>
#include <wx/image.h>
#include <wx/window.h>

namespace {
// Only a real mask counts: an image without one still reports a mask colour (black).
bool IsInside(const wxImage& image, int x, int y) {
  if (image.HasAlpha() && image.GetAlpha(x, y) == wxIMAGE_ALPHA_TRANSPARENT) return false;
  if (image.HasMask()) {
    return image.GetRed(x, y) != image.GetMaskRed() ||
           image.GetGreen(x, y) != image.GetMaskGreen() ||
           image.GetBlue(x, y) != image.GetMaskBlue();
  }
  return true;
}
}  // namespace

wxRegion ChildShape::RegionOf(const wxBitmap& bitmap) {
  wxRegion region;
  if (!bitmap.IsOk()) return region;
  const wxImage image = bitmap.ConvertToImage();
  if (!image.HasAlpha() && !image.HasMask()) {
    return wxRegion(0, 0, image.GetWidth(), image.GetHeight());
  }
  // One rectangle per run of inside pixels in a row.
  for (int y = 0; y < image.GetHeight(); ++y) {
    // Example: a row whose pixels are outside, inside, inside, outside, inside adds (1, y, 2, 1)
    // and (4, y, 1, 1).
    int x = 0;
    while (x < image.GetWidth()) {
      if (!IsInside(image, x, y)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < image.GetWidth() && IsInside(image, x, y)) ++x;
      region.Union(start, y, x - start, 1);
    }
  }
  return region;
}

void ChildShape::Set(const wxRegion& region) {
  region_ = region;
  shaped_ = true;
}

void ChildShape::ShapeWindow(wxWindow* window, const wxBitmap* bitmap) {
  if (!bitmap) return;
  Set(RegionOf(*bitmap));
  window->Refresh(true);
}

bool ChildShape::Contains(const wxPoint& point) const {
  return !shaped_ || region_.Contains(point) == wxInRegion;
}

void ChildShape::PaintOutside(wxDC& dc, const wxSize& size, const wxColour& colour) const {
  if (!shaped_) return;
  // The outside is the full window rectangle minus the region; clipping to it lets one filled
  // rectangle cover just the corners the picture leaves open.
  wxRegion outside(0, 0, size.x, size.y);
  outside.Subtract(region_);
  if (outside.IsEmpty()) return;
  dc.SetDeviceClippingRegion(outside);
  dc.SetBrush(wxBrush(colour));
  dc.SetPen(*wxTRANSPARENT_PEN);
  dc.DrawRectangle(0, 0, size.x, size.y);
  dc.DestroyClippingRegion();
}

void ChildShape::DrawFaces(wxDC& dc, const wxBitmap* normal, const wxBitmap* state_face) const {
  if (shaped_) dc.SetDeviceClippingRegion(region_);
  for (const wxBitmap* face : {normal, state_face}) {
    if (face && face->IsOk()) dc.DrawBitmap(*face, 0, 0, true);
  }
  dc.DestroyClippingRegion();
}

bool ChildShape::FilterMouse(wxWindow* window, wxEvent& event) {
  // The event Cross delivers passes through the window's TryBefore again; crossing_ lets it
  // through instead of filtering it a second time.
  if (!shaped_ || crossing_) return false;
  auto* mouse = wxDynamicCast(&event, wxMouseEvent);
  if (!mouse) return false;
  const wxEventType type = event.GetEventType();
  const bool inside = Contains(mouse->GetPosition());
  if (type == wxEVT_ENTER_WINDOW) {
    inside_ = inside;
    // An enter into the window's rectangle but outside the region is swallowed; Cross sends the
    // enter once motion reaches the region.
    return !inside;
  }
  if (type == wxEVT_LEAVE_WINDOW) {
    const bool was_inside = inside_;
    inside_ = false;
    // A leave goes on only when the window was last told the pointer is inside, so it never gets
    // two leaves in a row.
    return !was_inside;
  }
  if (type == wxEVT_MOTION && inside != inside_) Cross(window, event, inside);
  // Motion, buttons and the wheel outside the region do not concern the window.
  return !inside;
}

void ChildShape::Cross(wxWindow* window, const wxEvent& motion, bool inside) {
  // A copy of the motion event keeps its position and modifier keys; only its type changes.
  wxMouseEvent crossing(*static_cast<const wxMouseEvent*>(&motion));
  crossing.SetEventType(inside ? wxEVT_ENTER_WINDOW : wxEVT_LEAVE_WINDOW);
  inside_ = inside;
  crossing_ = true;
  window->GetEventHandler()->ProcessEvent(crossing);
  crossing_ = false;
}
