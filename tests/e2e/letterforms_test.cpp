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
  bool StartIn(int language) {
    fs::create_directories(driver_->UserDir());
    WriteFile(driver_->UserDir() + "/language.txt", std::to_string(language));
    return !StartProgram().empty();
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

  // Compares the title with the language's face and the Japanese one; screenshots of the
  // window, the Help menu and the Preferences dialog.
  void CheckWindows(int language, const wxString& face, const std::string& name) {
    ProgramDriver::MoveTo(At(Layout(ThemeLayout::kSelectWindow).GetPosition() + wxPoint(400, 300)));
    ProgramDriver::Pause(0.8);
    const wxImage shot = ProgramDriver::Screenshot(name + "-window");
    const double own = TitleDistance(shot, language, face);
    const double japanese = TitleDistance(shot, language, "Noto Sans CJK JP");
    std::cout << name << ": the guide's title differs from " << face << " by " << own
              << ", from Noto Sans CJK JP by " << japanese << "\n";
    EXPECT_LT(own * 2, japanese) << "the title is not drawn in " << face;

    driver_->Click(At(MenuTitleCentre(kHelpTitle, language)));
    ProgramDriver::Pause(0.8);
    ProgramDriver::Screenshot(name + "-help-menu");
    ProgramDriver::Key("Escape");
    ProgramDriver::Pause(0.3);

    driver_->Click(At(MenuTitleCentre(kEditTitle, language)));
    ProgramDriver::Pause(0.5);
    for (int i = 0; i < 5; ++i) ProgramDriver::Key("Down");  // Preference
    ProgramDriver::Key("Return");
    const std::string dialog = driver_->WaitForOtherWindow(window_, 15);
    ASSERT_FALSE(dialog.empty()) << "no Preferences dialog";
    ProgramDriver::Pause(0.8);
    ProgramDriver::Screenshot(name + "-preferences");
    ProgramDriver::Focus(dialog);
    ProgramDriver::Key("Escape");
    ASSERT_TRUE(ProgramDriver::WaitUntil([&] { return driver_->Windows().size() == 1; }, 10));
  }
};

TEST_F(LetterformsTest, ChineseWindowsUseChineseLetterformsAndFollowASwitch) {
  ASSERT_TRUE(StartIn(kLanguageChineseSimplified));
  CheckWindows(kLanguageChineseSimplified, "Noto Sans CJK SC", "chinese-simplified");

  // Help > Language > 中文繁体, the second language.
  driver_->Click(At(MenuTitleCentre(kHelpTitle, kLanguageChineseSimplified)));
  ProgramDriver::Pause(0.5);
  for (const char* key : {"Down", "Down", "Right", "Down", "Return"}) {
    ProgramDriver::Key(key);
    ProgramDriver::Pause(0.3);
  }
  ASSERT_TRUE(ProgramDriver::WaitUntil(
      [&] { return ReadFile(driver_->UserDir() + "/language.txt") == "47"; }, 10));
  CheckWindows(kLanguageChineseTraditional, "Noto Sans CJK TC", "chinese-traditional");

  driver_->Click(At(CloseButtonCentre()));
  EXPECT_EQ(driver_->WaitForExit(10), 0);
}

}  // namespace
