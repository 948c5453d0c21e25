// The real program in Simplified and Traditional Chinese: Han characters are drawn in
// the Chinese letterforms of Noto Sans CJK, not the Japanese ones fontconfig picks for a
// program that names no language, from the start and after a switch in the menu.
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <common/theme_names.h>
#include <domain/language_setting.h>
#include <domain/language_util.h>

#include "contrast.h"
#include "e2e_fixture.h"

namespace fs = std::filesystem;

namespace {

enum { kEditTitle = 1, kHelpTitle = 2 };
constexpr int kSearch = 4;  // pixels the drawn text may stand off its expected place

// How dark each pixel is, 0 (background) to 1 (text colour).
using Ink = std::vector<double>;

double Luminance(const wxColour& c) {
  return 0.2126 * c.Red() + 0.7152 * c.Green() + 0.0722 * c.Blue();
}

class LetterformsTest : public EndToEndTest {
 protected:
  testing::AssertionResult StartIn(int language) {
    fs::create_directories(driver_->UserDir());
    WriteFile(driver_->UserDir() + "/language.txt", std::to_string(language));
    return StartProgram();
  }

  static wxString Translated(int language, const char* text) {
    const std::unique_ptr<wxTranslations> translations(LanguageUtil::NewTranslations(language));
    const wxString* found = translations->GetTranslatedString(text, LanguageUtil::kCatalogue);
    return found != nullptr ? *found : wxString(text);
  }

  // The guide's title font, as the main window draws it, in a face of its own.
  static wxFont TitleFont(const wxString& face) {
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    font.SetPointSize(Layout(ThemeLayout::kGuideTitleFont).height);
    font.SetFaceName(face);
    return font;
  }

  // The title drawn here in a face, as ink.
  static Ink Reference(const wxString& text, const wxString& face, wxSize* size) {
    wxBitmap scratch(1, 1);
    wxSize extent;
    {
      wxMemoryDC measure(scratch);
      measure.SetFont(TitleFont(face));
      extent = measure.GetTextExtent(text);
    }
    wxBitmap bitmap(extent, 24);
    {
      wxMemoryDC dc(bitmap);
      dc.SetBackground(*wxWHITE_BRUSH);
      dc.Clear();
      dc.SetFont(TitleFont(face));
      dc.SetTextForeground(*wxBLACK);
      dc.DrawText(text, 0, 0);
    }
    const wxImage image = bitmap.ConvertToImage();
    Ink ink;
    for (int y = 0; y < extent.y; ++y)
      for (int x = 0; x < extent.x; ++x)
        ink.push_back(1 - Luminance(PixelOf(image, wxPoint(x, y))) / 255);
    *size = extent;
    return ink;
  }

  // How far the guide's title on the screen is from the title drawn in a face: the mean
  // difference of ink where they match best.
  double TitleDistance(const wxImage& shot, int language, const wxString& face) const {
    wxSize size;
    const Ink reference = Reference(Translated(language, "Getting Started"), face, &size);
    const wxPoint origin = At(Layout(ThemeLayout::kSelectWindow).GetPosition() +
                              Layout(ThemeLayout::kGuide).GetPosition());
    const wxRect area(origin - wxPoint(kSearch, kSearch), size + wxSize(2 * kSearch, 2 * kSearch));
    const TextContrast colours = MeasureTextContrast(shot, area);
    const double paper = Luminance(colours.background);
    const double span = paper - Luminance(colours.text);
    double best = 1;
    for (int dy = -kSearch; dy <= kSearch; ++dy) {
      for (int dx = -kSearch; dx <= kSearch; ++dx) {
        double sum = 0;
        for (int y = 0; y < size.y; ++y) {
          for (int x = 0; x < size.x; ++x) {
            const double ink =
                (paper - Luminance(PixelOf(shot, origin + wxPoint(x + dx, y + dy)))) / span;
            sum += std::abs(std::min(1.0, std::max(0.0, ink)) - reference[y * size.x + x]);
          }
        }
        best = std::min(best, sum / (size.x * size.y));
      }
    }
    return best;
  }

