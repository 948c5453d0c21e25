#include "e2e_fixture.h"

#include <wx/filesys.h>
#include <wx/fs_arc.h>

#include "common/app_util.h"
#include "common/image_util.h"
#include "domain/skin_layout.h"
#include "domain/skin_layout_reader.h"

namespace {
const char kProductName[] = "Kestrova Quillbox";
}  // namespace

void EndToEndTest::SetUpTestSuite() {
  static bool loaded = false;
  if (loaded) return;
  wxInitAllImageHandlers();
  wxFileSystem::AddHandler(new wxArchiveFSHandler);
  // The test reads the theme the program reads: the staged one.
  AppUtil::SetExePathForTesting(StageDir() + "/bin/quillbox");
  ASSERT_EQ(SkinLayoutReader::Load(StageDir() + "/Themes/face.xml"), 0);
  loaded = true;
}

void EndToEndTest::SetUp() { driver_ = std::make_unique<ProgramDriver>(); }

void EndToEndTest::TearDown() {
  if (HasFailure()) {
    ProgramDriver::Screenshot(std::string("failed-") +
                              testing::UnitTest::GetInstance()->current_test_info()->name());
    std::cerr << "program's error output:\n" << driver_->ErrorOutput() << "\n";
  }
  driver_.reset();
}

std::string EndToEndTest::StartProgram() {
  driver_->Start();
  window_ = driver_->WaitForWindow(kProductName, 30);
  if (!window_.empty()) window_rect_ = ProgramDriver::Geometry(window_);
  return window_;
}

wxPoint EndToEndTest::At(int x, int y) const {
  return window_rect_.GetPosition() + wxPoint(x, y);
}

wxRect EndToEndTest::Layout(const std::string& path) {
  const auto found = TheSkinLayout->find(path);
  return found == TheSkinLayout->end() ? wxRect() : *found->second;
}

wxImage EndToEndTest::Picture(const std::string& entry) {
  return ImageUtil::GetThemeBitmap(entry, wxBITMAP_TYPE_PNG).ConvertToImage();
}

wxPoint EndToEndTest::CloseButtonCentre() {
  const wxSize close = Picture("image/base/close-normal.png").GetSize();
  const int width = Picture("image/screen1.png").GetWidth();
  const int left = width + Layout("/face/titlebar/closebutton").x - close.x;
  return wxPoint(left + close.x / 2, Layout("/face/titlebar/logo").y + close.y / 2);
}

wxColour EndToEndTest::PixelOf(const wxImage& image, const wxPoint& point) {
  return wxColour(image.GetRed(point.x, point.y), image.GetGreen(point.x, point.y),
                  image.GetBlue(point.x, point.y));
}
