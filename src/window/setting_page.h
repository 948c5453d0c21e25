// The "Page Setting" page of the Preferences dialog: page size, margins, document
// author, passwords and permissions of the PDF output. Save checks what was typed and
// stores it in the user's "page.xml"; Reset only puts the controls back to A4.
#pragma once

#include <wx/checkbox.h>
#include <wx/panel.h>
#include <wx/textctrl.h>

#include <domain/page_setting.h>
#include <domain/page_setting_check.h>
#include <window/typed_spin_ctrl.h>

class SettingPage : public wxPanel {
 public:
  SettingPage() = default;

  bool Create(wxWindow* parent, wxWindowID id = wxID_ANY, const wxPoint& pos = wxDefaultPosition,
              const wxSize& size = wxDefaultSize, long style = wxTAB_TRAVERSAL | wxBORDER_NONE,
              const wxString& name = wxPanelNameStr);

  void EnablePageSize(bool enable);
  void EnableDescription(bool enable);
  // Both password fields; the permission boxes only with an owner password.
  void EnableSecurity(bool enable);

  void OnSave(wxCommandEvent& event);
  void OnReset(wxCommandEvent& event);
  void OnOwnerPasswordText(wxCommandEvent& event);

 private:
  void CreateControls(const PageSetting& setting);
  void LayOut();
  PageSettingCheck::Texts ReadTexts() const;
  PageSetting MakeSetting(const PageSettingCheck::Verdict& verdict) const;
  void EnablePermissions(bool enable);

  TypedSpinCtrl* spins_[PAGE_FIELD_COUNT] = {};  // width, height, top, bottom, left, right
  wxTextCtrl* author_ = nullptr;
  wxTextCtrl* owner_password_ = nullptr;
  wxTextCtrl* user_password_ = nullptr;
  wxCheckBox* copy_ = nullptr;
  wxCheckBox* print_ = nullptr;
  wxCheckBox* edit_ = nullptr;

  wxDECLARE_EVENT_TABLE();
};
