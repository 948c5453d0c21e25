/*
 * Sets up the main window tests: the documents folder and theme handlers once per suite, then for
 * each test a freshly loaded staged theme layout and new global config and option objects.
 * BuildFrame loads the stored language, makes the product frame, shows it and lets pending events
 * run; TearDown destroys the frame before deleting the config and option and clearing the layout.
 */
#include "main_frame_fixture.h"

#include <wx/app.h>

#include <common/app_util.h>
#include <common/file_util.h>
#include <common/image_util.h>
#include <common/product_info.h>
#include <domain/domain_config.h>
#include <domain/domain_option.h>
#include <domain/skin_layout.h>
#include <domain/skin_layout_reader.h>
#include <main_app.h>

#include "control_test_support.h"
#include "test_files_wx.h"
#include "test_installation.h"

void MainFrameTest::SetUpTestSuite() {
  CreateDocumentsFolder();
  InstallThemeHandlers();
}

void MainFrameTest::SetUp() {
  TheSkinLayout->clear();
  UseStageTheme();
  TheDomainConfig = new DomainConfig(GetSettingsFilePath());
  TheDomainOption = new DomainOption(GetProductOptionPath());
  TheDomainOption->Load();
}

void MainFrameTest::TearDown() {
  DestroyFrame();
  delete TheDomainOption;
  TheDomainOption = nullptr;
  delete TheDomainConfig;
  TheDomainConfig = nullptr;
  TheSkinLayout->clear();
  AppUtil::SetExePathForTesting(wxString());
}

void MainFrameTest::UseStageTheme() {
  UseStagedInstallation();
  TheSkinLayout->clear();
  // ASSERT in a helper ends only the helper; the test goes on unless it checks for a fatal
  // failure.
  ASSERT_EQ(SkinLayoutReader::Load(GetSkinLayoutFilePath()), 0);
}

void MainFrameTest::UseMadeTheme(ThemeFixture* theme) { theme->Install(); }

MainFrameQUILLBOX* MainFrameTest::BuildFrame() {
  // Loaded before the frame is made, so its labels come up in the stored language.
  MainApp::LoadLanguage();
  MainFrame* frame = MainApp::MakeMainFrame("MainFrameQUILLBOX", 2000, GetProductName());
  frame_ = dynamic_cast<MainFrameQUILLBOX*>(frame);
  // Any frame that is not the product frame counts as a failed build.
  if (!frame_) return nullptr;
  wxTheApp->SetTopWindow(frame_);
  frame_->Show(true);
  Settle();
  return frame_;
}

void MainFrameTest::DestroyFrame() {
  if (!frame_) return;
  // A window holding the mouse capture is released before the frame is destroyed.
  if (wxWindow* captured = wxWindow::GetCapture()) captured->ReleaseMouse();
  frame_->Destroy();
  frame_ = nullptr;
  // Destroy is deferred, so events are run to finish it.
  Settle();
}

wxWindow* MainFrameTest::Panel(int id) const { return frame_->FindWindow(id); }

wxRect MainFrameTest::Layout(const wxString& path) {
  const auto found = TheSkinLayout->find(path);
  // A missing key gives an empty rectangle, so its coordinates read as zero.
  return found == TheSkinLayout->end() ? wxRect() : *found->second;
}

wxSize MainFrameTest::PictureSize(const wxString& entry) {
  return ImageUtil::GetThemeBitmap(entry, wxBITMAP_TYPE_PNG).GetSize();
}

std::string MainFrameTest::ReadLog() { return ReadFile(FileUtil::GetLogFilePath()); }
