// The theme the build ships: every picture and layout path the windows read is there,
// every picture decodes, and the layout fits the pictures and the longest label of each
// of the seven languages, as the shipped message catalogues translate it.
#include <memory>
#include <set>

#include <gtest/gtest.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/fs_arc.h>
#include <wx/renderer.h>
#include <wx/textctrl.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "common/app_util.h"
#include "common/image_util.h"
#include "window/theme_check.h"
#include "theme_model.h"

using namespace theme_model;

namespace {

const wxString kRoot = QBX_STAGE_DIR;
const wxString kThemes = kRoot + "/Themes";

class BuiltThemeTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    wxInitAllImageHandlers();
    wxFileSystem::AddHandler(new wxArchiveFSHandler);
  }
  void SetUp() override {
    AppUtil::SetExePathForTesting(kRoot + "/bin/quillbox");
    ASSERT_TRUE(ReadLayout(kThemes + "/face.xml", &layout_));
    images_.screen = Size("image/screen1.png");
    images_.about = Size("image/base/background.png");
    images_.tool = Size("image/toolbar/add-file-normal.png");
    images_.small = Size("image/base/small-normal.png");
    images_.big = Size("image/base/big-normal.png");
    images_.close = Size("image/base/close-normal.png");
    images_.minimize = Size("image/titlebar/minimize-normal.png");
    frame_ = new wxFrame(nullptr, wxID_ANY, "theme");
    images_.radio = wxRendererNative::Get().GetCheckBoxSize(frame_);
    images_.text_ctrl_height = Rect("/face/outputwindow/textctrl").height;
  }
  void TearDown() override {
    frame_->Destroy();
    AppUtil::SetExePathForTesting(wxString());
  }

  static wxSize Size(const wxString& entry) {
    return ImageUtil::GetThemeBitmap(entry, wxBITMAP_TYPE_PNG).GetSize();
  }
  wxRect Rect(const wxString& path) const {
    const auto it = layout_.find(path);
    return it == layout_.end() ? wxRect() : it->second;
  }

  Layout layout_;
  ThemeImages images_;
  wxFrame* frame_ = nullptr;
};

TEST_F(BuiltThemeTest, ArchiveHoldsExactlyTheEntriesTheWindowsRead) {
  wxFFileInputStream file(kThemes + "/default.zip");
  ASSERT_TRUE(file.IsOk());
  wxZipInputStream zip(file);
  std::set<wxString> stored;
  for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry; entry.reset(zip.GetNextEntry())) {
    stored.insert(entry->GetName(wxPATH_UNIX));
  }
  const auto& required = ThemeCheck::RequiredEntries();
  EXPECT_EQ(required.size(), 28u);
  EXPECT_EQ(stored, std::set<wxString>(required.begin(), required.end()));
  for (const wxString& entry : required) {
    std::unique_ptr<wxBitmap> bitmap(ImageUtil::LoadThemeBitmap(entry, wxBITMAP_TYPE_PNG));
    EXPECT_TRUE(bitmap && bitmap->IsOk()) << entry;
  }
}

TEST_F(BuiltThemeTest, LayoutGivesEveryPathTheWindowsRead) {
  EXPECT_EQ(ThemeCheck::RequiredLayoutPaths().size(), 31u);
  for (const wxString& path : ThemeCheck::RequiredLayoutPaths()) {
    EXPECT_TRUE(layout_.count(path)) << path;
  }
  EXPECT_EQ(ThemeCheck::FindFault([&](const wxString& p) { return layout_.count(p) > 0; }), "");
  int reports = 0;
  ThemeCheck::SetReporter([&](const wxString&) { ++reports; });
  EXPECT_TRUE(ThemeCheck::Verify());  // against TheSkinLayout, as at start-up
  ThemeCheck::SetReporter(nullptr);
  EXPECT_EQ(reports, 0);
}

TEST_F(BuiltThemeTest, MainWindowFitsASmallScreen) {
  EXPECT_LE(images_.screen.x, 1366 - 200);
  EXPECT_LE(images_.screen.y, 768 - 100);
  EXPECT_LE(images_.about.x, images_.screen.x);
}

