// The main window as the program builds it: its size, shape and icon, where each panel
// stands, and the close that saves the settings and ends the process.
#include <cstdio>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/filename.h>

#include <common/product_info.h>
#include <common/theme_names.h>
#include <domain/domain_config.h>
#include <domain/domain_convert_quillbox.h>
#include <domain/skin_layout.h>
#include <domain/value_table.h>
#include <window/base/pn_bitmap_button.h>
#include <window/base/round_shape.h>
#include <window/base/tm_piece_window.h>
#include <window/output_window.h>
#include <window/select_window.h>

#include "control_test_support.h"
#include "main_frame_fixture.h"
#include "test_files_wx.h"

using testing::HasSubstr;

namespace {

class MainFrameBuildTest : public MainFrameTest {
 protected:
  wxSize Screen() const { return PictureSize(ThemePicture::kScreen); }
  // The strip (x, y, W - x, height) of a layout key, x 0 when it spans the whole width.
  wxRect Strip(const wxString& key, bool from_left_edge) const {
    const wxRect r = Layout(key);
    const int x = from_left_edge ? 0 : r.x;
    return wxRect(x, r.y, Screen().x - x, r.height);
  }
};

TEST_F(MainFrameBuildTest, FrameTakesTheSizeOfTheSkinAndNoSystemDecoration) {
  ASSERT_TRUE(BuildFrame());
  EXPECT_EQ(frame_->GetClientSize(), Screen());
  EXPECT_EQ(frame_->GetSize(), Screen());
  EXPECT_EQ(frame_->GetWindowStyleFlag(), MainFrame::kStyle);
  EXPECT_FALSE(frame_->HasFlag(wxRESIZE_BORDER | wxMAXIMIZE_BOX | wxCAPTION));
  EXPECT_EQ(frame_->GetTitle(), GetProductName());
  EXPECT_EQ(frame_->GetId(), 2000);
  EXPECT_EQ(frame_->GetIcons().GetIconCount(), 1u);
  EXPECT_TRUE(frame_->GetIcons().GetIconByIndex(0).IsOk());
  // Centred on the screen.
  const wxRect display = wxGetClientDisplayRect();
  EXPECT_NEAR(frame_->GetPosition().x, (display.width - Screen().x) / 2, 1);
  EXPECT_NEAR(frame_->GetPosition().y, (display.height - Screen().y) / 2, 1);
}

TEST_F(MainFrameBuildTest, ShapeCutsTheCornersAndKeepsTheEdges) {
  const wxSize screen = Screen();
  const wxRegion shape = RoundShape::MakeRegion(screen.x, screen.y, 10.9);
  EXPECT_EQ(MainFrame().GetCornerRadius(), static_cast<double>(10.9f));
  for (const wxPoint& corner : {wxPoint(0, 0), wxPoint(screen.x - 1, 0), wxPoint(0, screen.y - 1),
                                wxPoint(screen.x - 1, screen.y - 1), wxPoint(2, 2)}) {
    EXPECT_EQ(shape.Contains(corner), wxOutRegion) << corner.x << "," << corner.y;
  }
  for (const wxPoint& edge :
       {wxPoint(screen.x / 2, 0), wxPoint(0, screen.y / 2), wxPoint(screen.x - 1, screen.y / 2),
        wxPoint(screen.x / 2, screen.y - 1), wxPoint(11, 11)}) {
    EXPECT_EQ(shape.Contains(edge), wxInRegion) << edge.x << "," << edge.y;
  }
}

TEST_F(MainFrameBuildTest, PanelsStandWhereTheirLayoutKeysPutThem) {
  ASSERT_TRUE(BuildFrame());
  ASSERT_TRUE(Panel(2005));
  EXPECT_EQ(Panel(2005)->GetRect(), wxRect(Screen()));
  const struct {
    int id;
    wxRect rect;
  } panels[] = {
      {2001, Strip(ThemeLayout::kTitleBar, true)},
      {2002, Strip(ThemeLayout::kMenuBar, false)},
      {2003, Strip(ThemeLayout::kToolBar, false)},
      {2006, Layout(ThemeLayout::kSelectWindow)},
      // The output panel reaches the bottom edge and the full width.
      {2007, wxRect(0, Layout(ThemeLayout::kOutputWindow).y, Screen().x,
                    Screen().y - Layout(ThemeLayout::kOutputWindow).y)},
  };
  for (const auto& panel : panels) {
    SCOPED_TRACE(panel.id);
    ASSERT_TRUE(Panel(panel.id));
    EXPECT_EQ(Panel(panel.id)->GetParent(), Panel(2005));
    EXPECT_EQ(Panel(panel.id)->GetRect(), panel.rect);
  }
  // The bars reach the right edge.
  for (int id : {2001, 2002, 2003}) EXPECT_EQ(Panel(id)->GetRect().GetRight(), Screen().x - 1);
}

TEST_F(MainFrameBuildTest, PanelsShowTheirPieceOfTheSkin) {
  ASSERT_TRUE(BuildFrame());
  const wxBitmap screen = *static_cast<TmPieceWindow*>(Panel(2005))->GetBackground();
  for (int id : {2001, 2002, 2003, 2006, 2007}) {
    auto* panel = static_cast<TmPieceWindow*>(Panel(id));
    const wxPoint at = panel->GetPosition();
    const wxBitmap piece = *panel->GetBackground();
    ASSERT_EQ(piece.GetSize(), panel->GetSize());
    for (const wxPoint& p : {wxPoint(0, 0), wxPoint(piece.GetWidth() - 1, piece.GetHeight() - 1),
                             wxPoint(piece.GetWidth() / 2, piece.GetHeight() / 2)}) {
      EXPECT_EQ(PixelAt(piece, p.x, p.y), PixelAt(screen, at.x + p.x, at.y + p.y)) << id;
    }
  }
}

TEST_F(MainFrameBuildTest, FileListGetsItsColumnsOutputTypeAndConverter) {
  ASSERT_TRUE(BuildFrame());
  auto* list = static_cast<SelectWindow*>(Panel(2006));
  const wxGrid* grid = list->GetGrid();
  const struct {
    const char* label;
    int width;
  } columns[] = {{"File Name", 200}, {"Size", 100},      {"Output Type", 100}, {"Output Name", 150},
                 {"Status", 170},    {"Source Path", 0}, {"Source Dir", 0}};
  ASSERT_EQ(grid->GetNumberCols(), 7);
  for (int col = 0; col < 7; ++col) {
    EXPECT_EQ(grid->GetColLabelValue(col), columns[col].label) << col;
    EXPECT_EQ(grid->GetColSize(col), columns[col].width) << col;
  }
  EXPECT_EQ(TheValueTable[VALUE_STATUS_COLUMN], "4");
  EXPECT_EQ(TheValueTable[VALUE_OUTPUT_TYPE], "0");
  EXPECT_TRUE(dynamic_cast<DomainConvertQUILLBOX*>(list->GetConverter()));
  // A new row takes the one output type, "PDF", as its choice 0.
  wxArrayString cells;
  for (const char* text : {"a.epub", "1.0KB", "0", "a", " ", "/b/a.epub", "/b"}) cells.Add(text);
  list->AppendRow(cells);
  EXPECT_EQ(grid->GetCellValue(0, 2), "0");
  // The merge check box is hidden.
  EXPECT_FALSE(static_cast<OutputWindow*>(Panel(2007))->GetMergeBox()->IsShown());
}

TEST_F(MainFrameBuildTest, TitleBarButtonsStandAtTheFramesRightEdge) {
  ASSERT_TRUE(BuildFrame());
  const wxSize close =
      PictureSize(ThemePicture::FaceOf(ThemePicture::kCloseButton, ThemePicture::kNormal));
  const wxSize minimize =
      PictureSize(ThemePicture::FaceOf(ThemePicture::kMinimizeButton, ThemePicture::kNormal));
  const int top = Layout(ThemeLayout::kTitleLogo).y;
  const wxRect close_rect(Screen().x + Layout(ThemeLayout::kTitleCloseButton).x - close.x, top,
                          close.x, close.y);
  wxWindow* bar = Panel(2001);
  ASSERT_TRUE(bar->FindWindow(0));
  ASSERT_TRUE(bar->FindWindow(1));
  EXPECT_EQ(bar->FindWindow(0)->GetRect(), close_rect);
  EXPECT_EQ(bar->FindWindow(1)->GetRect(),
            wxRect(close_rect.x - minimize.x, top, minimize.x, minimize.y));
}

TEST_F(MainFrameBuildTest, LayoutWithoutItsEntriesStillBuildsTheWindow) {
  // Every entry the frame, its bars and its guide read. (The output panel's text buttons
  // need their slices: the start-up's theme check refuses a layout without them.)
  for (auto entry = TheSkinLayout->begin(); entry != TheSkinLayout->end();) {
    const bool keep = entry->first.StartsWith(ThemeLayout::kBigButtonSlices) ||
                      entry->first.StartsWith(ThemeLayout::kSmallButtonSlices) ||
                      entry->first.StartsWith(wxString(ThemeLayout::kOutputWindow) + "/");
    entry = keep ? std::next(entry) : TheSkinLayout->erase(entry);
  }
  ASSERT_TRUE(BuildFrame());
  EXPECT_EQ(frame_->GetClientSize(), Screen());
  for (int id : {2001, 2002, 2003, 2006, 2007}) EXPECT_TRUE(Panel(id)) << id;
  EXPECT_THAT(ReadLog(), HasSubstr(std::string("Skin layout has no ") + ThemeLayout::kTitleBar));
}

// The close handler ends the process, so each close runs in a child process of its own
// (started afresh: a forked copy would share the parent's display connection).
class MainFrameCloseTest : public MainFrameTest {
 protected:
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    MainFrameTest::SetUp();
  }

