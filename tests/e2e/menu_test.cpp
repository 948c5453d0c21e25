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
  // Help > Language > the item `steps` below the first language.
  testing::AssertionResult ChooseLanguage(int current_language, int steps) {
    std::vector<std::string> keys = {"Down", "Down", "Right"};
    for (int i = 0; i < steps; ++i) keys.push_back("Down");
    keys.push_back("Return");
    const testing::AssertionResult opened = OpenMenu(kHelpTitle, current_language);
    return opened ? UseMenuKeys(keys) : opened;
  }

  std::string LanguageFile() const { return ReadFile(driver_->UserDir() + "/language.txt"); }

  testing::AssertionResult WaitForLanguageFile(const std::string& number) {
    return WaitFor("language.txt to hold " + number, [&] { return LanguageFile() == number; });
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

  // Waits until the tool bar's labels end where `holds` wants them, with the pointer
  // resting on the list, where it lights up nothing; the screen is kept as `name`.
  template <typename Holds>
  testing::AssertionResult WaitForToolRow(const std::string& what, Holds holds,
                                          const std::string& name, int* right) {
    RestPointer();
    const testing::AssertionResult shown = WaitFor(what, [&] {
      *right = ToolRowRight(ProgramDriver::Grab());
      return holds(*right);
    });
    ProgramDriver::Screenshot(name);
    return shown;
  }
};

TEST_F(MenuTest, SwitchingToGermanAndBackRelabelsTheWindowAndIsKept) {
  ASSERT_TRUE(StartProgram());
  EXPECT_EQ(LanguageFile(), "58");
  int english = -1;
  ASSERT_TRUE(WaitForToolRow(
      "the English labels", [](int right) { return right > 0; }, "language-english", &english));

  ASSERT_TRUE(ChooseLanguage(kLanguageEnglish, 2));  // Deutsch, below the two Chinese ones
  ASSERT_TRUE(WaitForLanguageFile("89")) << LanguageFile();
  // The window is relabelled in one go.
  int german = -1;
  ASSERT_TRUE(WaitForToolRow(
      "the German labels", [&](int right) { return right != english; }, "language-german",
      &german));
  // The longer German labels push the row to the right, and it still fits the window.
  EXPECT_GT(german, english + 40);
  EXPECT_LT(german, Picture("image/screen1.png").GetWidth() - 8);

  // Kept across a restart.
  driver_->Signal(SIGTERM);
  ASSERT_EQ(driver_->WaitForExit(), 0);
  ASSERT_TRUE(StartProgram());
  int restarted = -1;
  EXPECT_TRUE(WaitForToolRow(
      "the German labels after the restart", [&](int right) { return right == german; },
      "language-german-restarted", &restarted))
      << "the labels end at " << restarted << ", not " << german;

  ASSERT_TRUE(ChooseLanguage(kLanguageGerman, 3));  // English, below Deutsch
  ASSERT_TRUE(WaitForLanguageFile("58")) << LanguageFile();
  int again = -1;
  EXPECT_TRUE(WaitForToolRow(
      "the English labels again", [&](int right) { return right == english; },
      "language-english-again", &again))
      << "the labels end at " << again << ", not " << english;
  driver_->Signal(SIGTERM);
  EXPECT_EQ(driver_->WaitForExit(), 0);
}

TEST_F(MenuTest, OpenLogFolderGoesToTheDesktopsOpenerAndExitEndsTheProgram) {
  ASSERT_TRUE(StartProgram());
  // File: Add File(s)..., Add Folder..., Open log file directory, Exit.
  ASSERT_TRUE(OpenMenu(kFileTitle, kLanguageEnglish));
  ASSERT_TRUE(UseMenuKeys({"Down", "Down", "Down", "Return"}));
  ASSERT_TRUE(WaitFor("the opener's record", [&] { return !driver_->Opened().empty(); }));
  EXPECT_THAT(driver_->Opened(), ElementsAre(driver_->UserDir() + "/Log"));
  EXPECT_TRUE(ProgramDriver::Exists(driver_->UserDir() + "/Log"));

  ASSERT_TRUE(OpenMenu(kFileTitle, kLanguageEnglish));
  ASSERT_TRUE(UseMenuKeys({"Down", "Down", "Down", "Down", "Return"}));
  EXPECT_EQ(driver_->WaitForExit(), 0);
  EXPECT_THAT(ReadFile(driver_->SettingsPath()),
              HasSubstr("<last-output-dir>" + driver_->OutputDir() + "</last-output-dir>"));
}

}  // namespace
