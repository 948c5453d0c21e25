#include "window/theme_check.h"

#include <memory>

#include <wx/filename.h>
#include <wx/msgdlg.h>

#include "common/app_util.h"
#include "common/image_util.h"
#include "common/product_info.h"
#include "domain/skin_layout.h"

namespace {
ThemeCheck::Reporter& ReporterSlot() {
  static ThemeCheck::Reporter reporter;
  return reporter;
}

void ShowMessage(const wxString& message) {
  wxMessageBox(message, GetProductName(), wxOK | wxICON_ERROR);
}

wxString Reinstall() { return "\n\nPlease reinstall the program."; }
}  // namespace

const std::vector<wxString>& ThemeCheck::RequiredEntries() {
  static const std::vector<wxString> entries = {
      "image/screen1.png",
      "application/application.png",
      "image/base/background.png",
      "image/base/big-normal.png",
      "image/base/big-current.png",
      "image/base/big-pressed.png",
      "image/base/small-normal.png",
      "image/base/small-current.png",
      "image/base/small-pressed.png",
      "image/base/close-normal.png",
      "image/base/close-current.png",
      "image/base/close-pressed.png",
      "image/titlebar/minimize-normal.png",
      "image/titlebar/minimize-current.png",
      "image/titlebar/minimize-pressed.png",
      "image/toolbar/add-file-normal.png",
      "image/toolbar/add-file-current.png",
      "image/toolbar/add-file-pressed.png",
      "image/toolbar/add-folder-normal.png",
      "image/toolbar/add-folder-current.png",
      "image/toolbar/add-folder-pressed.png",
      "image/toolbar/delete-normal.png",
      "image/toolbar/delete-current.png",
      "image/toolbar/delete-pressed.png",
      "image/toolbar/clear-all-normal.png",
      "image/toolbar/clear-all-current.png",
      "image/toolbar/clear-all-pressed.png",
      "image/base/information.png",
  };
  return entries;
}

const std::vector<wxString>& ThemeCheck::RequiredLayoutPaths() {
  static const std::vector<wxString> paths = {
      "/face/titlebar",
      "/face/menubar",
      "/face/toolbar",
      "/face/outputwindow",
      "/face/selectwidow",
      "/face/selectwidow/guide",
      "/face/selectwidow/guide/text-colour",
      "/face/selectwidow/guide/title-font",
      "/face/selectwidow/guide/content-font",
      "/face/titlebar/logo",
      "/face/titlebar/closebutton",
      "/face/titlebar/textcolour",
      "/face/menu/text-normal-colour",
      "/face/menu/text-current-colour",
      "/face/toolbar/layout",
      "/face/toolbar/font",
      "/face/toolbar/add-file-image",
      "/face/toolbar/add-folder-image",
      "/face/toolbar/delete-image",
      "/face/toolbar/clear-all-image",
      "/face/toolbar/add-file-image/textcolour",
      "/face/toolbar/add-folder-image/textcolour",
      "/face/toolbar/delete-image/textcolour",
      "/face/toolbar/clear-all-image/textcolour",
      "/face/outputwindow/statictext",
      "/face/outputwindow/start-button",
      "/face/outputwindow/textctrl",
      "/face/base-button/big-button-crop",
      "/face/base-button/big-button-crop/textcolour",
      "/face/base-button/small-button-crop",
      "/face/base-button/small-button-crop/textcolour",
  };
  return paths;
}

wxString ThemeCheck::FindFault(const LayoutLookup& has_layout_path) {
  const wxString archive = ImageUtil::GetThemeArchivePath();
  if (!wxFileName::FileExists(archive)) {
    return wxString::Format("The theme file \"%s\" is missing.", archive) + Reinstall();
  }
  for (const wxString& entry : RequiredEntries()) {
    std::unique_ptr<wxBitmap> bitmap(ImageUtil::LoadThemeBitmap(entry, wxBITMAP_TYPE_PNG));
    if (!bitmap) {
      return wxString::Format("The theme file \"%s\" lacks the picture \"%s\" or cannot be read.",
                              archive, entry) +
             Reinstall();
    }
  }
  const wxString layout = AppUtil::GetAppRoot() + "/Themes/face.xml";
  if (!wxFileName::FileExists(layout)) {
    return wxString::Format("The theme file \"%s\" is missing.", layout) + Reinstall();
  }
  for (const wxString& path : RequiredLayoutPaths()) {
    if (!has_layout_path(path)) {
      return wxString::Format("The theme file \"%s\" lacks the layout entry \"%s\".", layout,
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
