#include <window/gvu_progress_dialog.h>

#include <algorithm>

#include <wx/button.h>
#include <wx/gauge.h>
#include <wx/intl.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <common/custom_event_types.h>
#include <common/launcher.h>
#include <common/product_info.h>
#include <common/task_thread.h>
#include <common/version_util.h>
#include <domain/domain_option.h>
#include <domain/http_client.h>
#include <domain/update_check.h>
#include <window/base/window_position_gtk.h>

namespace {
constexpr int kMarginX = 20;
constexpr int kMarginY = 15;
constexpr int kGap = 30;
constexpr int kPulseMs = 100;
const wxSize kGaugeSize(330, 16);
const wxSize kButtonSize(70, 26);
const wxSize kButtonPadding(12, 3);  // each side of a button's label

// A button as wide as its label and the usual padding, never smaller than kButtonSize:
// a longer translation ("Abbrechen", "キャンセル") must not fill it edge to edge.
wxButton* NewButton(wxWindow* parent, int id, const wxString& label) {
  auto* button = new wxButton(parent, id, label);
  const wxSize text = button->GetTextExtent(label);
  const wxSize size(std::max(text.x + 2 * kButtonPadding.x, kButtonSize.x),
                    std::max(text.y + 2 * kButtonPadding.y, kButtonSize.y));
  button->SetMinSize(size);
  button->SetSize(size);
  return button;
}
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(GvuProgressDialog, wxDialog);

wxBEGIN_EVENT_TABLE(GvuProgressDialog, wxDialog)
  EVT_BUTTON(GvuProgressDialog::kCancelId, GvuProgressDialog::OnCancel)
  EVT_BUTTON(GvuProgressDialog::kOkId, GvuProgressDialog::OnOk)
  QBX_EVT_UPDATE_CHECKED(wxID_ANY, GvuProgressDialog::OnUpdateChecked)
  EVT_CLOSE(GvuProgressDialog::OnCloseWindow)
wxEND_EVENT_TABLE()

GvuProgressDialog::GvuProgressDialog()
    : cancel_(std::make_shared<std::atomic<bool>>(false)), pulse_timer_(this) {}

GvuProgressDialog::~GvuProgressDialog() { pulse_timer_.Stop(); }

bool GvuProgressDialog::Create(wxWindow* parent, wxWindowID id, const wxString& title,
                               const wxPoint& position, const wxSize& size) {
  if (!wxDialog::Create(parent, id, title, position, size, wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX))
    return false;
  // Grown around its centre from where it is.
  WindowPositionGtk::ReadWhenMapped(this);
  auto* panel =
      new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxNO_BORDER);
  message_text_ = new wxStaticText(panel, wxID_ANY, wxGetTranslation("Connecting server"),
                                   wxDefaultPosition, wxDefaultSize, 0, "message");
  detail_text_ =
      new wxStaticText(panel, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, "detail");
  detail_text_->Hide();
  gauge_ = new wxGauge(panel, wxID_ANY, 100, wxDefaultPosition, kGaugeSize, wxGA_HORIZONTAL);
  gauge_->Pulse();
  ok_button_ = NewButton(panel, kOkId, wxGetTranslation("Ok"));
  ok_button_->Hide();
  cancel_button_ = NewButton(panel, kCancelId, wxGetTranslation("Cancel"));
  SetEscapeId(kCancelId);

  auto* buttons = new wxBoxSizer(wxHORIZONTAL);
  buttons->AddStretchSpacer();
  buttons->Add(ok_button_, 0, wxRIGHT, kMarginX);
  buttons->Add(cancel_button_);
  auto* column = new wxBoxSizer(wxVERTICAL);
  column->Add(message_text_, 0, wxLEFT | wxRIGHT | wxTOP, kMarginX);
  // Its own row, so it lines up with the message yet sits kMarginY below it.
  auto* detail_row = new wxBoxSizer(wxVERTICAL);
  detail_row->Add(detail_text_, 0, wxLEFT | wxRIGHT, kMarginX);
  column->Add(detail_row, 0, wxTOP, kMarginY);
  column->Add(gauge_, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, kGap);
  column->AddStretchSpacer();
  column->Add(buttons, 0, wxEXPAND | wxALL, kMarginX);
  panel->SetSizer(column);
  auto* outer = new wxBoxSizer(wxVERTICAL);
  outer->Add(panel, 1, wxEXPAND);
  SetSizer(outer);
  frame_size_ = GetSize();
  FitToTexts();

  Bind(wxEVT_TIMER, &GvuProgressDialog::OnPulse, this, pulse_timer_.GetId());
  pulse_timer_.Start(kPulseMs);
  Bind(wxEVT_IDLE, &GvuProgressDialog::OnFirstIdle, this);
  Bind(wxEVT_SHOW, &GvuProgressDialog::OnShown, this);
  Bind(wxEVT_SIZE, &GvuProgressDialog::OnSized, this);
  return true;
}