  // Settings whose output folder is gone: a save writes the default output folder.
  static void WriteOldSettings() {
    delete TheDomainConfig;  // saves: first, so the file written next stays
    WriteFile(GetSettingsFilePath(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<setting><a>/books/last</a><b>/no/such/folder</b></setting>\n");
    TheDomainConfig = new DomainConfig(GetSettingsFilePath());
  }

  static std::string Settings() { return ReadFile(GetSettingsFilePath()); }

  static void PumpEventsForever() {
    for (;;) {
      wxTheApp->Yield(true);
      wxMilliSleep(10);
    }
  }
};

TEST_F(MainFrameCloseTest, CloseButtonQueuesACloseThatSavesAndEndsWithStatusZero) {
  WriteOldSettings();
  EXPECT_EXIT(
      {
        BuildFrame();
        auto* close = static_cast<PnBitmapButton*>(Panel(2001)->FindWindow(0));
        SendMouse(close, wxEVT_LEFT_DOWN, 2, 2);
        SendMouse(close, wxEVT_LEFT_UP, 2, 2);
        // Still alive after the click: the close was queued, not handled inside it.
        fprintf(stderr, "the click returned\n");
        PumpEventsForever();
      },
      testing::ExitedWithCode(0), "the click returned");
  EXPECT_THAT(Settings(), HasSubstr(">/books/last<"));
  EXPECT_THAT(Settings(), HasSubstr(">" + GetDefaultOutputDir().ToStdString() + "<"));
}

TEST_F(MainFrameCloseTest, FailedSaveIsLoggedAndTheProcessStillEnds) {
  // A folder where the settings file belongs: nothing can be written there.
  wxRemoveFile(GetSettingsFilePath());
  wxFileName::Mkdir(GetSettingsFilePath());
  EXPECT_EXIT(
      {
        BuildFrame();
        frame_->Close(true);
      },
      testing::ExitedWithCode(0), "");
  EXPECT_THAT(ReadLog(), HasSubstr("Closing: the settings could not be written to " +
                                   GetSettingsFilePath().ToStdString()));
  wxFileName::Rmdir(GetSettingsFilePath());
}

}  // namespace
