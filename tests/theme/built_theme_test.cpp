// The theme the build ships: every picture and layout path the windows read is there,
// every picture decodes, and the program's own windows, built from it in each of the
// seven languages with the shipped catalogues, keep every control inside its panel and
// clear of the others, and draw no text beyond their edges or under a control.
#include <functional>
#include <memory>
#include <set>

#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/filesys.h>
#include <wx/frame.h>
#include <wx/fs_arc.h>
#include <wx/textctrl.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include <common/app_util.h>
#include <common/image_util.h>
#include <common/theme_names.h>
#include <domain/language_setting.h>
#include <domain/skin_layout.h>
#include <window/about_dialog.h>
#include <window/base/pn_word_button.h>
#include <window/base/rk_menu_button.h>
#include <window/base/tm_piece_window.h>
#include <window/main_frame_quillbox.h>
#include <window/output_window.h>
#include <window/theme_check.h>

#include "theme_windows.h"

namespace {

const wxString kRoot = QBX_STAGE_DIR;
const wxString kThemes = kRoot + "/Themes";
const wxColour kGround(255, 0, 255);
constexpr int kMargin = 40;

wxSize Size(const wxString& entry) {
  return ImageUtil::GetThemeBitmap(entry, wxBITMAP_TYPE_PNG).GetSize();
}

wxRect Rect(const wxString& path) {
  const auto it = TheSkinLayout->find(path);
  return it == TheSkinLayout->end() || !it->second ? wxRect() : *it->second;
}

// What `draw` paints on a magenta ground kMargin wider and taller than `size`.
wxImage Paint(const wxSize& size, const std::function<void(wxDC&)>& draw) {
  wxBitmap bitmap(size.x + kMargin, size.y + kMargin, 24);
  wxMemoryDC dc(bitmap);
  dc.SetBackground(wxBrush(kGround));
  dc.Clear();
  draw(dc);
  dc.SelectObject(wxNullBitmap);
  return bitmap.ConvertToImage();
}

bool IsGround(const wxImage& image, int x, int y) {
  return image.GetRed(x, y) == kGround.Red() && image.GetGreen(x, y) == kGround.Green() &&
         image.GetBlue(x, y) == kGround.Blue();
}

// True when the painting reaches beyond `size` (text running off the window's edge).
bool SpillsOver(const wxImage& painted, const wxSize& size) {
  for (int y = 0; y < painted.GetHeight(); ++y) {
    for (int x = 0; x < painted.GetWidth(); ++x) {
      if ((x >= size.x || y >= size.y) && !IsGround(painted, x, y)) return true;
    }
  }
  return false;
}

// True when the two paintings differ inside the rectangle.
bool DiffersIn(const wxImage& a, const wxImage& b, const wxRect& rect) {
  for (int y = rect.y; y < rect.GetBottom(); ++y) {
    for (int x = rect.x; x < rect.GetRight(); ++x) {
      if (a.GetRed(x, y) != b.GetRed(x, y) || a.GetGreen(x, y) != b.GetGreen(x, y) ||
          a.GetBlue(x, y) != b.GetBlue(x, y)) {
        return true;
      }
    }
  }
  return false;
}

wxString NameOf(const wxWindow* window) {
  wxString name = window->GetClassInfo()->GetClassName();
  if (!window->GetLabel().empty()) name += " \"" + window->GetLabel() + "\"";
  return name;
}

std::vector<wxWindow*> ShownChildren(const wxWindow* parent) {
  std::vector<wxWindow*> shown;
  for (wxWindow* child : parent->GetChildren()) {
    if (child->IsShown() && !child->IsTopLevel()) shown.push_back(child);
  }
  return shown;
}

// Every shown control inside its parent and clear of its siblings, down the whole tree;
// a text button's label inside its face.
void ExpectControlsFit(const wxWindow* parent) {
  const wxRect inside(parent->GetClientSize());
  const std::vector<wxWindow*> children = ShownChildren(parent);
  for (size_t i = 0; i < children.size(); ++i) {
    const wxRect rect = children[i]->GetRect();
    EXPECT_TRUE(inside.Contains(rect)) << NameOf(children[i]) << " leaves " << NameOf(parent);
    for (size_t j = i + 1; j < children.size(); ++j) {
      EXPECT_FALSE(rect.Intersects(children[j]->GetRect()))
          << NameOf(children[i]) << " overlaps " << NameOf(children[j]);
    }
    if (auto* button = wxDynamicCast(children[i], PnWordButton)) {
      EXPECT_FALSE(
          SpillsOver(Paint(rect.GetSize(), [&](wxDC& dc) { button->Render(dc); }), rect.GetSize()))
          << NameOf(button) << ": the label runs off its face";
    }
    if (auto* title = wxDynamicCast(children[i], RkMenuButton)) {
      EXPECT_FALSE(
          SpillsOver(Paint(rect.GetSize(), [&](wxDC& dc) { title->Render(dc); }), rect.GetSize()))
          << NameOf(title) << ": the title runs off its face";
    }
    ExpectControlsFit(children[i]);
  }
}

// What a window draws itself over its background (`draw`) stays inside it and off its
// controls.
void ExpectOwnDrawingFits(const wxWindow* window, const wxBitmap& background,
                          const std::function<void(wxDC&)>& draw) {
  const wxSize size = window->GetClientSize();
  const wxImage drawn = Paint(size, draw);
  EXPECT_FALSE(SpillsOver(drawn, size)) << NameOf(window) << " draws beyond its edges";
  const wxImage plain = Paint(size, [&](wxDC& dc) { dc.DrawBitmap(background, 0, 0, false); });
  for (const wxWindow* child : ShownChildren(window)) {
    EXPECT_FALSE(DiffersIn(drawn, plain, child->GetRect()))
        << NameOf(window) << " draws under " << NameOf(child);
  }
}

class BuiltThemeTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(windows_.IsReady()); }

  MainFrameQUILLBOX* MainWindow(int language) {
    return windows_.ShowMainWindow(language, wxPoint(0, 0));
  }
  static TmPieceWindow* Panel(MainFrameQUILLBOX* frame, int id) {
    return wxDynamicCast(frame->FindWindow(id), TmPieceWindow);
  }

  ThemeWindows windows_{kRoot};
};

