// The Preferences dialog: a notebook of settings pages, each with its own Save and
// Reset; closed with its close box or Escape.
#pragma once

#include <wx/dialog.h>
#include <wx/notebook.h>

class PreferenceDialog : public wxDialog {
 public:
  PreferenceDialog() = default;

  // False, with nothing made, when the dialog window cannot be created.
  virtual bool Create(wxWindow* parent, wxWindowID id, const wxString& title,
                      const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

  // The parent of every page.
  wxNotebook* GetNotebook() const { return notebook_; }
  bool AddPage(wxWindow* page, const wxString& text, bool select);

  // The dialog as the main frame opens it: the proxy page, then the page settings with
  // only the page size and margins editable; shown modally and destroyed when closed.
  // Returns the modal result.
  static int ShowPreferences();

 private:
  // Grows the dialog when its pages need more room than the size it was given.
  void FitToPages();
  // Escape closes the dialog as its close box does.
  void OnCharHook(wxKeyEvent& event);

  wxNotebook* notebook_ = nullptr;

  wxDECLARE_DYNAMIC_CLASS(PreferenceDialog);
};
