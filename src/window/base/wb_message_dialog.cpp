/*
 * Create builds a modal question box: a row with an optional picture and the message, a horizontal
 * line, then ok and cancel buttons aligned right, fitted and centred. The dialog owns the picture
 * pointer and deletes it with itself. Each button ends the modal loop with its own id, which
 * ShowModal then returns.
 */
#include <window/base/wb_message_dialog.h>

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/statline.h>
#include <wx/stattext.h>

#include <common/image_util.h>
#include <common/theme_names.h>

wxIMPLEMENT_CLASS(WbMessageDialog, wxDialog);

wxBEGIN_EVENT_TABLE(WbMessageDialog, wxDialog)
  EVT_BUTTON(WbMessageDialog::ID_OK, WbMessageDialog::OnOk)
  EVT_BUTTON(WbMessageDialog::ID_CANCEL, WbMessageDialog::OnCancel)
wxEND_EVENT_TABLE()

WbMessageDialog::WbMessageDialog(wxWindow* parent, wxWindowID id, wxBitmap* icon,
                                 const wxString& message, const wxString& title, const wxPoint& pos,
                                 const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, wxDialogNameStr), icon_(icon) {
  Create(message);
}

// Deletes whichever bitmap icon_ holds, whether it was passed in or loaded by Create.
WbMessageDialog::~WbMessageDialog() { delete icon_; }

void WbMessageDialog::Create(const wxString& message) {
  auto* top = new wxBoxSizer(wxVERTICAL);
  auto* row = new wxBoxSizer(wxHORIZONTAL);
  // The theme picture is loaded only when none was passed; if that load fails, icon_ stays null
  // and the row starts with the message.
  if (!icon_) icon_ = ImageUtil::LoadThemeBitmap(ThemePicture::kInformation, wxBITMAP_TYPE_PNG);
  if (icon_) {
    row->Add(new wxStaticBitmap(this, wxID_STATIC, *icon_, wxDefaultPosition, wxDefaultSize, 0), 0,
             wxLEFT | wxTOP | wxBOTTOM, 20);
  }
  row->Add(new wxStaticText(this, wxID_ANY, message, wxDefaultPosition, wxDefaultSize, 0), 0,
           wxALIGN_CENTRE | wxALL, 20);

  // The labels are the library's own, lower-case and untranslated.
  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  ok_button_ = new wxButton(this, ID_OK, "ok");
  cancel_button_ = new wxButton(this, ID_CANCEL, "cancel");
  buttons->Add(ok_button_, 0, wxALL, 5);
  buttons->Add(cancel_button_, 0, wxALL, 5);

  top->Add(row, 0, 0, 0);
  top->Add(new wxStaticLine(this, wxID_STATIC, wxDefaultPosition, wxDefaultSize, wxLI_HORIZONTAL),
           0, wxEXPAND | wxALL, 0);
  top->Add(buttons, 0, wxALIGN_RIGHT, 0);
  // Escape and the close box answer as cancel does.
  SetEscapeId(ID_CANCEL);
  SetSizer(top);
  // Fit sizes the dialog to the sizer's minimum, and SetSizeHints stops it being shrunk below
  // that; the fitted size is then centred.
  top->Fit(this);
  top->SetSizeHints(this);
  Centre(wxBOTH);
}

// Needs the buttons that Create made, which the constructor always runs.
void WbMessageDialog::SetButtonLabels(const wxString& ok_label, const wxString& cancel_label) {
  ok_button_->SetLabel(ok_label);
  cancel_button_->SetLabel(cancel_label);
}

void WbMessageDialog::OnOk(wxCommandEvent&) { EndModal(ID_OK); }

void WbMessageDialog::OnCancel(wxCommandEvent&) { EndModal(ID_CANCEL); }