TEST_F(BuiltThemeTest, ArchiveHoldsExactlyTheEntriesTheWindowsRead) {
  wxFFileInputStream file(kThemes + "/default.zip");
  ASSERT_TRUE(file.IsOk());
  wxZipInputStream zip(file);
  std::set<wxString> stored;
  for (std::unique_ptr<wxZipEntry> entry(zip.GetNextEntry()); entry;
       entry.reset(zip.GetNextEntry())) {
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
    EXPECT_TRUE(TheSkinLayout->count(path)) << path;
  }
  int reports = 0;
  ThemeCheck::SetReporter([&](const wxString&) { ++reports; });
  EXPECT_TRUE(ThemeCheck::Verify());  // against TheSkinLayout, as at start-up
  ThemeCheck::SetReporter(nullptr);
  EXPECT_EQ(reports, 0);
}

TEST_F(BuiltThemeTest, MainWindowFitsASmallScreen) {
  const wxSize screen = Size(ThemePicture::kScreen);
  EXPECT_LE(screen.x, 1366 - 200);
  EXPECT_LE(screen.y, 768 - 100);
  EXPECT_LE(Size(ThemePicture::kAboutBackground).x, screen.x);
}

TEST_F(BuiltThemeTest, ThreeSliceImagesAreWiderThanTheirCaps) {
  struct Case {
    const char* slices;
    const char* pictures;
  } const cases[] = {
      {ThemeLayout::kAddFileSlices, ThemePicture::kAddFileButton},
      {ThemeLayout::kAddFolderSlices, ThemePicture::kAddFolderButton},
      {ThemeLayout::kDeleteSlices, ThemePicture::kDeleteButton},
      {ThemeLayout::kClearAllSlices, ThemePicture::kClearAllButton},
      {ThemeLayout::kSmallButtonSlices, ThemePicture::kSmallButton},
      {ThemeLayout::kBigButtonSlices, ThemePicture::kBigButton},
  };
  using ThemePicture::FaceOf;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slices);
    const wxRect slice = Rect(c.slices);
    const wxSize normal = Size(FaceOf(c.pictures, ThemePicture::kNormal));
    EXPECT_EQ(Size(FaceOf(c.pictures, ThemePicture::kCurrent)), normal);
    EXPECT_EQ(Size(FaceOf(c.pictures, ThemePicture::kPressed)), normal);
    EXPECT_GT(slice.x, 0);
    EXPECT_GT(slice.width, 0);
    EXPECT_LT(slice.x + slice.width, normal.x) << "no right cap";
    // The faces are composed on an opaque bitmap, so they must be opaque themselves.
    const wxImage image =
        ImageUtil::GetThemeBitmap(FaceOf(c.pictures, ThemePicture::kNormal), wxBITMAP_TYPE_PNG)
            .ConvertToImage();
    if (image.HasAlpha()) {
      for (int i = 0; i < normal.x * normal.y; ++i) ASSERT_EQ(image.GetAlpha()[i], 255);
    }
  }
  EXPECT_LE(Size(FaceOf(ThemePicture::kAddFileButton, ThemePicture::kNormal)).y,
            Rect(ThemeLayout::kToolBar).height);
  EXPECT_GT(Rect(ThemeLayout::kAddFileSlices).x, 4) << "the guide's icon is cut from 4 to x";
  EXPECT_EQ(Size(ThemePicture::kLogo), wxSize(80, 80));
}

