// The names the windows look up in the theme: the layout paths of "Themes/face.xml"
// (TheSkinLayout) and the picture entries of "Themes/default.zip". The windows, the
// start-up's theme check, the theme preview and the tests all take them from here.
#pragma once

#include <wx/string.h>

namespace ThemeLayout {
// The panels' strips.
constexpr char kTitleBar[] = "/face/titlebar";
constexpr char kMenuBar[] = "/face/menubar";
constexpr char kToolBar[] = "/face/toolbar";
constexpr char kOutputWindow[] = "/face/outputwindow";
constexpr char kSelectWindow[] = "/face/selectwidow";  // the theme's own spelling

// Title bar.
constexpr char kTitleLogo[] = "/face/titlebar/logo";
constexpr char kTitleCloseButton[] = "/face/titlebar/closebutton";
constexpr char kTitleTextColour[] = "/face/titlebar/textcolour";

// Menu bar.
constexpr char kMenuTextNormalColour[] = "/face/menu/text-normal-colour";
constexpr char kMenuTextCurrentColour[] = "/face/menu/text-current-colour";

// Tool bar: the row, the font, and each button's slice widths; the label colour of a
// button is its slice path + kTextColourSuffix.
constexpr char kToolBarLayout[] = "/face/toolbar/layout";
constexpr char kToolBarFont[] = "/face/toolbar/font";
constexpr char kAddFileSlices[] = "/face/toolbar/add-file-image";
constexpr char kAddFolderSlices[] = "/face/toolbar/add-folder-image";
constexpr char kDeleteSlices[] = "/face/toolbar/delete-image";
constexpr char kClearAllSlices[] = "/face/toolbar/clear-all-image";

// Output panel.
constexpr char kOutputCaption[] = "/face/outputwindow/statictext";
constexpr char kOutputStartButton[] = "/face/outputwindow/start-button";
constexpr char kOutputTextCtrl[] = "/face/outputwindow/textctrl";

// The text buttons' slice widths (Start and Stop big, the others small); the label
// colour is the path + kTextColourSuffix.
constexpr char kBigButtonSlices[] = "/face/base-button/big-button-crop";
constexpr char kSmallButtonSlices[] = "/face/base-button/small-button-crop";

// The guide painted on the empty list.
constexpr char kGuide[] = "/face/selectwidow/guide";
constexpr char kGuideTextColour[] = "/face/selectwidow/guide/text-colour";
constexpr char kGuideTitleFont[] = "/face/selectwidow/guide/title-font";
constexpr char kGuideContentFont[] = "/face/selectwidow/guide/content-font";

constexpr char kTextColourSuffix[] = "/textcolour";
inline wxString TextColourOf(const char* slices) { return wxString(slices) + kTextColourSuffix; }
}  // namespace ThemeLayout

namespace ThemePicture {
constexpr char kScreen[] = "image/screen1.png";  // the main window's background
constexpr char kLogo[] = "application/application.png";
constexpr char kAboutBackground[] = "image/base/background.png";
constexpr char kInformation[] = "image/base/information.png";

// Buttons drawn from one picture per state: <prefix>-normal.png, -current.png and
// -pressed.png (FaceOf).
constexpr char kBigButton[] = "image/base/big";
constexpr char kSmallButton[] = "image/base/small";
constexpr char kCloseButton[] = "image/base/close";
constexpr char kMinimizeButton[] = "image/titlebar/minimize";
constexpr char kAddFileButton[] = "image/toolbar/add-file";
constexpr char kAddFolderButton[] = "image/toolbar/add-folder";
constexpr char kDeleteButton[] = "image/toolbar/delete";
constexpr char kClearAllButton[] = "image/toolbar/clear-all";

constexpr char kNormal[] = "normal";
constexpr char kCurrent[] = "current";
constexpr char kPressed[] = "pressed";
inline wxString FaceOf(const wxString& prefix, const char* state) {
  return wxString(prefix) + "-" + state + ".png";
}
}  // namespace ThemePicture
