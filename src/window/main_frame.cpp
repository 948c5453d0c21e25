#include <window/main_frame.h>

#include <unistd.h>

#include <wx/icon.h>

#include <common/custom_event_types.h>
#include <common/file_util.h>
#include <common/image_util.h>
#include <common/product_info.h>
#include <common/theme_names.h>
#include <domain/domain_config.h>
#include <domain/language_setting.h>
#include <domain/language_util.h>
#include <window/base/round_shape.h>
#include <window/base/window_position_gtk.h>
#include <window/text_language.h>

namespace {
// The corner radius is a single-precision constant of the skin.
constexpr float kCornerRadius = 10.9f;
}  // namespace

wxIMPLEMENT_DYNAMIC_CLASS(MainFrame, wxFrame);

wxBEGIN_EVENT_TABLE(MainFrame, wxFrame)
  QBX_EVT_LANGUAGE_CHANGED(wxID_ANY, MainFrame::OnLanguageChanged)
  EVT_CLOSE(MainFrame::OnClose)
wxEND_EVENT_TABLE()

MainFrame::~MainFrame() { delete background_; }

bool MainFrame::Create(int id, wxBitmap* background, const wxString& title) {
  background_ = background;
  if (!background_ || !background_->IsOk()) {
    FileUtil::WriteLog("Main window: no background picture; the window cannot be built\n");
    return false;
  }
  const wxSize size = background_->GetSize();
  if (!wxFrame::Create(nullptr, id, title, wxDefaultPosition, size, kStyle, wxFrameNameStr)) {
    return false;
  }
  // Dialogs are centred on it and its title bar drags it from where it is.
  WindowPositionGtk::ReadWhenMapped(this);
  MakeShape(size.x, size.y, GetCornerRadius());
  LoadIcon();
  return true;
}

bool MainFrame::Create(int id, const wxString& title) { return Create(id, nullptr, title); }

double MainFrame::GetCornerRadius() const { return kCornerRadius; }

void MainFrame::MakeShape(int width, int height, double radius) {
  SetShape(RoundShape::MakeRegion(width, height, radius));
}

void MainFrame::LoadIcon() {
  const wxBitmap logo = ImageUtil::GetThemeBitmap(ThemePicture::kLogo, wxBITMAP_TYPE_PNG);
  if (!logo.IsOk()) {
    FileUtil::WriteLog(wxString("Main window: ") + ThemePicture::kLogo + " is missing; no icon\n");
    return;
  }
  wxIcon icon;
  icon.CopyFromBitmap(logo);
  SetIcon(icon);
}

void MainFrame::SetLanguage(int language) {
  LanguageUtil::SetLanguage(language, GetConverter());
  TextLanguage::Apply(language);
}

void MainFrame::SaveLanguage(int language) { WriteLanguageSetting(language); }

void MainFrame::OnLanguageChanged(wxCommandEvent&) {}

void MainFrame::Update(GvuSubject*, void*) {}

void MainFrame::OnClose(wxCloseEvent&) {
  if (!TheDomainConfig || !TheDomainConfig->Save()) {
    FileUtil::WriteLog("Closing: the settings could not be written to " + GetSettingsFilePath() +
                       "\n");
  }
  // The process ends here: running tasks are not waited for, and an interrupted
  // conversion leaves its work folder for the next one to empty.
  _exit(0);
}

void MainFrame::Refresh(bool, const wxRect*) {}
