// The About box: a borderless window with rounded corners painted from one theme
// background, showing the title, the logo, product name and version, the legal notice
// and a link to the product page, with its own close, minimise and OK buttons. It is
// moved by dragging its surface.
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>

class PnWordButton;

class AboutDialog : public wxDialog {
 public:
  AboutDialog() = default;
  ~AboutDialog() override;

  // Takes over the background in every case. False, and no window, when the background
  // is missing or empty or the toolkit refuses the dialog.
  virtual bool Create(wxBitmap* background, wxWindow* parent, wxWindowID id, const wxString& title,
                      const wxPoint& pos = wxDefaultPosition);

  // The box as the Help menu opens it: the theme's background, the title "About".
  bool CreateFromTheme(wxWindow* parent);

  // A box that was never created does not open: the code is wxID_CANCEL.
  int ShowModal() override;

  // Paints the whole face (background, logo, title, texts) on any device context.
  void Render(wxDC& dc);

  // "© <build year> <maker>. All rights reserved.", translated where it is words.
  static wxString GetNoticeText();

 protected:
  virtual void OnPaint(wxPaintEvent& event);
  virtual void DrawTitle(wxDC& dc);
  virtual void DrawTexts(wxDC& dc);
  virtual void DrawLogo(wxDC& dc);
  virtual void CreateOkButton();
  virtual void CreateLink();
  virtual void OnLeftDown(wxMouseEvent& event);
  virtual void OnMotion(wxMouseEvent& event);
  virtual void OnLeftUp(wxMouseEvent& event);

 private:
  void CreateTitleButtons();
  void CreateTitleButton(wxWindowID id, const wxString& image_prefix, const wxString& name,
                         int right);
  void SetRoundShape(int width, int height);
  void PlaceOkButton();
  void DrawCentred(wxDC& dc, const wxString& text, int y);
  // What the close button, OK and Escape do.
  void CloseBox();
  void OnClose(wxCommandEvent& event);
  void OnCharHook(wxKeyEvent& event);
  void OnMinimize(wxCommandEvent& event);
  void OnOkButtonSize(wxSizeEvent& event);

  wxBitmap* logo_ = nullptr;
  wxBitmap* background_ = nullptr;
  wxPoint drag_offset_;
  PnWordButton* ok_button_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(AboutDialog);
  wxDECLARE_EVENT_TABLE();
};
