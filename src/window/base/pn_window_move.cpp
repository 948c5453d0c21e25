/*
 * Static helpers for dragging a window by a grip. The begin calls capture the mouse on the grip
 * and store offset = screen pointer minus window position. The middle calls act only while the
 * left button drags with the capture held, and the end calls release the capture. The outline
 * variant XOR-draws a window-sized rectangle on the screen, erasing the old one before drawing
 * each new one, and moves the window only on release. The offset and the outline are kept by the
 * caller and passed back on each call.
 */
#include <window/base/pn_window_move.h>

#include <wx/dcscreen.h>

PnWindowMove::~PnWindowMove() = default;

void PnWindowMove::Capture(wxWindow* grip) {
  // Capturing again while the capture is held would nest the capture, so it is skipped.
  if (grip->HasCapture()) return;
  // A window holding the capture must answer its loss; losing it simply ends the drag.
  grip->Unbind(wxEVT_MOUSE_CAPTURE_LOST, &PnWindowMove::OnCaptureLost);
  grip->Bind(wxEVT_MOUSE_CAPTURE_LOST, &PnWindowMove::OnCaptureLost);
  grip->CaptureMouse();
}

void PnWindowMove::Release(wxWindow* grip) {
  grip->ReleaseMouse();
  grip->Unbind(wxEVT_MOUSE_CAPTURE_LOST, &PnWindowMove::OnCaptureLost);
}

void PnWindowMove::OnCaptureLost(wxMouseCaptureLostEvent&) {}

bool PnWindowMove::IsDragging(wxWindow* grip, const wxMouseEvent& event) {
  return event.Dragging() && event.LeftIsDown() && grip->HasCapture();
}

wxPoint PnWindowMove::ScreenPointer(wxWindow* grip, const wxMouseEvent& event) {
  return grip->ClientToScreen(event.GetPosition());
}

void PnWindowMove::BeginDrag(wxWindow* window, wxWindow* grip, const wxMouseEvent& event,
                             wxPoint* offset) {
  Capture(grip);
  *offset = ScreenPointer(grip, event) - window->GetPosition();
}

void PnWindowMove::Drag(wxWindow* window, wxWindow* grip, const wxMouseEvent& event,
                        const wxPoint& offset) {
  if (!IsDragging(grip, event)) return;
  // Window at (100,100) and a press at screen (130,110) give offset (30,10); with the pointer
  // later at (200,150) the window moves to (170,140).
  window->Move(ScreenPointer(grip, event) - offset);
}

void PnWindowMove::EndDrag(wxWindow*, wxWindow* grip) {
  if (grip->HasCapture()) Release(grip);
}

void PnWindowMove::BeginOutlineDrag(wxWindow* window, wxWindow* grip, const wxMouseEvent& event,
                                    wxPoint* offset, wxRect* outline) {
  Capture(grip);
  *offset = ScreenPointer(grip, event) - window->GetPosition();
  outline->SetPosition(window->GetPosition());
  DrawOutline(window, outline->GetPosition());
}

void PnWindowMove::DragOutline(wxWindow* window, wxWindow* grip, const wxMouseEvent& event,
                               const wxPoint& offset, wxRect* outline) {
  if (!IsDragging(grip, event)) return;
  // Redrawing the stored outline erases it under XOR; the new one is then drawn and stored.
  DrawOutline(window, outline->GetPosition());
  const wxPoint where = ScreenPointer(grip, event) - offset;
  DrawOutline(window, where);
  outline->SetPosition(where);
}

void PnWindowMove::EndOutlineDrag(wxWindow* window, wxWindow* grip, const wxMouseEvent& event,
                                  const wxPoint& offset, const wxRect& outline) {
  // Without the capture the drag has already ended, so nothing is erased or moved.
  if (!grip->HasCapture()) return;
  Release(grip);
  // The last outline is erased before the move so no XOR trace stays on the screen.
  DrawOutline(window, outline.GetPosition());
  // Freezing holds back repainting until Thaw, so the window repaints after the move rather than
  // during it.
  window->Freeze();
  window->Move(ScreenPointer(grip, event) - offset);
  window->Thaw();
}

void PnWindowMove::DrawOutline(wxWindow* window, const wxPoint& where) {
  // XOR: drawing the same outline twice removes it.
  wxScreenDC dc;
  const wxRasterOperationMode saved = dc.GetLogicalFunction();
  dc.SetLogicalFunction(wxXOR);
  dc.SetPen(wxPen(*wxWHITE, 1, wxPENSTYLE_SOLID));
  dc.SetBrush(*wxTRANSPARENT_BRUSH);
  dc.DrawRectangle(wxRect(where, window->GetSize()));
  dc.SetLogicalFunction(saved);
}

void PnWindowMove::DrawDottedRect(wxDC& dc, const wxRect& rect) {
  const int x = rect.x, y = rect.y, w = rect.width, h = rect.height;
  // Points go every 2 pixels from the origin: x 0 and w 5 give top and bottom points at 0, 2 and
  // 4, and the corner at x 5 comes from the vertical loop.
  for (int i = x; i <= x + w; i += 2) {
    dc.DrawPoint(i, y);
    dc.DrawPoint(i, y + h);
  }
  for (int j = y; j <= y + h; j += 2) {
    dc.DrawPoint(x, j);
    dc.DrawPoint(x + w, j);
  }
}
