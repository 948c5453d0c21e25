// The title bar the shaped main frame draws itself: the application logo and the product
// name, a minimise and a close button, and a surface that moves the main frame when the
// user drags it. It observes the file list but reacts to no notification.
#pragma once

#include <wx/bitmap.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>

#include <window/base/pn_bitmap_button.h>
#include <window/base/tm_piece_window.h>

class TitleWindow : public TmPieceWindow {
 public:
  TitleWindow() = default;
  // Takes over the background when the panel is created.
  TitleWindow(wxBitmap* background, wxWindow* parent, wxWindowID id,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxBORDER_NONE);

  // False when the panel cannot be created. A button whose normal image is missing is
  // left out (with a log line); the close button stands at the right edge given by
  // ThemeLayout::kTitleCloseButton and the minimise button directly left of it.
  bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxBORDER_NONE);

  // The application logo, scaled smoothly to 16 x 16 when the theme's is another size;
  // the null bitmap when the theme lacks it.
  static wxBitmap LoadLogo();

  void DrawBackground(wxDC& dc) override;

 protected:
  wxSize DoGetBestSize() const override;

  // Dragging the bar moves the application's top window (the main frame).
  virtual void OnLeftDown(wxMouseEvent& event);
  virtual void OnLeftUp(wxMouseEvent& event);
  virtual void OnMotion(wxMouseEvent& event);

 private:
  // A button of the pictures ThemePicture::FaceOf(prefix, ...), its right edge at
  // right_edge; null, logged under its name, without its normal picture.
  PnBitmapButton* MakeButton(wxWindowID id, const wxString& prefix, const wxString& name,
                             int right_edge);

  void OnClose(wxCommandEvent& event);
  void OnMinimize(wxCommandEvent& event);

  wxBitmap logo_;
  wxRect logo_rect_;  // only x and y are used
  wxColour text_colour_;
  wxPoint drag_offset_;

  wxDECLARE_DYNAMIC_CLASS(TitleWindow);
  wxDECLARE_EVENT_TABLE();
};
