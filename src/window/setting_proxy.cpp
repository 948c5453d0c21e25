/*
 * Builds the proxy page's controls from the saved proxy setting, lays them out as a five-row
 * labelled grid above the shared button row, and handles the Save and Reset buttons. Create must
 * run before either handler, because both use the control pointers it fills. Save reads the four
 * text fields into a fresh setting and hands it to the domain configuration. Reset only blanks
 * those fields on screen.
 */
#include <window/setting_proxy.h>

#include <wx/gbsizer.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include <domain/domain_config.h>
#include <window/setting_buttons.h>

wxBEGIN_EVENT_TABLE(SettingProxy, wxPanel)
  EVT_BUTTON(ID_PAGE_SAVE, SettingProxy::OnSave)
  EVT_BUTTON(ID_PAGE_RESET, SettingProxy::OnReset)
wxEND_EVENT_TABLE()

bool SettingProxy::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                          long style, const wxString& name) {
  if (!wxPanel::Create(parent, id, pos, size, style, name)) return false;
  // Without a domain configuration the fields start empty from a default setting.
  const ProxySetting saved = TheDomainConfig ? TheDomainConfig->GetProxySetting() : ProxySetting();
  type_ = new wxChoice(this, wxID_ANY);
  type_->Append("HTTP");
  type_->SetSelection(0);
  address_ = new wxTextCtrl(this, wxID_ANY, saved.address_);
  port_ = new wxTextCtrl(this, wxID_ANY, saved.port_);
  // Credentials are never shown again once saved.
  user_ = new wxTextCtrl(this, wxID_ANY);
  password_ =
      new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
  LayOut();
  return true;
}

void SettingProxy::LayOut() {
  auto* page = new wxBoxSizer(wxVERTICAL);
  page->AddSpacer(20);

  auto* grid = new wxGridBagSizer(4, 4);
  const char* const labels[] = {wxTRANSLATE("Proxy type:"), wxTRANSLATE("Proxy Address:"),
                                wxTRANSLATE("Proxy Port:"), wxTRANSLATE("User Name:"),
                                wxTRANSLATE("Password:")};
  wxWindow* const controls[] = {type_, address_, port_, user_, password_};
  // The labels and controls arrays are paired by index, so row n puts labels[n] beside
  // controls[n]; both hold five entries, matching the loop bound.
  for (int row = 0; row < 5; ++row) {
    grid->Add(new wxStaticText(this, wxID_ANY, wxGetTranslation(labels[row])), wxGBPosition(row, 0),
              wxGBSpan(1, 1), wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 10);
    // Each control spans three grid columns, starting at column 1, beside its one-column label.
    grid->Add(controls[row], wxGBPosition(row, 1), wxGBSpan(1, 3), wxEXPAND | wxLEFT | wxRIGHT, 10);
  }
  // Column 1 takes the spare width, so the fields stretch with the page.
  grid->AddGrowableCol(1);
  grid->AddGrowableRow(1);
  page->Add(grid, 0, wxEXPAND);
  page->AddSpacer(40);

  // The button row gets proportion 1, so it takes the page's remaining height below the 40-pixel
  // gap.
  page->Add(SettingButtons::MakeButtonRow(this, 10), 1, wxEXPAND);
  page->AddSpacer(6);

  SetSizer(page);
}

void SettingProxy::OnSave(wxCommandEvent&) {
  // Stored as typed; the type stays empty, as the update check only needs address and port.
  ProxySetting setting;
  setting.address_ = address_->GetValue();
  setting.port_ = port_->GetValue();
  setting.user_ = user_->GetValue();
  setting.password_ = password_->GetValue();
  // Without a domain configuration the typed values are dropped.
  if (TheDomainConfig) TheDomainConfig->SetProxySetting(setting);
}

void SettingProxy::OnReset(wxCommandEvent&) {
  // Only the four text fields are blanked; nothing reaches the configuration until Save.
  for (wxTextCtrl* field : {address_, port_, user_, password_}) field->SetValue(wxString());
  Refresh();
}
