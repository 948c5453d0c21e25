// Asks which mode a conversion of PDF documents into EPUB books should use: a choice of
// modes, fixed English explanations of the two modes and a "do not show again" box.
// Laid out in code, without the theme. ShowModal returns ID_OK for OK and wxID_CANCEL
// for Escape or the close box.
#pragma once

#include <wx/arrstr.h>
#include <wx/dialog.h>

class wxCheckBox;
class wxComboBox;
class wxButton;

class TmDialog : public wxDialog {
 public:
  enum { ID_DONT_SHOW = 20, ID_OK = 5120, ID_MODE = 5121 };

  TmDialog() = default;
  TmDialog(wxWindow* parent, wxWindowID id, const wxString& selection, const wxArrayString& modes,
           const wxString& title, const wxPoint& pos = wxDefaultPosition,
           const wxSize& size = wxDefaultSize, long style = wxDEFAULT_DIALOG_STYLE);

  // The selection picks the mode shown first (the first mode when it is empty or no
  // mode); with no modes the choice is empty. The caller's height must leave room for
  // the OK button.
  bool Create(wxWindow* parent, wxWindowID id, const wxString& selection,
              const wxArrayString& modes, const wxString& title,
              const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize,
              long style = wxDEFAULT_DIALOG_STYLE);

  // Point size of the texts; takes effect only before Create.
  void SetFontSize(int size) { font_size_ = size; }
  // The chosen mode; empty when there is none.
  wxString GetMode() const;
  bool IsDontShowAgain() const;

 private:
  void BuildControls(const wxString& selection, const wxArrayString& modes);
  void OnOk(wxCommandEvent& event);
  void OnCharHook(wxKeyEvent& event);

  wxCheckBox* check_box_ = nullptr;
  wxComboBox* mode_combo_ = nullptr;
  wxButton* ok_button_ = nullptr;
  int font_size_ = 12;

  wxDECLARE_CLASS(TmDialog);
  wxDECLARE_EVENT_TABLE();
};
