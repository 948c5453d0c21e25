/*
 * Paints a panel from a background bitmap that it owns, optionally cut to an outline held by a
 * ChildShape. The constructor stores the background before Create, so that Create can take the
 * panel's size from it. The shape object also sees mouse events before normal dispatch and paints
 * the area outside the outline.
 */
#include <window/base/rk_piece_window.h>

#include <wx/dcclient.h>

wxBEGIN_EVENT_TABLE(RKPieceWindow, wxPanel)
  EVT_PAINT(RKPieceWindow::OnPaint)
wxEND_EVENT_TABLE()

RKPieceWindow::RKPieceWindow(wxBitmap* background, wxWindow* parent, wxWindowID id,
                             const wxPoint& pos, long style) {
  SetBackground(background);
  Create(parent, id, pos, style);
}

RKPieceWindow::~RKPieceWindow() { delete background_; }

void RKPieceWindow::SetBackground(wxBitmap* background) {
  // Passing the bitmap already held keeps it; any other pointer, null included, frees the old one.
  if (background != background_) delete background_;
  background_ = background;
}

bool RKPieceWindow::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, long style) {
  const wxSize size = background_ ? background_->GetSize() : wxDefaultSize;
  return wxPanel::Create(parent, id, pos, size, style, wxPanelNameStr);
}

void RKPieceWindow::SetShape(wxBitmap* bitmap) { shape_.ShapeWindow(this, bitmap); }

bool RKPieceWindow::TryBefore(wxEvent& event) {
  // When the shape reports the event as handled, the panel's own handlers never see it.
  if (shape_.FilterMouse(this, event)) return true;
  return wxPanel::TryBefore(event);
}

void RKPieceWindow::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(this);
  Render(dc);
}

void RKPieceWindow::Render(wxDC& dc) {
  // Without a parent, nothing is painted outside the outline.
  if (GetParent()) shape_.PaintOutside(dc, GetSize(), GetParent()->GetBackgroundColour());
  shape_.DrawFaces(dc, background_, nullptr);
}
