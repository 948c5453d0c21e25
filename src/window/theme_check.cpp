/*
 * Checks, in a fixed order, that the installed theme has what the windows need: the archive file,
 * each required picture in it, the layout file, each required layout path, and slices of the two
 * text-button kinds that fit their pictures. FindFault stops at the first gap and returns it as a
 * translated message ending in a reinstall hint. Verify reports that message through the reporter
 * kept in a function-local static, or in a message box when none is set. The parameterless Verify
 * binds the lookup to TheSkinLayout.
 */
#include <window/theme_check.h>

#include <memory>

#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/translation.h>

#include <common/image_util.h>
#include <common/product_info.h>
#include <common/theme_names.h>
#include <domain/skin_layout.h>
#include <window/base/button_pictures.h>

namespace {
// A function-local static, so the reporter exists before any caller sets it, whatever the order of
// static initialisation; it starts empty.
ThemeCheck::Reporter& ReporterSlot() {
  static ThemeCheck::Reporter reporter;
  return reporter;
}

void ShowMessage(const wxString& message) {
  wxMessageBox(message, GetProductName(), wxOK | wxICON_ERROR);
}

// Two line breaks separate the fault from the advice in every message.
wxString Reinstall() { return "\n\n" + wxGetTranslation("Please reinstall the program."); }

wxString MissingFile(const wxString& file) {
  return wxString::Format(wxGetTranslation("The theme file \"%s\" is missing."), file) +
         Reinstall();
}

// The text buttons the start-up cannot do without (Start, Stop, Browse, Open, the About
// box's OK): their pictures and the layout entry of their slices. The tool bar's buttons
// are left out when their slices do not fit.
struct SlicedButton {
  const char* pictures;
  const char* slices;
};
const SlicedButton kSlicedButtons[] = {
    {ThemePicture::kSmallButton, ThemeLayout::kSmallButtonSlices},
    {ThemePicture::kBigButton, ThemeLayout::kBigButtonSlices},
};

wxString FindSliceFault(const ThemeCheck::LayoutLookup& layout) {
  for (const SlicedButton& button : kSlicedButtons) {
    // A lookup without the entry gives a default rectangle, which is then tested like any other.
    const wxRect slices = layout(button.slices).value_or(wxRect());
    for (const char* state :
         {ThemePicture::kNormal, ThemePicture::kCurrent, ThemePicture::kPressed}) {
      const wxString entry = ThemePicture::FaceOf(button.pictures, state);
      std::unique_ptr<wxBitmap> picture(ImageUtil::LoadThemeBitmap(entry, wxBITMAP_TYPE_PNG));
      // A picture that cannot be loaded fails just like one the slices do not fit; either way the
      // first failing state ends the search.
      if (picture && ButtonPictures::SlicesFit(picture->GetWidth(), slices)) continue;
      return wxString::Format(wxGetTranslation("The layout entry \"%s\" of the theme file \"%s\" "
                                               "does not fit the picture \"%s\"."),
                              button.slices, GetSkinLayoutFilePath(), entry) +
             Reinstall();
    }
  }
  return wxString();
}
}  // namespace

// Built once, on the first call: three single pictures, then the normal, current and pressed faces
// of eight buttons (24 entries), then the information picture, 28 in all.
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

wxString ThemeCheck::FindFault(const LayoutLookup& layout) {
  const wxString archive = ImageUtil::GetThemeArchivePath();
  // The archive is checked first, so a missing file gets its own message rather than a complaint
  // about its first picture.
  if (!wxFileName::FileExists(archive)) {
    return MissingFile(archive);
  }
  for (const wxString& entry : RequiredEntries()) {
    // Each picture is decoded, not just looked up, and freed at the end of its iteration.
    std::unique_ptr<wxBitmap> bitmap(ImageUtil::LoadThemeBitmap(entry, wxBITMAP_TYPE_PNG));
    if (!bitmap) {
      return wxString::Format(wxGetTranslation("The theme file \"%s\" lacks the picture \"%s\" or "
                                               "cannot be read."),
                              archive, entry) +
             Reinstall();
    }
  }
  const wxString layout_file = GetSkinLayoutFilePath();
  if (!wxFileName::FileExists(layout_file)) {
    return MissingFile(layout_file);
  }
  for (const wxString& path : RequiredLayoutPaths()) {
    // A path counts as present only when the lookup returns a rectangle.
    if (!layout(path)) {
      return wxString::Format(
                 wxGetTranslation("The theme file \"%s\" lacks the layout entry \"%s\"."),
                 layout_file, path) +
             Reinstall();
    }
  }
  // Reached only with every file and path present, so both slice entries tested here exist in the
  // layout.
  return FindSliceFault(layout);
}

bool ThemeCheck::Verify(const LayoutLookup& layout) {
  const wxString fault = FindFault(layout);
  if (fault.empty()) return true;
  if (ReporterSlot()) {
    ReporterSlot()(fault);
  } else {
    ShowMessage(fault);
  }
  return false;
}

bool ThemeCheck::Verify() {
  return Verify([](const wxString& path) -> std::optional<wxRect> {
    const auto found = TheSkinLayout->find(path);
    // A path stored with a null rectangle counts as missing, the same as an absent one.
    if (found == TheSkinLayout->end() || !found->second) return std::nullopt;
    return *found->second;
  });
}

// An empty function restores the message box, since Verify tests the slot for emptiness.
void ThemeCheck::SetReporter(Reporter reporter) { ReporterSlot() = std::move(reporter); }
