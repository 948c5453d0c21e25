#include "window/theme_check.h"

#include <memory>

#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/translation.h>

#include "common/image_util.h"
#include "common/product_info.h"
#include "common/theme_names.h"
#include "domain/skin_layout.h"

namespace {
ThemeCheck::Reporter& ReporterSlot() {
  static ThemeCheck::Reporter reporter;
  return reporter;
}

void ShowMessage(const wxString& message) {
  wxMessageBox(message, GetProductName(), wxOK | wxICON_ERROR);
}

wxString Reinstall() { return "\n\n" + wxGetTranslation("Please reinstall the program."); }

wxString MissingFile(const wxString& file) {
  return wxString::Format(wxGetTranslation("The theme file \"%s\" is missing."), file) +
         Reinstall();
}
}  // namespace

const std::vector<wxString>& ThemeCheck::RequiredEntries() {
  static const std::vector<wxString> entries = [] {
    using namespace ThemePicture;
    std::vector<wxString> list = {kScreen, kLogo, kAboutBackground};
    for (const char* button : {kBigButton, kSmallButton, kCloseButton, kMinimizeButton,
                               kAddFileButton, kAddFolderButton, kDeleteButton, kClearAllButton}) {
      for (const char* state : {kNormal, kCurrent, kPressed}) list.push_back(FaceOf(button, state));
    }
    list.push_back(kInformation);
    return list;
  }();
  return entries;
}

const std::vector<wxString>& ThemeCheck::RequiredLayoutPaths() {
  using namespace ThemeLayout;
  static const std::vector<wxString> paths = {
      kTitleBar,
      kMenuBar,
      kToolBar,
      kOutputWindow,
      kSelectWindow,
      kGuide,
      kGuideTextColour,
      kGuideTitleFont,
      kGuideContentFont,
      kTitleLogo,
      kTitleCloseButton,
      kTitleTextColour,
      kMenuTextNormalColour,
      kMenuTextCurrentColour,
      kToolBarLayout,
      kToolBarFont,
      kAddFileSlices,
      kAddFolderSlices,
      kDeleteSlices,
      kClearAllSlices,
      TextColourOf(kAddFileSlices),
      TextColourOf(kAddFolderSlices),
      TextColourOf(kDeleteSlices),
      TextColourOf(kClearAllSlices),
      kOutputCaption,
      kOutputStartButton,
      kOutputTextCtrl,
      kBigButtonSlices,
      TextColourOf(kBigButtonSlices),
      kSmallButtonSlices,
      TextColourOf(kSmallButtonSlices),
  };
  return paths;
}

wxString ThemeCheck::FindFault(const LayoutLookup& has_layout_path) {
  const wxString archive = ImageUtil::GetThemeArchivePath();
  if (!wxFileName::FileExists(archive)) {
    return MissingFile(archive);
  }
  for (const wxString& entry : RequiredEntries()) {
    std::unique_ptr<wxBitmap> bitmap(ImageUtil::LoadThemeBitmap(entry, wxBITMAP_TYPE_PNG));
    if (!bitmap) {
      return wxString::Format(wxGetTranslation("The theme file \"%s\" lacks the picture \"%s\" or "
                                               "cannot be read."),
                              archive, entry) +
             Reinstall();
    }
  }
  const wxString layout = GetSkinLayoutFilePath();
  if (!wxFileName::FileExists(layout)) {
    return MissingFile(layout);
  }
  for (const wxString& path : RequiredLayoutPaths()) {
    if (!has_layout_path(path)) {
      return wxString::Format(
                 wxGetTranslation("The theme file \"%s\" lacks the layout entry \"%s\"."), layout,
                 path) +
             Reinstall();
    }
  }
  return wxString();
}

bool ThemeCheck::Verify(const LayoutLookup& has_layout_path) {
  const wxString fault = FindFault(has_layout_path);
  if (fault.empty()) return true;
  if (ReporterSlot()) {
    ReporterSlot()(fault);
  } else {
    ShowMessage(fault);
  }
  return false;
}

bool ThemeCheck::Verify() {
  return Verify([](const wxString& path) {
    const auto found = TheSkinLayout->find(path);
    return found != TheSkinLayout->end() && found->second;
  });
}

void ThemeCheck::SetReporter(Reporter reporter) { ReporterSlot() = std::move(reporter); }
