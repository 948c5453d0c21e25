// The start-up's frame creation when the main window cannot be built: one message, a log
// line, no window left behind, and a null the start-up turns into a failed start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/toplevel.h>

#include <csignal>
#include <filesystem>

#include "control_test_support.h"
#include "domain/language_setting.h"
#include "domain/language_util.h"
#include "main_app.h"
#include "main_frame_fixture.h"
#include "modal_dialog_recorder.h"

using testing::HasSubstr;

// A frame whose Create fails after the toolkit frame was made.
class FailingFrame : public MainFrame {
 public:
  bool Create(int id, const wxString& title) override {
    wxFrame::Create(nullptr, id, title);
    return false;
  }
  wxDECLARE_DYNAMIC_CLASS(FailingFrame);
};
wxIMPLEMENT_DYNAMIC_CLASS(FailingFrame, MainFrame);

namespace {

class StartUpTest : public MainFrameTest {
 protected:
  // MakeMainFrame of the class gives null after exactly one error message naming the
  // program, and leaves no top-level window.
  void ExpectNoFrame(const wxString& class_name, const std::string& log_text) {
    const size_t windows = wxTopLevelWindows.GetCount();
    ModalDialogRecorder dialogs;
    EXPECT_EQ(MainApp::MakeMainFrame(class_name, 2000, "Kestrova Quillbox"), nullptr);
    ASSERT_EQ(dialogs.count(), 1);
    EXPECT_EQ(dialogs.dialogs()[0].title, "Kestrova Quillbox");
    EXPECT_THAT(dialogs.LastMessage().ToStdString(),
                HasSubstr("The main window cannot be created."));
    EXPECT_TRUE(dialogs.dialogs()[0].style & wxICON_ERROR);
    Settle();
    EXPECT_EQ(wxTopLevelWindows.GetCount(), windows);
    EXPECT_THAT(ReadLog(), HasSubstr(log_text));
  }
};

TEST_F(StartUpTest, UnknownOrWrongClassGivesOneMessageAndNoFrame) {
  ExpectNoFrame("NoSuchFrame", "there is no main window class NoSuchFrame");
  // A class that exists but is no main frame.
  ExpectNoFrame("wxPanel", "there is no main window class wxPanel");
}

TEST_F(StartUpTest, FrameWhoseCreateFailsGivesOneMessageAndNoWindow) {
  ExpectNoFrame("FailingFrame", "the main window FailingFrame could not be built");
}

TEST_F(StartUpTest, MissingScreenPictureFailsBeforeAnyPanel) {
  ThemeFixture theme;
  theme.AddPicture("application/application.png", PatternImage(16, 16));
  UseMadeTheme(&theme);
  ExpectNoFrame("MainFrameQUILLBOX", "the main window MainFrameQUILLBOX could not be built");
  EXPECT_THAT(ReadLog(), HasSubstr("no background picture"));
}

TEST_F(StartUpTest, ProductFrameIsMadeByItsClassName) {
  ModalDialogRecorder dialogs;
  ASSERT_TRUE(BuildFrame());
  EXPECT_EQ(dialogs.count(), 0);
  EXPECT_STREQ(frame_->GetClassInfo()->GetClassName(), L"MainFrameQUILLBOX");
}

// The message about a damaged theme comes before the main window and speaks the
// stored language all the same.
TEST_F(StartUpTest, DamagedThemeIsReportedInTheStoredLanguage) {
  ThemeFixture theme;
  theme.AddPicture("image/screen1.png", PatternImage(16, 16));
  UseMadeTheme(&theme);
  std::filesystem::create_directory_symlink(std::string(QBX_STAGE_DIR) + "/Language",
                                            theme.folder().ToStdString() + "/Language");
  WriteLanguageSetting(kLanguageGerman);
  ModalDialogRecorder dialogs;
  EXPECT_FALSE(MainApp::LoadLanguageAndTheme());
  WriteLanguageSetting(kLanguageEnglish);
  LanguageUtil::SetLanguage(kLanguageEnglish, nullptr);
  ASSERT_EQ(dialogs.count(), 1);
  EXPECT_EQ(dialogs.LastMessage().utf8_string(),
            "Der Designdatei „" + theme.folder().utf8_string() +
                "/Themes/default.zip“ fehlt das Bild „application/application.png“, oder es "
                "kann nicht gelesen werden.\n\nBitte installieren Sie das Programm neu.");
  EXPECT_THAT(ReadLog(), HasSubstr("the theme is damaged"));
}

// The closing signals reach the application unless the one who started it ignored
// them; SIGTERM always does.
TEST_F(StartUpTest, ClosingSignalsKeepAnInheritedIgnore) {
  const int signals[] = {SIGTERM, SIGHUP, SIGINT};
  struct sigaction saved[3];
  for (int i = 0; i < 3; ++i) sigaction(signals[i], nullptr, &saved[i]);
  auto handler = [](int signal) {
    struct sigaction current = {};
    sigaction(signal, nullptr, &current);
    return current.sa_handler;
  };
  const struct {
    const char* what;
    bool ignored[3];  // SIGTERM, SIGHUP, SIGINT at start
  } cases[] = {
      {"nothing ignored", {false, false, false}},
      {"nohup", {false, true, false}},
      {"background job", {false, false, true}},
      {"all ignored", {true, true, true}},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 3; ++i) std::signal(signals[i], c.ignored[i] ? SIG_IGN : SIG_DFL);
    MainApp::RouteClosingSignals(wxTheApp);
    EXPECT_NE(handler(SIGTERM), SIG_IGN) << c.what;
    EXPECT_NE(handler(SIGTERM), SIG_DFL) << c.what;
    for (int i = 1; i < 3; ++i) {
      if (c.ignored[i]) {
        EXPECT_EQ(handler(signals[i]), SIG_IGN) << c.what << " " << signals[i];
      } else {
        EXPECT_NE(handler(signals[i]), SIG_IGN) << c.what << " " << signals[i];
        EXPECT_NE(handler(signals[i]), SIG_DFL) << c.what << " " << signals[i];
      }
    }
  }
  for (int i = 0; i < 3; ++i) sigaction(signals[i], &saved[i], nullptr);
}

}  // namespace
