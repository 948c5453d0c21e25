/*
 * Builds the Preferences dialog as a resizable window holding a panel whose sizer stretches one
 * notebook over it. ShowPreferences creates the dialog on its own stack and adds the proxy page,
 * then the page settings with only the page size enabled. It grows the dialog to fit them and runs
 * it modally. The dialog and its pages go when that function returns. Create must run before
 * GetNotebook or AddPage, since the notebook exists only from then on.
 */
#include <window/preference_dialog.h>

#include <algorithm>

#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/translation.h>

#include <window/setting_page.h>
#include <window/setting_proxy.h>

wxIMPLEMENT_DYNAMIC_CLASS(PreferenceDialog, wxDialog);

bool PreferenceDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                              const wxPoint& pos, const wxSize& size) {
  const long style =
      wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxRESIZE_BORDER;
  // When the window cannot be made, nothing else is built and notebook_ stays null.
  if (!wxDialog::Create(parent, id, title, pos, size, style)) return false;
  auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxTAB_TRAVERSAL | wxBORDER_NONE);
  notebook_ = new wxNotebook(panel, wxID_ANY);
  notebook_->SetBackgroundColour(wxColour(204, 232, 207));
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(notebook_, 1, wxEXPAND);
  panel->SetSizer(sizer);
  sizer->Fit(panel);
  Bind(wxEVT_CHAR_HOOK, &PreferenceDialog::OnCharHook, this);
  return true;
}

void PreferenceDialog::OnCharHook(wxKeyEvent& event) {
  // The toolkit's Escape looks for a Cancel wxButton, which the dialog has not: close it
  // as the close box does.
  if (event.GetKeyCode() == WXK_ESCAPE) {
    Close();
    return;
  }
  event.Skip();
}

bool PreferenceDialog::AddPage(wxWindow* page, const wxString& text, bool select) {
  return notebook_->AddPage(page, text, select);
}

void PreferenceDialog::FitToPages() {
  // The panel's best size is what the notebook and its pages ask for: with a 384x361 client and
  // pages needing 450x300, the client becomes 450x361.
  const wxSize needed = notebook_->GetParent()->GetBestSize();
  // The minimum is set first, so the user cannot shrink the dialog below its pages afterwards.
  SetMinClientSize(needed);
  const wxSize client = GetClientSize();
  SetClientSize(wxSize(std::max(client.x, needed.x), std::max(client.y, needed.y)));
}

int PreferenceDialog::ShowPreferences() {
  // The dialog lives on this function's stack, so it is destroyed, pages included, once ShowModal
  // returns.
  PreferenceDialog dialog;
  if (!dialog.Create(nullptr, wxID_ANY, wxGetTranslation("Preference"), wxDefaultPosition,
                     wxSize(400, 400))) {
    // A dialog that cannot be made reports Cancel, just as one closed without changes.
    return wxID_CANCEL;
  }
  const long style = wxTAB_TRAVERSAL | wxBORDER_NONE;
  auto* proxy = new SettingProxy;
  proxy->Create(dialog.GetNotebook(), wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
  auto* page = new SettingPage;
  page->Create(dialog.GetNotebook(), wxID_ANY, wxDefaultPosition, wxDefaultSize, style);
  dialog.AddPage(proxy, wxGetTranslation("Proxy Setting"), false);
  dialog.AddPage(page, wxGetTranslation("Page Setting"), false);
  page->EnablePageSize(true);
  page->EnableDescription(false);
  page->EnableSecurity(false);
  dialog.FitToPages();
  return dialog.ShowModal();
}