wxSize GvuProgressDialog::FittingClientSize(const wxSize& client) const {
  const wxSize needed = GetSizer()->CalcMin();
  return wxSize(std::max(needed.x, client.x), std::max(needed.y, client.y));
}

void GvuProgressDialog::FitToTexts() {
  // While placing_ the window's size is a placeholder; PlaceOnParent fits it.
  if (!placing_) {
    const wxSize client = GetClientSize();
    const wxSize fitting = FittingClientSize(client);
    if (fitting != client) {
      // Grown around its centre, so a centred dialog stays centred.
      const wxRect before = GetRect();
      SetClientSize(fitting);
      if (IsShown()) Move(before.GetPosition() - (GetSize() - before.GetSize()) / 2);
    }
  }
  Layout();
}

void GvuProgressDialog::OnShown(wxShowEvent& event) {
  event.Skip();
  placing_ = event.IsShown();
  PlaceOnParent();
}

void GvuProgressDialog::OnSized(wxSizeEvent& event) {
  event.Skip();
  PlaceOnParent();
}

void GvuProgressDialog::PlaceOnParent() {
  if (!placing_ || !IsShown()) return;
  const wxSize client = GetClientSize();
  // The toolkit's placeholder size, before the window manager has told the frame's
  // extents: the final size comes with a later size event.
  if (client.x < GetSizer()->CalcMin().x) return;
  placing_ = false;
  // Now that the frame's extents are known: the size asked for, or more for the texts.
  const wxSize fitting = FittingClientSize(frame_size_ - (GetSize() - client));
  if (fitting != client) SetClientSize(fitting);
  Layout();
  CentreOnParent();
}

void GvuProgressDialog::StartUpdateCheck() {
  auto* thread =
      new TaskThread(MakeUpdateCheckContext(GetEventHandler(), cancel_), UpdateCheckThreadRun,
                     nullptr, nullptr, UpdateCheckThreadStartFailed);
  thread->Start();
}

void GvuProgressDialog::OnFirstIdle(wxIdleEvent& event) {
  event.Skip();
  if (started_) return;
  started_ = true;
  Unbind(wxEVT_IDLE, &GvuProgressDialog::OnFirstIdle, this);
  StartUpdateCheck();
}

void GvuProgressDialog::OnPulse(wxTimerEvent& event) { gauge_->Pulse(); }

void GvuProgressDialog::OnUpdateChecked(wxCommandEvent& event) {
  if (finished_) return;  // one answer per dialog
  pulse_timer_.Stop();
  finished_ = true;
  if (cancel_->load()) {
    EndModal(wxID_CANCEL);
    return;
  }
  ShowAnswer(event.GetString());
}

void GvuProgressDialog::ShowAnswer(const wxString& answer) {
  if (answer.empty() || !VersionUtil::IsValid(answer)) {
    message_text_->SetLabel(
        wxGetTranslation("Update failed! Please check if the network is available."));
  } else if (VersionUtil::Compare(GetVersion(), answer) < 0) {
    message_text_->SetLabel(wxString::Format(
        wxGetTranslation("A new version of %s (%s) is available."), GetProductName(), answer));
    detail_text_->SetLabel(wxGetTranslation("Click Ok to open download page."));
    ok_button_->Show();
    // Enter takes the offer: Ok becomes the default button and holds the focus.
    ok_button_->SetDefault();
    ok_button_->SetFocus();
  } else {
    message_text_->SetLabel(wxString::Format(wxGetTranslation("This version of %s (%s)"),
                                             GetProductName(), GetVersion()));
    detail_text_->SetLabel(wxGetTranslation("is the latest version."));
  }
  gauge_->SetValue(0);
  gauge_->Hide();
  detail_text_->Show();
  FitToTexts();
}

void GvuProgressDialog::CloseOrCancel() {
  if (finished_) {
    EndModal(wxID_OK);
    return;
  }
  cancel_->store(true);
  cancel_button_->Disable();
}

void GvuProgressDialog::OnCancel(wxCommandEvent& event) { CloseOrCancel(); }

void GvuProgressDialog::OnCloseWindow(wxCloseEvent& event) {
  // The worker holds this dialog until its answer arrives: never destroyed before.
  if (!finished_ && event.CanVeto()) event.Veto();
  CloseOrCancel();
}

void GvuProgressDialog::OnOk(wxCommandEvent& event) {
  const wxString url = TheDomainOption != nullptr ? TheDomainOption->GetProductUrl() : wxString();
  // Only a web page: the option file's address is never handed on as a command or file.
  if (IsWebAddress(std::string(url.utf8_str().data()))) Launcher::OpenUrl(url);
  EndModal(wxID_OK);
}
