/*
 * Shared fixture of the bar tests. It supplies a shaped top frame that counts close requests and
 * records iconize calls, resets the skin layout table and theme around each test, and offers
 * helpers that build a root panel and cut its background strips the way bars receive them.
 * MakeRoot sets frame_ and must come before CutStrip; CloseFrame undoes it, and TearDown calls
 * CloseFrame so each test starts with no frame and an empty layout.
 */
#include "bars_fixture.h"

#include <wx/app.h>

#include <common/app_util.h>
#include <common/file_util.h>
#include <common/image_util.h>
#include <common/product_info.h>
#include <domain/skin_layout.h>
#include <domain/skin_layout_reader.h>

#include "test_files_wx.h"
#include "test_installation.h"

TopFrame::TopFrame(const wxPoint& pos, const wxSize& size)
    : wxFrame(nullptr, wxID_ANY, "bars", pos, size, wxFRAME_SHAPED | wxBORDER_NONE) {
  // The handler only counts and never destroys the frame, so the frame stays until CloseFrame.
  Bind(wxEVT_CLOSE_WINDOW, &TopFrame::OnClose, this);
  // Made the top window, so close and language events queued to the top window reach this frame.
  wxTheApp->SetTopWindow(this);
}

void TopFrame::Iconize(bool iconize) {
  iconized_.push_back(iconize);
  wxFrame::Iconize(iconize);
}

void TopFrame::OnClose(wxCloseEvent&) { ++closes_; }

void BarsTest::SetUpTestSuite() {
  CreateDocumentsFolder();
  InstallThemeHandlers();
}

// Emptied so layout entries set by an earlier test don't carry over.
void BarsTest::SetUp() { TheSkinLayout->clear(); }

void BarsTest::TearDown() {
  CloseFrame();
  TheSkinLayout->clear();
  // Undoes the executable path that UseStageTheme's staged installation may have set.
  AppUtil::SetExePathForTesting(wxString());
}

void BarsTest::UseStageTheme() {
  UseStagedInstallation();
  // Load must return 0; the layout keys used by CutStrip come from this file.
  ASSERT_EQ(SkinLayoutReader::Load(GetSkinLayoutFilePath()), 0);
}

void BarsTest::UseMadeTheme(ThemeFixture* theme) { (theme ? theme : &theme_)->Install(); }

void BarsTest::CloseFrame() {
  if (!frame_) return;
  // A window still holding the mouse capture releases it before the frame is destroyed.
  if (wxWindow* captured = wxWindow::GetCapture()) captured->ReleaseMouse();
  // Destroy is deferred; Settle lets the pending deletion run.
  frame_->Destroy();
  frame_ = nullptr;
  Settle();
}

void BarsTest::SetLayout(const wxString& path, const wxRect& rect) {
  (*TheSkinLayout)[path] = std::make_unique<wxRect>(rect);
}

void BarsTest::RemoveLayout(const wxString& path) { TheSkinLayout->erase(path); }

wxRect BarsTest::LayoutRect(const wxString& path) {
  const auto found = TheSkinLayout->find(path);
  // A missing key gives an empty rectangle, so the strip helpers then use x and y of 0 and a
  // height of 0.
  return found == TheSkinLayout->end() ? wxRect() : *found->second;
}

TmPieceWindow* BarsTest::MakeRoot() {
  wxBitmap* screen = ImageUtil::LoadThemeBitmap("image/screen1.png", wxBITMAP_TYPE_PNG);
  EXPECT_TRUE(screen) << "the theme has no image/screen1.png";
  // Without the image, a 600 x 400 frame is used so the test can go on and report the failure.
  const wxSize size = screen ? screen->GetSize() : wxSize(600, 400);
  frame_ = new TopFrame(wxPoint(100, 80), size);
  auto* root =
      new TmPieceWindow(frame_, screen, 2005, wxPoint(0, 0), size, wxTAB_TRAVERSAL | wxBORDER_NONE);
  frame_->Show();
  Settle();
  return root;
}

wxPoint BarsTest::StripPosition(const wxString& key, bool from_left_edge) {
  const wxRect r = LayoutRect(key);
  return wxPoint(from_left_edge ? 0 : r.x, r.y);
}

wxBitmap* BarsTest::CutStrip(TmPieceWindow* root, const wxString& key, bool from_left_edge) {
  const wxRect r = LayoutRect(key);
  const wxBitmap& screen = *root->GetBackground();
  const int x = from_left_edge ? 0 : r.x;
  // With a 600-wide screen and a key rect at x 120, y 30, height 24, this crops (120, 30, 480,
  // 24); from the left edge it crops (0, 30, 600, 24).
  return ImageUtil::NewCroppedBitmap(screen, x, r.y, screen.GetWidth() - x, r.height);
}

void BarsTest::Click(wxWindow* button) {
  // Both events land at (2, 2), inside the button.
  SendMouse(button, wxEVT_LEFT_DOWN, 2, 2);
  SendMouse(button, wxEVT_LEFT_UP, 2, 2);
}

std::string BarsTest::ReadLog() { return ReadFile(FileUtil::GetLogFilePath()); }

wxImage Picture(int width, int height, const wxColour& colour) {
  wxImage image(width, height);
  image.SetRGB(wxRect(0, 0, width, height), colour.Red(), colour.Green(), colour.Blue());
  // InitAlpha on an image without a mask makes every pixel fully opaque.
  image.InitAlpha();
  return image;
}
