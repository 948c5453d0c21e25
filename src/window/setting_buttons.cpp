/*
 * Builds a Preferences page's bottom row: an empty label with proportion 1 pushes Save and Reset,
 * 4 px apart, to the right, then right_space follows.
 */
#include <window/setting_buttons.h>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/translation.h>

wxSizer* SettingButtons::MakeButtonRow(wxWindow* page, int right_space) {
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  row->Add(new wxStaticText(page, wxID_ANY, wxString()), 1);
  row->Add(new wxButton(page, ID_PAGE_SAVE, wxGetTranslation("Save")), 0, wxALIGN_BOTTOM);
  row->AddSpacer(4);
  row->Add(new wxButton(page, ID_PAGE_RESET, wxGetTranslation("Reset")), 0, wxALIGN_BOTTOM);
  row->AddSpacer(right_space);
  return row;
}
