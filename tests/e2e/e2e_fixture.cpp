#include "e2e_fixture.h"

#include <wx/dcmemory.h>
#include <wx/filesys.h>
#include <wx/settings.h>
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
    std::cerr << "program's daily log:\n" << driver_->LogText() << "\n";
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

wxPoint EndToEndTest::ToolButtonCentre(int index) {
  static const char* const kLabels[] = {"Add File", "Add Folder", "Delete", "Clear All"};
  static const char* const kPictures[] = {"add-file", "add-folder", "delete", "clear-all"};
  const wxRect font_rect = Layout("/face/toolbar/font");
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  if (font_rect.x != 0) font.SetWeight(wxFONTWEIGHT_BOLD);
  if (font_rect.height > 0) font.SetPointSize(font_rect.height);
  wxBitmap scratch(1, 1);
  wxMemoryDC dc(scratch);
  dc.SetFont(font);
  const wxRect row = Layout("/face/toolbar/layout");
  int x = Layout("/face/toolbar").x + row.x;
  for (int i = 0;; ++i) {
    const wxString key = wxString("/face/toolbar/") + kPictures[i] + "-image";
    const wxImage face = Picture(std::string("image/toolbar/") + kPictures[i] + "-normal.png");
    const int width = face.GetWidth() - Layout(key.ToStdString()).width +
                      dc.GetTextExtent(kLabels[i]).x;
    if (i == index) return wxPoint(x + width / 2, Layout("/face/toolbar").y + face.GetHeight() / 2);
    x += width + row.width;
  }
}

wxPoint EndToEndTest::StartButtonPoint() {
  const int width = Picture("image/screen1.png").GetWidth();
  return wxPoint(width - 20 - 12, Layout("/face/outputwindow").y +
                                      Layout("/face/outputwindow/start-button").y + 20);
}

bool EndToEndTest::AddThroughChooser(int tool_button, const std::string& path) {
  driver_->Click(At(ToolButtonCentre(tool_button)));
  const std::string chooser = driver_->WaitForOtherWindow(window_, 15);
  if (chooser.empty()) return false;
  ProgramDriver::Focus(chooser);
  // A "/" opens the location field (and leaves the Recent view, where nothing can be
  // chosen); the rest waits for the field, or it would be lost.
  ProgramDriver::Key("slash");
  ProgramDriver::Pause(0.5);
  ProgramDriver::Key("ctrl+a");
  if (tool_button == kAddFolderButton) {
    // A folder is chosen from inside it: the path with "/" opens it, Return takes it.
    ProgramDriver::Type(path + "/");
    ProgramDriver::Pause(0.3);
    ProgramDriver::Key("Return");
    ProgramDriver::Pause(0.5);
  } else {
    ProgramDriver::Type(path);
    ProgramDriver::Pause(0.3);
  }
  ProgramDriver::Key("Return");
  return ProgramDriver::WaitUntil([&] { return driver_->Windows().size() == 1; }, 15);
}

bool EndToEndTest::WaitForBatchEnd(double seconds) {
  return ProgramDriver::WaitUntil(
      [&] { return driver_->LogText().find("Finish [] [0]") != std::string::npos; }, seconds);
}

wxColour EndToEndTest::PixelOf(const wxImage& image, const wxPoint& point) {
  return wxColour(image.GetRed(point.x, point.y), image.GetGreen(point.x, point.y),
                  image.GetBlue(point.x, point.y));
}
