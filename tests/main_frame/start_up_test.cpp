// The start-up's frame creation when the main window cannot be built: one message, a log
// line, no window left behind, and a null the start-up turns into a failed start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/frame.h>
#include <wx/thread.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include <pthread.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>
#include <vector>

#include <domain/language_setting.h>
#include <domain/language_util.h>
#include <main_app.h>

#include "control_test_support.h"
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

// Which closing signals are taken: SIGTERM always, SIGHUP and SIGINT unless the one who
// started the program ignored them.
TEST_F(StartUpTest, ClosingSignalsKeepAnInheritedIgnore) {
  const int signals[] = {SIGTERM, SIGHUP, SIGINT};
  struct sigaction saved[3];
  for (int i = 0; i < 3; ++i) sigaction(signals[i], nullptr, &saved[i]);
  const struct {
    const char* what;
    bool ignored[3];  // SIGTERM, SIGHUP, SIGINT at start
    std::vector<int> routed;
  } cases[] = {
      {"nothing ignored", {false, false, false}, {SIGTERM, SIGHUP, SIGINT}},
      {"nohup", {false, true, false}, {SIGTERM, SIGINT}},
      {"background job", {false, false, true}, {SIGTERM, SIGHUP}},
      {"all ignored", {true, true, true}, {SIGTERM}},
  };
  for (const auto& c : cases) {
    for (int i = 0; i < 3; ++i) std::signal(signals[i], c.ignored[i] ? SIG_IGN : SIG_DFL);
    EXPECT_EQ(MainApp::ClosingSignalsToRoute(), c.routed) << c.what;
  }
  for (int i = 0; i < 3; ++i) sigaction(signals[i], &saved[i], nullptr);
}

// A top window that records where its close requests ran.
class CloseRecordingFrame : public wxFrame {
 public:
  CloseRecordingFrame() : wxFrame(nullptr, wxID_ANY, "close recorder") {
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
      ++closes_;
      on_gui_thread_ &= wxThread::IsMain();
    });
  }
  int closes_ = 0;
  bool on_gui_thread_ = true;
};

// Each closing signal closes the top window through the main loop, on the GUI thread,
// also when its handler ran on a worker thread (as the engine's children make happen).
TEST_F(StartUpTest, ClosingSignalOnAWorkerThreadClosesOnTheGuiThread) {
  const int signals[] = {SIGTERM, SIGHUP, SIGINT};
  struct sigaction saved[3];
  for (int i = 0; i < 3; ++i) {
    sigaction(signals[i], nullptr, &saved[i]);
    std::signal(signals[i], SIG_DFL);
  }
  auto* frame = new CloseRecordingFrame;
  wxWindow* const previous_top = wxTheApp->GetTopWindow();
  wxTheApp->SetTopWindow(frame);
  MainApp::RouteClosingSignals();
  for (int signal : signals) {
    SCOPED_TRACE(strsignal(signal));
    const int before = frame->closes_;
    // Aimed at the worker itself: its handler runs there, not on the GUI thread.
    std::thread worker([signal] { pthread_kill(pthread_self(), signal); });
    worker.join();
    for (int i = 0; i < 200 && frame->closes_ == before; ++i) {
      Settle();
      wxMilliSleep(10);
    }
    EXPECT_EQ(frame->closes_, before + 1);
  }
  EXPECT_TRUE(frame->on_gui_thread_);
  // The test program's own handlers of these signals are put back.
  for (int i = 0; i < 3; ++i) sigaction(signals[i], &saved[i], nullptr);
  wxTheApp->SetTopWindow(previous_top);
  frame->Destroy();
  Settle();
}

}  // namespace
