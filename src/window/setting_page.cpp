/*
 * A Preferences page for page size, margins, author, passwords and permission boxes. Create reads
 * the current PageSetting, or a default one without TheDomainOption, builds the controls, then
 * lays them out, so CreateControls must run before LayOut. Save sends the raw texts to
 * PageSettingCheck, builds a PageSetting from its verdict, stores it and writes it; Reset only
 * refills the controls. The permission boxes are enabled only while the owner password is
 * non-empty, kept so by Create, EnableSecurity and the owner-password text handler.
 */
#include <window/setting_page.h>

#include <algorithm>

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/translation.h>

#include <common/product_info.h>
#include <domain/domain_option.h>
#include <window/base/gui_font.h>
#include <window/setting_buttons.h>

namespace {
// Follows ID_PAGE_SAVE and ID_PAGE_RESET so that the event table tells the three ids apart.
enum { ID_OWNER_PASSWORD = 3 };

// What Reset puts back: A4 in whole pixels of 1/72 inch, its 841.89 cut to 841 as the spin
// controls cut every value (page.xml and the model's defaults round it to 842), with
// margins 40.
const int kResetNumbers[PAGE_FIELD_COUNT] = {595, 841, 40, 40, 40, 40};
// A floor only: each spin takes the larger of this and its own best size per axis.
const wxSize kSpinMinSize(60, 24);

wxStaticText* Label(wxWindow* parent, const char* text) {
  // Translated at run time; callers pass strings marked with wxTRANSLATE so they are extracted.
  return new wxStaticText(parent, wxID_ANY, wxGetTranslation(text));
}

wxStaticText* Heading(wxWindow* parent, const char* text) {
  wxStaticText* heading = Label(parent, text);
  heading->SetFont(GuiFont::Make(9, wxFONTWEIGHT_BOLD));
  return heading;
}

// GTK draws its fields flush with their labels; a small gap keeps them apart.
constexpr int kLabelGap = 4;
constexpr int kPageBorder = 10;

// Label, gap and control, all centred on the row's height.
void AddLabelled(wxSizer* row, wxWindow* label, wxWindow* control) {
  row->Add(label, 0, wxALIGN_CENTER_VERTICAL);
  row->AddSpacer(kLabelGap);
  row->Add(control, 0, wxALIGN_CENTER_VERTICAL);
}
}  // namespace

wxBEGIN_EVENT_TABLE(SettingPage, wxPanel)
  EVT_BUTTON(ID_PAGE_SAVE, SettingPage::OnSave)
  EVT_BUTTON(ID_PAGE_RESET, SettingPage::OnReset)
  EVT_TEXT(ID_OWNER_PASSWORD, SettingPage::OnOwnerPasswordText)
wxEND_EVENT_TABLE()

bool SettingPage::Create(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size,
                         long style, const wxString& name) {
  // When the panel cannot be made, no controls exist and false is returned.
  if (!wxPanel::Create(parent, id, pos, size, style, name)) return false;
  const PageSetting setting = TheDomainOption ? TheDomainOption->GetPageSetting() : PageSetting();
  CreateControls(setting);
  // Matches the owner-password rule from the start, as no text event announces the stored value.
  if (setting.owner_password_.empty()) EnablePermissions(false);
  LayOut();
  return true;
}

void SettingPage::CreateControls(const PageSetting& setting) {
  // Listed in PageField order, because stored[i] fills spins_[i] and LayOut and MakeSetting
  // address spins_ by PageField.
  const float stored[PAGE_FIELD_COUNT] = {setting.width_,  setting.height_, setting.top_,
                                          setting.bottom_, setting.left_,   setting.right_};
  for (int i = 0; i < PAGE_FIELD_COUNT; ++i) {
    const PageField field = static_cast<PageField>(i);
    // Each field's range comes from PageSettingCheck, the same class that judges the texts on
    // Save.
    spins_[i] = new TypedSpinCtrl(this, wxID_ANY, PageSettingCheck::GetMinimum(field),
                                  PageSettingCheck::GetMaximum(field), static_cast<int>(stored[i]));
    // Never below what GTK needs to draw the field and its two buttons.
    const wxSize best = spins_[i]->GetBestSize();
    // E.g. a best size of (50, 30) gives a minimum of (60, 30).
    spins_[i]->SetMinSize(
        wxSize(std::max(kSpinMinSize.x, best.x), std::max(kSpinMinSize.y, best.y)));
  }
  author_ = new wxTextCtrl(this, wxID_ANY, setting.author_);
  owner_password_ = new wxTextCtrl(this, ID_OWNER_PASSWORD, setting.owner_password_,
                                   wxDefaultPosition, wxDefaultSize, wxTE_PASSWORD);
  user_password_ = new wxTextCtrl(this, wxID_ANY, setting.user_password_, wxDefaultPosition,
                                  wxDefaultSize, wxTE_PASSWORD);
  // A checked box means "not allowed".
  copy_ = new wxCheckBox(this, wxID_ANY, wxGetTranslation("Copy"));
  // Any non-zero stored value counts as allowed and leaves the box unchecked.
  copy_->SetValue(setting.allow_copy_ == 0);
  print_ = new wxCheckBox(this, wxID_ANY, wxGetTranslation("Print"));
  print_->SetValue(setting.allow_print_ == 0);
  edit_ = new wxCheckBox(this, wxID_ANY, wxGetTranslation("Edit"));
  edit_->SetValue(setting.allow_edit_ == 0);
}

