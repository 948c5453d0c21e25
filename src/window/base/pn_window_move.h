// Moving a captionless top-level window by dragging a part of its own surface: the grip's
// mouse handlers forward their events here. The drag lasts while the grip holds the
// mouse capture.
#pragma once

#include <wx/dc.h>
#include <wx/event.h>
#include <wx/gdicmn.h>
#include <wx/window.h>

class PnWindowMove {
 public:
  PnWindowMove() = default;
  virtual ~PnWindowMove();

  // Left button down: captures the mouse (unless the grip holds it already) and keeps
  // the pointer's offset from the window's position.
  static void BeginDrag(wxWindow* window, wxWindow* grip, const wxMouseEvent& event,
                        wxPoint* offset);
  // Motion: moves the window so that the pressed point stays under the pointer.
  static void Drag(wxWindow* window, wxWindow* grip, const wxMouseEvent& event,
                   const wxPoint& offset);
  // Left button up: releases the capture when the grip holds it.
  static void EndDrag(wxWindow* window, wxWindow* grip);

  // The same drag, moving a drawn outline and the window only at the end.
  static void BeginOutlineDrag(wxWindow* window, wxWindow* grip, const wxMouseEvent& event,
                               wxPoint* offset, wxRect* outline);
  static void DragOutline(wxWindow* window, wxWindow* grip, const wxMouseEvent& event,
                          const wxPoint& offset, wxRect* outline);
  static void EndOutlineDrag(wxWindow* window, wxWindow* grip, const wxMouseEvent& event,
                             const wxPoint& offset, const wxRect& outline);

  // Single points every second pixel along the four edges, far edges at x + w, y + h.
  static void DrawDottedRect(wxDC& dc, const wxRect& rect);

 private:
  static void Capture(wxWindow* grip);
  static void Release(wxWindow* grip);
  static void OnCaptureLost(wxMouseCaptureLostEvent& event);
  static bool IsDragging(wxWindow* grip, const wxMouseEvent& event);
  static wxPoint ScreenPointer(wxWindow* grip, const wxMouseEvent& event);
  static void DrawOutline(wxWindow* window, const wxPoint& where);
};
