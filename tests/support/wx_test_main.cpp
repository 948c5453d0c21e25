// GoogleTest main for tests that need wxWidgets. Built twice: QBX_TEST_GUI starts a GUI
// application (run under Xvfb), otherwise a console application that needs no display.
// A wx assertion fails the running test instead of opening a dialog.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/log.h>

namespace {
void FailOnAssert(const wxString& file, int line, const wxString& func, const wxString& cond,
                  const wxString& msg) {
  ADD_FAILURE() << "wx assertion " << cond.utf8_str() << " failed in " << func.utf8_str() << " at "
                << file.utf8_str() << ":" << line << ": " << msg.utf8_str();
}

#ifdef QBX_TEST_GUI
class TestApp : public wxApp {
 public:
  bool OnInit() override { return true; }
};
#endif
}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
#ifdef QBX_TEST_GUI
  wxApp::SetInstance(new TestApp);
#else
  wxApp::SetInstance(new wxAppConsole);
#endif
  // The console build's application is no wxApp: reach it through its own type.
  if (!wxEntryStart(argc, argv) || !wxAppConsole::GetInstance()->CallOnInit()) {
    fprintf(stderr, "cannot initialise wxWidgets\n");
    return 1;
  }
  wxSetAssertHandler(FailOnAssert);
  wxLog::SetActiveTarget(new wxLogStderr);
  const int result = RUN_ALL_TESTS();
  wxAppConsole::GetInstance()->OnExit();
  wxEntryCleanup();
  return result;
}
