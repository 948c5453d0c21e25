#include <window/base/tm_dialog.h>

#include <algorithm>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <window/base/gui_font.h>

wxIMPLEMENT_CLASS(TmDialog, wxDialog);

wxBEGIN_EVENT_TABLE(TmDialog, wxDialog)
  EVT_BUTTON(TmDialog::ID_OK, TmDialog::OnOk)
  EVT_CHAR_HOOK(TmDialog::OnCharHook)
wxEND_EVENT_TABLE()

TmDialog::TmDialog(wxWindow* parent, wxWindowID id, const wxString& selection,
                   const wxArrayString& modes, const wxString& title, const wxPoint& pos,
                   const wxSize& size, long style) {
  Create(parent, id, selection, modes, title, pos, size, style);
}

bool TmDialog::Create(wxWindow* parent, wxWindowID id, const wxString& selection,
                      const wxArrayString& modes, const wxString& title, const wxPoint& pos,
                      const wxSize& size, long style) {
  if (!wxDialog::Create(parent, id, title, pos, size, style, wxDialogNameStr)) return false;
  BuildControls(selection, modes);
  return true;
}

void TmDialog::BuildControls(const wxString& selection, const wxArrayString& modes) {
  // The texts are the library's own and shown as written.
  auto* panel = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                            wxTAB_TRAVERSAL | wxBORDER_NONE);
  const wxFont font = GuiFont::Make(font_size_);
  const wxFont bold = GuiFont::Make(font_size_, wxFONTWEIGHT_BOLD);
  auto text = [&](const char* label, const wxPoint& at, const wxSize& size, const wxFont& face) {
    auto* item = new wxStaticText(panel, wxID_ANY, label, at, size, 0);
    item->SetFont(face);
    // The label's own size in its font (GTK may still measure the old one).
    item->SetSize(item->GetTextExtent(item->GetLabel()));
    return item;
  };

  wxStaticText* question =
      text("To convert PDF to ePub,please select conversion mode: ", wxPoint(10, 20),
           wxSize(200, 20), font);
  const wxPoint p1 = question->GetPosition();
  const wxSize s1 = question->GetSize();

  mode_combo_ = new wxComboBox(panel, ID_MODE, modes.IsEmpty() ? wxString() : modes[0],
                               wxPoint(p1.x + s1.x + 3, p1.y - 5), wxSize(110, 28), modes,
                               wxCB_READONLY | wxCB_DROPDOWN);
  // GTK's combo box needs more room for its arrow than 110 pixels leave the mode.
  mode_combo_->SetSize(std::max(110, mode_combo_->GetBestSize().x), 28);
  if (!mode_combo_->SetStringSelection(selection) && !modes.IsEmpty()) {
    mode_combo_->SetSelection(0);
  }

  const int y = p1.y + s1.y + 15;
  // Each description follows its bold label: 70 and 80 pixels on, or further where the
  // label is wider in this platform's font.
  const int text_x = text("Text Mode:", wxPoint(p1.x, y), wxDefaultSize, bold)->GetSize().x;
  const int image_x = text("Image Mode:", wxPoint(p1.x, y + 60), wxDefaultSize, bold)->GetSize().x;
  const int text_offset = std::max(70, text_x + 6);
  wxStaticText* first = text("All contents of PDF will be converted except for images in PDF.",
                             wxPoint(p1.x + text_offset, y), wxDefaultSize, font);
  // Wide enough for it (110 more than the text; more by what the label pushed it on).
  SetSize(std::max(GetSize().x, first->GetSize().x + 110 + text_offset - 70), GetSize().y);
  text("Besides, you can copy contents of output ePub files.", wxPoint(p1.x, y + 20), wxDefaultSize,
       font);
  text("Convert PDF to ePub without any changes, but the output",
       wxPoint(p1.x + std::max(80, image_x + 6), y + 60), wxDefaultSize, font);
  text("ePub files' contents can't be copied.", wxPoint(p1.x, y + 80), wxDefaultSize, font);

  check_box_ =
      new wxCheckBox(panel, ID_DONT_SHOW, "Do not show this message again", wxPoint(p1.x, y + 120));
  ok_button_ = new wxButton(panel, ID_OK, "OK", wxPoint(362, y + 140));
  Centre(wxBOTH);
}

wxString TmDialog::GetMode() const { return mode_combo_ ? mode_combo_->GetValue() : wxString(); }

bool TmDialog::IsDontShowAgain() const { return check_box_ && check_box_->GetValue(); }

void TmDialog::OnOk(wxCommandEvent&) { EndModal(ID_OK); }

void TmDialog::OnCharHook(wxKeyEvent& event) {
  // Without a Cancel button the toolkit would let Escape do nothing.
  if (event.GetKeyCode() == WXK_ESCAPE && IsModal()) {
    EndModal(wxID_CANCEL);
    return;
  }
  event.Skip();
}
