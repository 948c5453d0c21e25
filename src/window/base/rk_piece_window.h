// A panel sized to its background picture and painted from it, which can shape itself
// to that picture.
#pragma once

#include <wx/bitmap.h>
#include <wx/panel.h>

#include <window/base/child_shape.h>

class RKPieceWindow : public wxPanel {
 public:
  RKPieceWindow() = default;
  // Takes the background over, then creates the panel at its size.
  RKPieceWindow(wxBitmap* background, wxWindow* parent, wxWindowID id,
                const wxPoint& pos = wxDefaultPosition, long style = wxTAB_TRAVERSAL);
  ~RKPieceWindow() override;

  // Takes the background over (the previous one is deleted). Give it before Create,
  // which sizes the panel to it.
  void SetBackground(wxBitmap* background);
  wxBitmap* GetBackground() const { return background_; }

  // The size is the background's (the default size without one).
  bool Create(wxWindow* parent, wxWindowID id, const wxPoint& pos = wxDefaultPosition,
              long style = wxTAB_TRAVERSAL);

  // Shapes the panel to the picture's opaque part (its alpha, else its mask, else the
  // whole rectangle). Create does not call it.
  void SetShape(wxBitmap* bitmap);
  const ChildShape& GetShape() const { return shape_; }

  // Paints the panel on any device context: the parent's colour outside the outline,
  // the background inside it.
  void Render(wxDC& dc);

 protected:
  bool TryBefore(wxEvent& event) override;

 private:
  void OnPaint(wxPaintEvent& event);

  wxBitmap* background_ = nullptr;
  ChildShape shape_;

  wxDECLARE_EVENT_TABLE();
};
