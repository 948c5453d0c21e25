// The library's simple question box: a picture beside a message, a separator line and
// two buttons, laid out by sizers with native controls. ShowModal returns ID_OK or
// ID_CANCEL (also for Escape and the close box).
#pragma once

#include <wx/bitmap.h>
#include <wx/dialog.h>

class wxButton;

class WbMessageDialog : public wxDialog {
 public:
  enum { ID_OK = 50, ID_CANCEL = 51 };

  // Takes the picture over; without one the theme's information picture is shown, and
  // without that none.
  WbMessageDialog(wxWindow* parent, wxWindowID id, wxBitmap* icon, const wxString& message,
                  const wxString& title, const wxPoint& pos = wxDefaultPosition,
                  const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);
  ~WbMessageDialog() override;

  // Builds the controls around the message.
  virtual void Create(const wxString& message);
  // Relabels both buttons; the layout is not fitted again.
  void SetButtonLabels(const wxString& ok_label, const wxString& cancel_label);

  wxButton* GetOkButton() const { return ok_button_; }
  wxButton* GetCancelButton() const { return cancel_button_; }
  // The picture shown, or null.
  const wxBitmap* GetIcon() const { return icon_; }

 private:
  void OnOk(wxCommandEvent& event);
  void OnCancel(wxCommandEvent& event);

  wxButton* ok_button_ = nullptr;
  wxButton* cancel_button_ = nullptr;
  wxBitmap* icon_ = nullptr;

  wxDECLARE_CLASS(WbMessageDialog);
  wxDECLARE_EVENT_TABLE();
};