  // Where the guide's title stands, with room for its drift and its length.
  wxRect TitleArea() const {
    const wxPoint origin = At(Layout(ThemeLayout::kSelectWindow).GetPosition() +
                              Layout(ThemeLayout::kGuide).GetPosition());
    return wxRect(origin - wxPoint(kSearch, kSearch), wxSize(300, 60));
  }

  // Compares the title with the language's face and the Japanese one, once the title
  // shows something else than on `earlier` (when given); `shown` is the screen compared.
  // Screenshots of the window, the Help menu and the Preferences dialog.
  void CheckWindows(int language, const wxString& face, const std::string& name, wxImage* shown,
                    const wxImage& earlier = wxImage()) {
    RestPointer();
    if (earlier.IsOk()) {
      ASSERT_TRUE(WaitFor("the guide's title to be drawn anew", [&] {
        return !SamePicture(ProgramDriver::Grab().GetSubImage(TitleArea()),
                            earlier.GetSubImage(TitleArea()));
      }));
    }
    double own = 1, japanese = 0;
    EXPECT_TRUE(WaitFor("the guide's title in " + face.ToStdString(), [&] {
      *shown = ProgramDriver::Grab();
      own = TitleDistance(*shown, language, face);
      japanese = TitleDistance(*shown, language, "Noto Sans CJK JP");
      return own * 2 < japanese;
    }));
    std::cout << name << ": the guide's title differs from " << face << " by " << own
              << ", from Noto Sans CJK JP by " << japanese << "\n";
    ProgramDriver::Screenshot(name + "-window");

    const wxImage closed = ProgramDriver::Grab();
    ASSERT_TRUE(OpenMenu(kHelpTitle, language));
    ASSERT_TRUE(WaitForDrawn(driver_->Menus().at(0), closed));
    ProgramDriver::Screenshot(name + "-help-menu");
    ASSERT_TRUE(UseMenuKeys({"Escape"}));

    ASSERT_TRUE(OpenMenu(kEditTitle, language));
    // Preference, the fifth item.
    ASSERT_TRUE(UseMenuKeys({"Down", "Down", "Down", "Down", "Down", "Return"}));
    const std::string dialog = driver_->WaitForOtherWindow(window_);
    ASSERT_FALSE(dialog.empty()) << "no Preferences dialog";
    ASSERT_TRUE(WaitForDrawn(dialog, closed));
    ProgramDriver::Screenshot(name + "-preferences");
    ProgramDriver::Focus(dialog);
    ProgramDriver::Key("Escape");
    ASSERT_TRUE(WaitFor("the Preferences dialog to close",
                        [&] { return driver_->TopWindows().size() == 1; }));
    // The dialog stood over the title: the window draws it again as it was.
    ASSERT_TRUE(WaitFor("the title drawn again where the dialog stood", [&] {
      return SamePicture(ProgramDriver::Grab().GetSubImage(TitleArea()),
                         shown->GetSubImage(TitleArea()));
    }));
  }
};

TEST_F(LetterformsTest, ChineseWindowsUseChineseLetterformsAndFollowASwitch) {
  ASSERT_TRUE(StartIn(kLanguageChineseSimplified));
  wxImage simplified, traditional;
  CheckWindows(kLanguageChineseSimplified, "Noto Sans CJK SC", "chinese-simplified", &simplified);

  // Help > Language > 中文繁体, the second language.
  ASSERT_TRUE(OpenMenu(kHelpTitle, kLanguageChineseSimplified));
  ASSERT_TRUE(UseMenuKeys({"Down", "Down", "Right", "Down", "Return"}));
  ASSERT_TRUE(WaitFor("language.txt to hold 47",
                      [&] { return ReadFile(driver_->UserDir() + "/language.txt") == "47"; }));
  CheckWindows(kLanguageChineseTraditional, "Noto Sans CJK TC", "chinese-traditional", &traditional,
               simplified);

  ProgramDriver::Click(At(CloseButtonCentre()));
  EXPECT_EQ(driver_->WaitForExit(), 0);
}

}  // namespace