void SettingPage::LayOut() {
  auto* page = new wxBoxSizer(wxVERTICAL);

  page->AddSpacer(10);
  page->Add(Heading(this, wxTRANSLATE("Page Size(A4 Default)")));
  page->AddSpacer(6);
  auto* size_row = new wxBoxSizer(wxHORIZONTAL);
  AddLabelled(size_row, Label(this, wxTRANSLATE("Width:")), spins_[PAGE_WIDTH]);
  size_row->AddSpacer(kLabelGap);
  size_row->Add(Label(this, wxTRANSLATE("Pixels")), 0, wxALIGN_CENTER_VERTICAL);
  size_row->AddSpacer(6);
  AddLabelled(size_row, Label(this, wxTRANSLATE("Height:")), spins_[PAGE_HEIGHT]);
  size_row->AddSpacer(kLabelGap);
  size_row->Add(Label(this, wxTRANSLATE("Pixels")), 0, wxALIGN_CENTER_VERTICAL);
  page->Add(size_row);

  page->AddSpacer(6);
  page->Add(Heading(this, wxTRANSLATE("Document Margins(pixels)")));
  page->AddSpacer(6);
  auto* margin_row = new wxBoxSizer(wxHORIZONTAL);
  AddLabelled(margin_row, Label(this, wxTRANSLATE("Top:")), spins_[PAGE_TOP]);
  margin_row->AddSpacer(4);
  AddLabelled(margin_row, Label(this, wxTRANSLATE("Bottom:")), spins_[PAGE_BOTTOM]);
  margin_row->AddSpacer(4);
  AddLabelled(margin_row, Label(this, wxTRANSLATE("Left:")), spins_[PAGE_LEFT]);
  margin_row->AddSpacer(4);
  AddLabelled(margin_row, Label(this, wxTRANSLATE("Right:")), spins_[PAGE_RIGHT]);
  page->Add(margin_row);

  page->AddSpacer(6);
  page->Add(Heading(this, wxTRANSLATE("Document Description")));
  page->AddSpacer(6);
  auto* author_row = new wxBoxSizer(wxHORIZONTAL);
  author_row->Add(Label(this, wxTRANSLATE("Author:")), 0, wxALIGN_CENTER_VERTICAL);
  author_row->AddSpacer(6);
  author_row->Add(author_, 1, wxALIGN_CENTER_VERTICAL);
  author_row->AddSpacer(6);
  page->Add(author_row, 1, wxEXPAND);

  page->AddSpacer(6);
  page->Add(Heading(this, wxTRANSLATE("Document Security")));
  page->AddSpacer(6);
  // Two columns with 4 px gaps; column 1 holds the fields and grows, so they widen with the page.
  auto* passwords = new wxFlexGridSizer(2, 4, 4);
  passwords->Add(Label(this, wxTRANSLATE("Owner Password:")), 0, wxALIGN_CENTER_VERTICAL);
  passwords->Add(owner_password_, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
  passwords->Add(Label(this, wxTRANSLATE("User Password:")), 0, wxALIGN_CENTER_VERTICAL);
  passwords->Add(user_password_, 1, wxEXPAND | wxLEFT | wxRIGHT, 8);
  passwords->AddGrowableCol(1);
  passwords->AddGrowableRow(0);
  page->Add(passwords, 0, wxEXPAND);
  page->AddSpacer(10);
  auto* permission_row = new wxBoxSizer(wxHORIZONTAL);
  permission_row->Add(Label(this, wxTRANSLATE("Permission(not allowed):")), 0,
                      wxALIGN_CENTER_VERTICAL);
  permission_row->AddSpacer(6);
  for (wxCheckBox* box : {copy_, print_, edit_}) {
    permission_row->Add(box, 0, wxALIGN_CENTER_VERTICAL);
  }
  page->Add(permission_row);

  // Proportion 1 gives the button row a share of the leftover height with the author row, and
  // MakeButtonRow keeps the buttons at its bottom.
  page->Add(SettingButtons::MakeButtonRow(this, 6), 1, wxEXPAND);
  page->AddSpacer(6);

  // The notebook page would otherwise put its labels on its very edge.
  auto* outer = new wxBoxSizer(wxVERTICAL);
  // The border is only left and right; the vertical gaps come from the spacers above.
  outer->Add(page, 1, wxEXPAND | wxLEFT | wxRIGHT, kPageBorder);
  SetSizer(outer);
}

void SettingPage::EnablePageSize(bool enable) {
  for (TypedSpinCtrl* spin : spins_) spin->Enable(enable);
}

void SettingPage::EnableDescription(bool enable) { author_->Enable(enable); }

void SettingPage::EnableSecurity(bool enable) {
  owner_password_->Enable(enable);
  user_password_->Enable(enable);
  // Enabling the section still leaves the permission boxes off while the owner password is empty.
  EnablePermissions(enable && !owner_password_->GetValue().empty());
}

void SettingPage::EnablePermissions(bool enable) {
  for (wxCheckBox* box : {copy_, print_, edit_}) box->Enable(enable);
}

PageSettingCheck::Texts SettingPage::ReadTexts() const {
  PageSettingCheck::Texts texts;
  // The raw texts, not the spin values, so the check sees what was typed rather than a value the
  // control has clamped.
  for (int i = 0; i < PAGE_FIELD_COUNT; ++i) texts.numbers[i] = spins_[i]->GetTextValue();
  texts.owner_password = owner_password_->GetValue();
  texts.user_password = user_password_->GetValue();
  // IsThisEnabled reads the field's own state, so a disabled section tells the check not to weigh
  // the passwords.
  texts.passwords_enabled = owner_password_->IsThisEnabled();
  return texts;
}

PageSetting SettingPage::MakeSetting(const PageSettingCheck::Verdict& verdict) const {
  PageSetting setting;
  // The numbers come from the verdict, as the check parsed them, not from the spin controls.
  setting.width_ = verdict.numbers[PAGE_WIDTH];
  setting.height_ = verdict.numbers[PAGE_HEIGHT];
  setting.top_ = verdict.numbers[PAGE_TOP];
  setting.bottom_ = verdict.numbers[PAGE_BOTTOM];
  setting.left_ = verdict.numbers[PAGE_LEFT];
  setting.right_ = verdict.numbers[PAGE_RIGHT];
  setting.author_ = author_->GetValue();
  setting.owner_password_ = owner_password_->GetValue();
  setting.user_password_ = user_password_->GetValue();
  // The boxes mean "not allowed", so a checked box stores 0 and an unchecked one 1.
  setting.allow_copy_ = copy_->GetValue() ? 0 : 1;
  setting.allow_print_ = print_->GetValue() ? 0 : 1;
  setting.allow_edit_ = edit_->GetValue() ? 0 : 1;
  return setting;
}

void SettingPage::OnSave(wxCommandEvent&) {
  const PageSettingCheck::Verdict verdict = PageSettingCheck::Check(ReadTexts());
  wxWindow* top = wxGetTopLevelParent(this);
  // A refused verdict stores nothing; its message is captioned with the product name or the
  // default caption as the verdict asks.
  if (!verdict.accepted) {
    wxMessageBox(verdict.message,
                 verdict.product_caption ? GetProductName() : wxString(wxMessageBoxCaptionStr),
                 wxOK | wxCENTRE, top);
    return;
  }
  // Without the option object the checked values are dropped silently.
  if (!TheDomainOption) return;
  TheDomainOption->SetPageSetting(MakeSetting(verdict));
  // The new values stay in effect for this run even when the file cannot be written.
  if (!TheDomainOption->SavePageSetting()) {
    // The message names the page file's path as GetPageFilePath(true) gives it.
    wxMessageBox(wxString::Format(wxGetTranslation("The page settings could not be saved to %s."),
                                  GetPageFilePath(true)),
                 GetProductName(), wxOK | wxICON_ERROR | wxCENTRE, top);
  }
}

void SettingPage::OnReset(wxCommandEvent&) {
  // Only the controls change; nothing is stored until Save.
  for (int i = 0; i < PAGE_FIELD_COUNT; ++i) spins_[i]->SetValue(kResetNumbers[i]);
  author_->SetValue(wxString());
  user_password_->SetValue(wxString());
  // wxTextCtrl::SetValue sends a text event, so clearing the owner password also disables the
  // permission boxes through OnOwnerPasswordText.
  owner_password_->SetValue(wxString());
  for (wxCheckBox* box : {copy_, print_, edit_}) box->SetValue(false);
}

void SettingPage::OnOwnerPasswordText(wxCommandEvent& event) {
  // The field may report text while the page is still being built.
  if (copy_) {
    // Acts only when the field's emptiness changes, so typing inside a non-empty password does not
    // touch the boxes.
    const bool empty = owner_password_->GetValue().empty();
    if (empty && copy_->IsEnabled()) EnablePermissions(false);
    if (!empty && !copy_->IsEnabled()) EnablePermissions(true);
  }
  event.Skip();
}
