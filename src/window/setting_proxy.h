// The "Proxy Setting" page of the Preferences dialog: the proxy the update check goes
// through for this run. Save replaces the saved settings with exactly what was typed;
// the user name and password are never shown again.
#pragma once

#include <wx/choice.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

class SettingProxy : public wxPanel {
 public:
  SettingProxy() = default;

  bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxBORDER_NONE,
              const wxString& name = wxPanelNameStr);

  void OnSave(wxCommandEvent& event);
  void OnReset(wxCommandEvent& event);

 private:
  void LayOut();

  wxChoice* type_ = nullptr;
  wxTextCtrl* address_ = nullptr;
  wxTextCtrl* port_ = nullptr;
  wxTextCtrl* user_ = nullptr;
  wxTextCtrl* password_ = nullptr;

  wxDECLARE_EVENT_TABLE();
};