TEST_F(BuiltThemeTest, StripsLieInsideTheBackgroundInOrder) {
  const wxRect whole(images_.screen);
  const Screen screen = PlaceMainWindow(layout_, images_, "en");
  int bottom = 0;
  for (const Box& panel : screen.panels) {
    SCOPED_TRACE(panel.name.ToStdString());
    EXPECT_GT(panel.rect.width, 0);
    EXPECT_GT(panel.rect.height, 0);
    EXPECT_TRUE(whole.Contains(panel.rect));
    EXPECT_GE(panel.rect.y, bottom) << "overlaps the strip above";
    bottom = panel.rect.GetBottom() + 1;
  }
  EXPECT_EQ(bottom, images_.screen.y) << "the output panel reaches the bottom edge";
}

TEST_F(BuiltThemeTest, ThreeSliceImagesAreWiderThanTheirCaps) {
  struct Case {
    const char* key;
    const char* images;  // entry prefix; "-normal.png" etc. follow
  } const cases[] = {
      {"/face/toolbar/add-file-image", "image/toolbar/add-file"},
      {"/face/toolbar/add-folder-image", "image/toolbar/add-folder"},
      {"/face/toolbar/delete-image", "image/toolbar/delete"},
      {"/face/toolbar/clear-all-image", "image/toolbar/clear-all"},
      {"/face/base-button/small-button-crop", "image/base/small"},
      {"/face/base-button/big-button-crop", "image/base/big"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const wxRect slice = Rect(c.key);
    const wxSize normal = Size(wxString(c.images) + "-normal.png");
    EXPECT_EQ(Size(wxString(c.images) + "-current.png"), normal);
    EXPECT_EQ(Size(wxString(c.images) + "-pressed.png"), normal);
    EXPECT_GT(slice.x, 0);
    EXPECT_GT(slice.width, 0);
    EXPECT_LT(slice.x + slice.width, normal.x) << "no right cap";
    // The faces are composed on an opaque bitmap, so they must be opaque themselves.
    const wxImage image = ImageUtil::GetThemeBitmap(wxString(c.images) + "-normal.png",
                                                    wxBITMAP_TYPE_PNG).ConvertToImage();
    if (image.HasAlpha()) {
      for (int i = 0; i < normal.x * normal.y; ++i) ASSERT_EQ(image.GetAlpha()[i], 255);
    }
  }
  EXPECT_LE(images_.tool.y, Rect("/face/toolbar").height);
  EXPECT_GT(Rect("/face/toolbar/add-file-image").x, 4) << "the guide's icon is cut from 4 to x";
}

TEST_F(BuiltThemeTest, WindowButtonsAndLogoSitInTheTitleBar) {
  const wxRect title = Rect("/face/titlebar");
  const wxRect logo = Rect("/face/titlebar/logo");
  EXPECT_LE(logo.y + 16, title.height);
  EXPECT_EQ(images_.close.y, images_.minimize.y);
  EXPECT_LE(logo.y + images_.close.y, title.height);
  const Screen screen = PlaceMainWindow(layout_, images_, "en");
  wxRect close, minimize, text;
  for (const Box& box : screen.controls) {
    if (box.name == "/face/titlebar/closebutton") close = box.rect;
    if (box.name == "minimize") minimize = box.rect;
    if (box.name == "title") text = box.rect;
  }
  EXPECT_LE(close.GetRight(), images_.screen.x - 1);
  EXPECT_GT(minimize.x, text.GetRight() + 20);
  EXPECT_EQ(Size("application/application.png"), wxSize(80, 80));
}

TEST_F(BuiltThemeTest, TextFieldIsAsTallAsTheToolkitWantsIt) {
  wxTextCtrl* field = new wxTextCtrl(frame_, wxID_ANY, "/home/user/Documents", wxDefaultPosition,
                                     wxDefaultSize, wxTE_READONLY);
  EXPECT_GE(images_.text_ctrl_height, field->GetBestSize().y);
}

// Every language: labels fit their faces and the controls fit their panels.
TEST_F(BuiltThemeTest, LongestLabelsFitInEveryLanguage) {
  const wxRect small = Rect("/face/base-button/small-button-crop");
  const wxRect big = Rect("/face/base-button/big-button-crop");
  const wxRect tool_font = Rect("/face/toolbar/font");
  const wxRect menu = Rect("/face/menubar");
  for (const std::string& language : Languages()) {
    SCOPED_TRACE(language);
    // The labels come from the compiled catalogues the build ships.
    if (language != "en") {
      for (int label = 0; label < kLabelCount; ++label) {
        EXPECT_TRUE(IsTranslated(static_cast<Label>(label), language))
            << Text(static_cast<Label>(label), "en");
      }
    }
    const Screen screen = PlaceMainWindow(layout_, images_, language);
    std::map<wxString, wxRect> at;
    for (const Box& box : screen.controls) at[box.name] = box.rect;

    // Label heights inside the faces.
    for (Label label : {kFile, kEdit, kHelp}) {
      EXPECT_LE(Extent(Text(label, language), 10, false).y, menu.height) << "menu strip";
    }
    for (Label label : {kAddFile, kAddFolder, kDelete, kClearAll}) {
      EXPECT_LE(6 + Extent(Text(label, language), tool_font.height, tool_font.x != 0).y,
                images_.tool.y + 1);
    }
    for (Label label : {kBrowse, kOpen, kOk}) {
      EXPECT_LE(small.y + Extent(Text(label, language), 10, true).y, images_.small.y + 1);
    }
    for (Label label : {kStart, kStop}) {
      EXPECT_LE(big.y + Extent(Text(label, language), 18, true).y, images_.big.y + 2);
    }

    // Rows across the window.
    const wxRect whole(images_.screen);
    for (const Box& box : screen.controls) {
      EXPECT_TRUE(whole.Contains(box.rect)) << box.name << " " << box.label;
    }
    int menu_right = 0;
    for (const Box& box : screen.controls) {
      if (box.name == "menu") menu_right = box.rect.GetRight();
    }
    EXPECT_LT(menu_right, images_.screen.x - 40);
    EXPECT_LT(at["/face/toolbar/clear-all-image"].GetRight(), images_.screen.x - 12);
    const wxRect field = at["/face/outputwindow/textctrl"];
    EXPECT_GE(field.width, 150) << "output folder field";
    EXPECT_LT(at["open"].GetRight(), at["/face/outputwindow/start-button"].x);
    // The merge box shares the first radio button's row.
    const wxRect merge = at["merge"];
    wxRect source_radio;
    for (const Box& box : screen.controls) {
      if (box.name == "radio" && source_radio.IsEmpty()) source_radio = box.rect;
    }
    EXPECT_GT(merge.x, source_radio.GetRight() + 8) << "merge box against the radio label";
    EXPECT_FALSE(merge.Intersects(at["/face/outputwindow/start-button"])) << "merge box";
    EXPECT_FALSE(merge.Intersects(field)) << "merge box";
    const wxRect out = Rect("/face/outputwindow");
    EXPECT_LE(at["/face/outputwindow/start-button"].GetBottom(), images_.screen.y - 8);
    EXPECT_LE(field.GetBottom(), images_.screen.y - 8);
    EXPECT_GE(at["/face/outputwindow/statictext"].y, out.y);

    // The guide stays inside the list.
    const wxRect list = Rect("/face/selectwidow");
    for (const Box& box : screen.controls) {
      if (box.name == "guide line" || box.name == "/face/selectwidow/guide") {
        EXPECT_TRUE(list.Contains(box.rect)) << box.label;
      }
    }

    // The About box.
    const wxRect about(images_.about);
    std::map<wxString, wxRect> about_at;
    for (const Box& box : PlaceAboutBox(layout_, images_, language)) {
      EXPECT_TRUE(about.Contains(box.rect)) << box.name;
      about_at[box.name] = box.rect;
    }
    EXPECT_GT(about_at["ok"].y, about_at["link"].GetBottom());
    EXPECT_GT(about_at["minimize"].x, about_at["title"].GetRight());
  }
}

}  // namespace