TEST_F(BuiltThemeTest, TextFieldIsAsTallAsTheToolkitWantsIt) {
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "theme");
  wxTextCtrl* field = new wxTextCtrl(frame, wxID_ANY, "/home/user/Documents", wxDefaultPosition,
                                     wxDefaultSize, wxTE_READONLY);
  EXPECT_GE(Rect(ThemeLayout::kOutputTextCtrl).height, field->GetBestSize().y);
  frame->Destroy();
}

// The panels stand in strips from the top of the background to its bottom.
TEST_F(BuiltThemeTest, PanelsLieInsideTheBackgroundInOrder) {
  MainFrameQUILLBOX* frame = MainWindow(kLanguageEnglish);
  ASSERT_NE(frame, nullptr);
  const wxSize screen = Size(ThemePicture::kScreen);
  EXPECT_EQ(frame->GetClientSize(), screen);
  int bottom = 0;
  for (int id : {MainFrameQUILLBOX::kTitleBarId, MainFrameQUILLBOX::kMenuBarId,
                 MainFrameQUILLBOX::kToolBarId, MainFrameQUILLBOX::kSelectWindowId,
                 MainFrameQUILLBOX::kOutputWindowId}) {
    const wxWindow* panel = frame->FindWindow(id);
    ASSERT_NE(panel, nullptr) << id;
    const wxRect rect = panel->GetRect();
    EXPECT_GT(rect.width, 1) << id;
    EXPECT_GT(rect.height, 1) << id;
    EXPECT_TRUE(wxRect(screen).Contains(rect)) << id;
    EXPECT_GE(rect.y, bottom) << id << " overlaps the strip above";
    bottom = rect.GetBottom() + 1;
  }
  EXPECT_EQ(bottom, screen.y) << "the output panel reaches the bottom edge";
}

// Each language as the program shows it: the main window as the start-up builds it and
// the About box, with the labels of the shipped catalogues.
TEST_F(BuiltThemeTest, EveryLanguageFitsTheWindows) {
  for (const LanguageChoice& language : kLanguageChoices) {
    SCOPED_TRACE(language.code);
    MainFrameQUILLBOX* frame = MainWindow(language.number);
    ASSERT_NE(frame, nullptr);
    const wxSize screen = frame->GetClientSize();
    ExpectControlsFit(frame);

    // Title bar and output panel: the logo, the product name and the caption they draw.
    for (int id : {MainFrameQUILLBOX::kTitleBarId, MainFrameQUILLBOX::kOutputWindowId}) {
      TmPieceWindow* panel = Panel(frame, id);
      ASSERT_NE(panel, nullptr);
      ExpectOwnDrawingFits(panel, *panel->GetBackground(),
                           [&](wxDC& dc) { panel->DrawBackground(dc); });
    }
    // The guide on the empty list.
    TmPieceWindow* list = Panel(frame, MainFrameQUILLBOX::kSelectWindowId);
    ASSERT_NE(list, nullptr);
    ExpectOwnDrawingFits(list, *list->GetBackground(), [&](wxDC& dc) { frame->DrawGuide(dc); });

    // Room to spare: the menu titles and the tool buttons end well before the right edge;
    // the output folder field stays readable; nothing sits on the bottom edge.
    const wxWindow* menu = frame->FindWindow(MainFrameQUILLBOX::kMenuBarId);
    int titles_right = 0;
    for (const wxWindow* bar : ShownChildren(menu)) {
      for (const wxWindow* title : ShownChildren(bar)) {
        titles_right = std::max(titles_right, menu->GetPosition().x + bar->GetPosition().x +
                                                  title->GetRect().GetRight());
      }
    }
    EXPECT_GT(titles_right, 0);
    EXPECT_LT(titles_right, screen.x - 40) << "menu titles";
    const wxWindow* tools = frame->FindWindow(MainFrameQUILLBOX::kToolBarId);
    int tools_right = 0;
    for (const wxWindow* button : ShownChildren(tools)) {
      tools_right = std::max(tools_right, tools->GetPosition().x + button->GetRect().GetRight());
    }
    EXPECT_LT(tools_right, screen.x - 12) << "tool buttons";
    auto* output =
        wxDynamicCast(frame->FindWindow(MainFrameQUILLBOX::kOutputWindowId), OutputWindow);
    ASSERT_NE(output, nullptr);
    for (const wxWindow* control : ShownChildren(output)) {
      EXPECT_LE(control->GetRect().GetBottom(), output->GetClientSize().y - 8) << NameOf(control);
      if (wxDynamicCast(control, wxTextCtrl)) {
        EXPECT_GE(control->GetSize().x, 150) << "output folder field";
      }
    }

    // The About box, with the legal notice in the language.
    AboutDialog* about = windows_.ShowAboutBox(wxPoint(0, 0));
    ASSERT_NE(about, nullptr);
    ExpectControlsFit(about);
    ExpectOwnDrawingFits(
        about, ImageUtil::GetThemeBitmap(ThemePicture::kAboutBackground, wxBITMAP_TYPE_PNG),
        [&](wxDC& dc) { about->Render(dc); });
  }
}

}  // namespace
