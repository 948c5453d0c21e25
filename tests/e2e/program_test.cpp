// The program's start, its window and the ways it ends, driven from outside.
#include <signal.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <common/theme_names.h>

#include "e2e_fixture.h"

using testing::HasSubstr;
using testing::Not;

namespace {

// A settings file whose output folder does not exist: the program replaces it by the
// default output folder, so a save that ran shows in the file.
const char kOldSettings[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<setting><a>/books/last</a><b>/no/such/folder</b></setting>\n";

// Adds to the shared end-to-end fixture the check that a close has written the settings.
class ProgramTest : public EndToEndTest {
 protected:
  // The settings as a close writes them: the last source folder kept, the output folder
  // the default one.
  void ExpectSettingsSaved() {
    const std::string settings = ReadFile(driver_->SettingsPath());
    EXPECT_THAT(settings, HasSubstr(">/books/last<"));
    // The missing output folder from kOldSettings must have been replaced by the default one, with
    // no trace of the old path left.
    EXPECT_THAT(settings, HasSubstr(">" + driver_->OutputDir() + "<"));
    EXPECT_THAT(settings, Not(HasSubstr("/no/such/folder")));
  }
};

TEST_F(ProgramTest, FirstStartMakesTheUserFilesAndShowsTheSkinnedWindow) {
  const wxImage before = ProgramDriver::Screenshot("before-start");
  // A fresh home has no Documents folder, so everything found there afterwards was made by the
  // program.
  ASSERT_FALSE(ProgramDriver::Exists(driver_->Home() + "/Documents"));
  ASSERT_TRUE(StartProgram());

  // xprop keeps a string's quotes, so the expected titles carry them too.
  EXPECT_EQ(ProgramDriver::Property(window_, "WM_NAME"), "\"Kestrova Quillbox\"");
  EXPECT_EQ(ProgramDriver::Property(window_, "_NET_WM_NAME"), "\"Kestrova Quillbox\"");
  EXPECT_THAT(ProgramDriver::Property(window_, "_NET_WM_ICON"), HasSubstr("Icon ("));
  const wxImage screen = Picture("image/screen1.png");
  EXPECT_EQ(window_rect_.GetSize(), screen.GetSize());
  // Centred on the 1600 x 1200 screen.
  EXPECT_NEAR(window_rect_.x, (before.GetWidth() - screen.GetWidth()) / 2, 1);
  EXPECT_NEAR(window_rect_.y, (before.GetHeight() - screen.GetHeight()) / 2, 1);

  for (const char* file : {"/QUILLBOX.cfg", "/page.xml", "/language.txt"}) {
    EXPECT_TRUE(ProgramDriver::Exists(driver_->UserDir() + file)) << file;
  }
  EXPECT_TRUE(ProgramDriver::Exists(driver_->OutputDir()));

  // The rounded shape: the corner pixel still shows what was there before, the top
  // middle shows the skin.
  const wxPoint top_middle(screen.GetWidth() / 2, 0);
  // Polled, since the shaped window can be drawn only after it has appeared.
  EXPECT_TRUE(WaitFor("the window drawn in its rounded shape", [&] {
    const wxImage shown = ProgramDriver::Grab();
    return PixelOf(shown, At(0, 0)) == PixelOf(before, At(0, 0)) &&
           PixelOf(shown, At(top_middle)) == PixelOf(screen, top_middle);
  }));
  ProgramDriver::Screenshot("first-start");
  driver_->Signal(SIGTERM);
  EXPECT_EQ(driver_->WaitForExit(), 0);
}

TEST_F(ProgramTest, TitleBarCloseEndsWithStatusZeroAndSavesTheSettings) {
  WriteFile(driver_->SettingsPath(), kOldSettings);
  ASSERT_TRUE(StartProgram());
  ProgramDriver::Click(At(CloseButtonCentre()));
  EXPECT_EQ(driver_->WaitForExit(), 0);
  ExpectSettingsSaved();
}

TEST_F(ProgramTest, TerminationSignalsSaveTheSettingsAsACloseDoes) {
  // Each signal gets fresh old settings and a new start by the same driver, so the three runs
  // check the same save.
  for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(strsignal(signal));
    WriteFile(driver_->SettingsPath(), kOldSettings);
    ASSERT_TRUE(StartProgram());
    driver_->Signal(signal);
    EXPECT_EQ(driver_->WaitForExit(), 0);
    ExpectSettingsSaved();
  }
}

TEST_F(ProgramTest, TerminationSignalReachesTheCloseAlsoWhileADialogIsOpen) {
  WriteFile(driver_->SettingsPath(), kOldSettings);
  ASSERT_TRUE(StartProgram());
  ProgramDriver::Click(At(ToolButtonCentre(kAddFileButton)));
  // The file chooser counts as a second top-level window; the signal is sent only once it is up.
  ASSERT_FALSE(driver_->WaitForOtherWindow(window_).empty()) << "no file chooser";
  driver_->Signal(SIGTERM);
  EXPECT_EQ(driver_->WaitForExit(), 0);
  ExpectSettingsSaved();
}

TEST_F(ProgramTest, DraggingTheTitleBarMovesTheWindow) {
  ASSERT_TRUE(StartProgram());
  // The grip is the horizontal middle of the title bar at half its height, in window coordinates
  // that At turns into screen ones.
  const wxPoint grip =
      At(Picture("image/screen1.png").GetWidth() / 2, Layout(ThemeLayout::kTitleBar).height / 2);
  EXPECT_TRUE(ProgramDriver::Drag(window_, grip, grip + wxPoint(-120, 70)));
  const wxRect moved = ProgramDriver::Geometry(window_);
  // The window must have moved by exactly the drag's offset and kept its size.
  EXPECT_EQ(moved.GetPosition(), window_rect_.GetPosition() + wxPoint(-120, 70));
  EXPECT_EQ(moved.GetSize(), window_rect_.GetSize());
  driver_->Signal(SIGTERM);
  EXPECT_EQ(driver_->WaitForExit(), 0);
}

// One way to break the theme: the command is run when `edit` is empty, otherwise `edit` rewrites
// face.xml.
struct ThemeDamage {
  const char* name;
  std::vector<std::string> command;               // run in the copied root
  std::function<bool(std::string* layout)> edit;  // or an edit of face.xml
};

// Replaces the value of one attribute of the first element named `element` in face.xml.
std::function<bool(std::string*)> SetAttribute(const std::string& element,
                                               const std::string& attribute,
                                               const std::string& value) {
  return [=](std::string* layout) {
    const size_t at = layout->find("<" + element + " ");
    if (at == std::string::npos) return false;
    const size_t name = layout->find(" " + attribute + "=\"", at);
    // An attribute found past the element's first '>' belongs to a later element, so it is
    // refused.
    if (name == std::string::npos || name > layout->find('>', at)) return false;
    // Skips the space, the name, '=' and the opening quote: for attribute "x" found at n, the
    // value starts at n + 4.
    const size_t begin = name + attribute.size() + 3;
    layout->replace(begin, layout->find('"', begin) - begin, value);
    return true;
  };
}

TEST_F(ProgramTest, DamagedThemeShowsOneMessageAndEndsWithAFailureStatus) {
  const ThemeDamage damages[] = {
      {"picture-missing",
       {"zip", "-q", "-d", "Themes/default.zip", "image/toolbar/delete-pressed.png"},
       {}},
      {"archive-missing", {"rm", "Themes/default.zip"}, {}},
      {"layout-entry-missing",
       {},
       [](std::string* layout) {
         const size_t font = layout->find("<font ");
         if (font == std::string::npos) return false;
         // Erases from "<font " through the next "/>", both included.
         layout->erase(font, layout->find("/>", font) + 2 - font);
         return true;
       }},
      // The text buttons' slices leave their pictures: refused before any window is built.
      {"small-button-slices-at-x-0", {}, SetAttribute("small-button-crop", "x", "0")},
      {"big-button-centre-too-wide", {}, SetAttribute("big-button-crop", "width", "4000")},
  };
  for (const ThemeDamage& damage : damages) {
    SCOPED_TRACE(damage.name);
    // Each damage gets a fresh copy of the staged tree, so earlier damage never carries over.
    const std::string root = driver_->CopyStage();
    if (damage.edit) {
      std::string layout = ReadFile(root + "/Themes/face.xml");
      ASSERT_TRUE(damage.edit(&layout));
      WriteFile(root + "/Themes/face.xml", layout);
    } else {
      std::vector<std::string> command = damage.command;
      for (std::string& part : command) {
        // Arguments starting with "Themes/" are made absolute within the copy, since the command
        // runs in the test's own working directory.
        if (part.rfind("Themes/", 0) == 0) part = root + "/" + part;
      }
      ASSERT_EQ(RunCommand(command).status, 0);
    }
    // The log is removed so the message found in LogText below comes from this run alone.
    std::filesystem::remove_all(driver_->UserDir() + "/Log");
    const wxImage before = ProgramDriver::Grab();
    driver_->Start();
    // The message window carries the product name as its title; being narrower than the skin
    // picture tells it apart from the main window.
    const std::string message = driver_->WaitForWindow(ProgramDriver::kProductName);
    ASSERT_FALSE(message.empty()) << "no message";
    const wxRect rect = ProgramDriver::Geometry(message);
    EXPECT_LT(rect.width, Picture("image/screen1.png").GetWidth()) << "the main window showed";
    ASSERT_TRUE(WaitForDrawn(message, before));
    ProgramDriver::Screenshot(std::string("damaged-theme-") + damage.name);
    EXPECT_EQ(driver_->Windows().size(), 1u);
    ProgramDriver::Focus(message);
    ProgramDriver::Key("Return");
    // Return answers the message; the program must then end by itself with a nonzero status, and
    // -1 would mean it was still running after the wait.
    const int status = driver_->WaitForExit();
    EXPECT_NE(status, 0);
    EXPECT_NE(status, -1) << "still running after the message was answered";
    EXPECT_THAT(driver_->LogText(), HasSubstr("the theme is damaged"));
  }
}

}  // namespace
