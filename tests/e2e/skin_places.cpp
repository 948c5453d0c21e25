/*
 * Works out where the staged theme puts the main window's controls, so tests can aim clicks at
 * them in window coordinates. Load must run first: it installs the theme handlers, switches to the
 * staged installation and reads the skin layout into TheSkinLayout. Layout then looks rectangles
 * up in that map, and Picture reads PNG entries of the theme. Each centre function combines layout
 * rectangles, picture sizes and text extents measured on a scratch memory DC. The row functions
 * walk from left to right, adding widths, until they reach the wanted index.
 */
#include "skin_places.h"
#include <common/theme_names.h>

#include <memory>

#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <common/image_util.h>
#include <common/product_info.h>
#include <domain/language_util.h>
#include <domain/skin_layout.h>
#include <domain/skin_layout_reader.h>

#include "program_driver.h"
#include "test_installation.h"
#include "tool_bar_buttons.h"

// Success is cached in a static flag, so later calls return true at once; a failed read leaves the
// flag false, and the next call repeats the whole setup.
bool SkinPlaces::Load() {
  static bool loaded = false;
  if (loaded) return true;
  InstallThemeHandlers();
  // The theme the program reads: the staged one.
  UseStagedInstallation();
  loaded = SkinLayoutReader::Load(GetSkinLayoutFilePath()) == 0;
  return loaded;
}

namespace {
// A button picture's entry in the state given.
std::string FaceOf(const char* prefix, const char* state) {
  return ThemePicture::FaceOf(prefix, state).ToStdString();
}
}  // namespace

wxRect SkinPlaces::Layout(const std::string& path) {
  // A path missing from the layout gives an empty all-zero rectangle, so positions built from it
  // fall back towards the origin instead of failing.
  const auto found = TheSkinLayout->find(path);
  return found == TheSkinLayout->end() ? wxRect() : *found->second;
}

wxImage SkinPlaces::Picture(const std::string& entry) {
  return ImageUtil::GetThemeBitmap(entry, wxBITMAP_TYPE_PNG).ConvertToImage();
}

wxPoint SkinPlaces::CloseButtonCentre() {
  const wxSize close = Picture(FaceOf(ThemePicture::kCloseButton, ThemePicture::kNormal)).GetSize();
  const int width = Picture(ThemePicture::kScreen).GetWidth();
  // The close button's layout x is added to the screen picture's width, so it is measured from the
  // right edge: width 800, x -10 and a 24-pixel button give left 766 and centre 778.
  const int left = width + Layout(ThemeLayout::kTitleCloseButton).x - close.x;
  return wxPoint(left + close.x / 2, Layout(ThemeLayout::kTitleLogo).y + close.y / 2);
}

wxPoint SkinPlaces::ToolButtonCentre(int index) {
  const wxRect font_rect = Layout(ThemeLayout::kToolBarFont);
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  // A non-zero x in the tool bar font rectangle switches bold on, and a positive height sets the
  // point size.
  if (font_rect.x != 0) font.SetWeight(wxFONTWEIGHT_BOLD);
  if (font_rect.height > 0) font.SetPointSize(font_rect.height);
  // The 1x1 bitmap only gives the memory DC something to draw on, so that text extents can be
  // measured.
  wxBitmap scratch(1, 1);
  wxMemoryDC dc(scratch);
  dc.SetFont(font);
  const wxRect row = Layout(ThemeLayout::kToolBarLayout);
  int x = Layout(ThemeLayout::kToolBar).x + row.x;
  // The loop ends only when it reaches index, so index must name an entry of kToolBarButtons.
  for (int i = 0;; ++i) {
    const wxImage face = Picture(FaceOf(kToolBarButtons[i].picture, ThemePicture::kNormal));
    // Left cap + label + right cap: the picture without its centre piece, plus the label.
    const int width = face.GetWidth() - Layout(kToolBarButtons[i].slices).width +
                      dc.GetTextExtent(kToolBarButtons[i].label).x;
    // A 60-pixel face with a 20-pixel centre slice and a 35-pixel label makes the button 75 wide,
    // with its centre at x + 37.
    if (i == index) {
      return wxPoint(x + width / 2, Layout(ThemeLayout::kToolBar).y + face.GetHeight() / 2);
    }
    // row.x is the first button's offset inside the tool bar, and row.width is the gap between
    // buttons.
    x += width + row.width;
  }
}

wxPoint SkinPlaces::MenuTitleCentre(int index, int language) {
  static const char* const kTitles[] = {"File", "Edit", "Help"};
  // The titles come from the catalogue of the given language; a title with no translation is
  // measured as its English word.
  const std::unique_ptr<wxTranslations> translations(LanguageUtil::NewTranslations(language));
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  font.SetPointSize(10);  // the skinned menu bar's titles
  wxBitmap scratch(1, 1);
  wxMemoryDC dc(scratch);
  dc.SetFont(font);
  const wxRect bar = Layout(ThemeLayout::kMenuBar);
  int x = bar.x;
  // As in the tool bar, the loop ends only at index, so index must be 0, 1 or 2.
  for (int i = 0;; ++i) {
    const wxString* translated =
        translations->GetTranslatedString(kTitles[i], LanguageUtil::kCatalogue);
    const wxSize text = dc.GetTextExtent(translated ? *translated : wxString(kTitles[i]));
    if (i == index) return wxPoint(x + text.x / 2, bar.y + text.y / 2);
    x += text.x + 16;  // each title is its label and 16 pixels of bar
  }
}

wxPoint SkinPlaces::StartButtonPoint() {
  // The point is 32 pixels left of the screen picture's right edge and 20 pixels below the top of
  // the Start button within the output window.
  const int width = Picture(ThemePicture::kScreen).GetWidth();
  return wxPoint(width - 20 - 12, Layout(ThemeLayout::kOutputWindow).y +
                                      Layout(ThemeLayout::kOutputStartButton).y + 20);
}

wxRect SkinPlaces::StartButtonStrip() {
  constexpr int kStrip = 40;
  // The strip is the 40 pixels ending 20 pixels before the screen picture's right edge, and it is
  // as tall as the big button picture.
  const int right = Picture(ThemePicture::kScreen).GetWidth() - 20;
  const int height = Picture(FaceOf(ThemePicture::kBigButton, ThemePicture::kNormal)).GetHeight();
  return wxRect(right - kStrip,
                Layout(ThemeLayout::kOutputWindow).y + Layout(ThemeLayout::kOutputStartButton).y,
                kStrip, height);
}
