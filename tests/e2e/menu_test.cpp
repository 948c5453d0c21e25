// The real program's menus, used with the pointer and the keyboard: switching to German
// and back (kept across a restart), the log folder opened through the desktop's opener,
// and File > Exit.
#include <signal.h>

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <common/theme_names.h>
#include <domain/language_setting.h>

#include "e2e_fixture.h"

using testing::ElementsAre;
using testing::HasSubstr;

namespace {

enum { kFileTitle = 0, kEditTitle = 1, kHelpTitle = 2 };

class MenuTest : public EndToEndTest {
 protected:
  // Opens a menu title and walks its items with the keyboard: each key in turn.
  void UseMenu(int title, int language, const std::vector<std::string>& keys) {
    driver_->Click(At(MenuTitleCentre(title, language)));
    ProgramDriver::Pause(0.5);
    for (const std::string& key : keys) {
      ProgramDriver::Key(key);
      ProgramDriver::Pause(key == "Right" ? 0.4 : 0.1);
    }
  }

  // Help > Language > the item `steps` below the first language.
  void ChooseLanguage(int current_language, int steps) {
    std::vector<std::string> keys = {"Down", "Down", "Right"};
    for (int i = 0; i < steps; ++i) keys.push_back("Down");
    keys.push_back("Return");
    UseMenu(kHelpTitle, current_language, keys);
  }

  std::string LanguageFile() const { return ReadFile(driver_->UserDir() + "/language.txt"); }

  bool WaitForLanguageFile(const std::string& number) {
    return ProgramDriver::WaitUntil([&] { return LanguageFile() == number; }, 10);
  }

  // The right end of what is drawn on the tool bar over the skin: the labels' row.
  int ToolRowRight(const wxImage& shot) const {
    const wxImage screen = Picture("image/screen1.png");
    const wxRect bar = Layout(ThemeLayout::kToolBar);
    int right = -1;
    for (int y = bar.y; y < bar.y + bar.height; ++y) {
      for (int x = bar.x; x < screen.GetWidth(); ++x) {
        if (PixelOf(shot, At(x, y)).GetRGB() != PixelOf(screen, wxPoint(x, y)).GetRGB()) {
          right = std::max(right, x);
        }
      }
    }
    return right;
  }

  // A screenshot with the pointer resting on the list, where it lights up nothing.
  wxImage Shot(const std::string& name) {
    ProgramDriver::MoveTo(At(Layout(ThemeLayout::kSelectWindow).GetPosition() + wxPoint(400, 300)));
    ProgramDriver::Pause(0.5);
    return ProgramDriver::Screenshot(name);
  }
};

TEST_F(MenuTest, SwitchingToGermanAndBackRelabelsTheWindowAndIsKept) {
  ASSERT_FALSE(StartProgram().empty());
  EXPECT_EQ(LanguageFile(), "58");
  const int english = ToolRowRight(Shot("language-english"));

  ChooseLanguage(kLanguageEnglish, 2);  // Deutsch, below the two Chinese ones
  ASSERT_TRUE(WaitForLanguageFile("89")) << LanguageFile();
  const int german = ToolRowRight(Shot("language-german"));
  // The longer German labels push the row to the right, and it still fits the window.
  EXPECT_GT(german, english + 40);
  EXPECT_LT(german, Picture("image/screen1.png").GetWidth() - 8);

  // Kept across a restart.
  driver_->Signal(SIGTERM);
  ASSERT_EQ(driver_->WaitForExit(10), 0);
  ASSERT_FALSE(StartProgram().empty());
  EXPECT_EQ(ToolRowRight(Shot("language-german-restarted")), german);

  ChooseLanguage(kLanguageGerman, 3);  // English, below Deutsch
  ASSERT_TRUE(WaitForLanguageFile("58")) << LanguageFile();
  EXPECT_EQ(ToolRowRight(Shot("language-english-again")), english);
  driver_->Signal(SIGTERM);
  EXPECT_EQ(driver_->WaitForExit(10), 0);
}

TEST_F(MenuTest, OpenLogFolderGoesToTheDesktopsOpenerAndExitEndsTheProgram) {
  ASSERT_FALSE(StartProgram().empty());
  // File: Add File(s)..., Add Folder..., Open log file directory, Exit.
  UseMenu(kFileTitle, kLanguageEnglish, {"Down", "Down", "Down", "Return"});
  ASSERT_TRUE(ProgramDriver::WaitUntil([&] { return !driver_->Opened().empty(); }, 10));
  EXPECT_THAT(driver_->Opened(), ElementsAre(driver_->UserDir() + "/Log"));
  EXPECT_TRUE(ProgramDriver::Exists(driver_->UserDir() + "/Log"));

  UseMenu(kFileTitle, kLanguageEnglish, {"Down", "Down", "Down", "Down", "Return"});
  EXPECT_EQ(driver_->WaitForExit(10), 0);
  EXPECT_THAT(ReadFile(driver_->SettingsPath()),
              HasSubstr("<last-output-dir>" + driver_->OutputDir() + "</last-output-dir>"));
}

}  // namespace
