// One line of blue, underlined text over a bitmap from its owner; a left press opens
// the address in the browser.
#pragma once

#include <wx/bitmap.h>
#include <wx/control.h>

class RkHyperlinkCtrl : public wxControl {
 public:
  RkHyperlinkCtrl() = default;
  ~RkHyperlinkCtrl() override;

  // The size always follows the label.
  bool Create(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& url,
              const wxPoint& pos = wxDefaultPosition);

  // Takes over the bitmap drawn behind the text.
  void SetBitmap(wxBitmap* bitmap);
  bool SetFont(const wxFont& font) override;
  void FitToLabel();

  // Paints the background and the label on any device context.
  void Render(wxDC& dc);

 private:
  void OnPaint(wxPaintEvent& event);
  void OnEraseBackground(wxEraseEvent& event);
  void OnLeftDown(wxMouseEvent& event);
  void OnEnterWindow(wxMouseEvent& event);
  void OnLeaveWindow(wxMouseEvent& event);
  void DrawLabel(wxDC& dc);

  wxString label_;
  wxString url_;
  wxBitmap* background_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(RkHyperlinkCtrl);
  wxDECLARE_EVENT_TABLE();
};
