// The start-up's frame creation when the main window cannot be built: one message, a log
// line, no window left behind, and a null the start-up turns into a failed start.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/toplevel.h>

#include "control_test_support.h"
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

}  // namespace
