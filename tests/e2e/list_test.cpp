// The real program's file list, used with the pointer and the keyboard: an Output Name
// still being edited when Start is clicked, the selection's contrast with and without
// the focus, and the folder chooser of a first start.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <common/theme_names.h>

#include "contrast.h"
#include "e2e_fixture.h"
#include "epub_builder.h"

using testing::HasSubstr;

namespace fs = std::filesystem;

namespace {

// The grid as the file list lays it out: the row numbers' and labels' strips, the rows'
// height and the visible columns' widths.
constexpr int kLabelSize = 20;
constexpr int kRowHeight = 30;
constexpr int kColumnWidths[] = {200, 100, 100, 150, 170};
enum { kFileNameColumn = 0, kOutputNameColumn = 3 };
constexpr int kDeleteButton = 2;

class ListTest : public EndToEndTest {
 protected:
  std::string BookDir(const std::string& name) {
    const std::string dir = driver_->Home() + "/" + name;
    fs::create_directories(dir);
    return dir;
  }

  static std::string Book(const std::string& path, const std::string& text) {
    EXPECT_TRUE(EpubBuilder::SimpleBook({text}, text).Write(path));
    return path;
  }

  // A cell of the list in window coordinates.
  static wxRect CellRect(int row, int col) {
    int x = kLabelSize;
    for (int c = 0; c < col; ++c) x += kColumnWidths[c];
    return wxRect(Layout(ThemeLayout::kSelectWindow).GetPosition() +
                      wxPoint(x, kLabelSize + row * kRowHeight),
                  wxSize(kColumnWidths[col], kRowHeight));
  }
  static wxPoint CellCentre(int row, int col) {
    const wxRect cell = CellRect(row, col);
    return cell.GetPosition() + wxPoint(cell.width / 2, cell.height / 2);
  }

  // A point inside the output folder field: the white run of the output panel's column
  // a third of the way across (the field spans the middle of the panel).
  wxPoint FolderFieldPoint(const wxImage& shot) const {
    const int x = window_rect_.width / 3;
    int run = 0;
    for (int y = Layout(ThemeLayout::kOutputWindow).y; y < window_rect_.height; ++y) {
      const bool white = PixelOf(shot, At(x, y)).GetRGB() == wxWHITE->GetRGB();
      run = white ? run + 1 : 0;
      if (run == 8) return wxPoint(x, y);
    }
    return wxPoint();
  }

  // The text's contrast in a cell of a screenshot, clear of the grid lines.
  TextContrast CellContrast(const wxImage& shot, int row, int col) const {
    wxRect cell = CellRect(row, col);
    cell.Deflate(2);
    cell.Offset(window_rect_.GetPosition());
    return MeasureTextContrast(shot, cell);
  }
};

std::string Html(const wxColour& colour) {
  return colour.GetAsString(wxC2S_HTML_SYNTAX).ToStdString();
}

// The skinned Start takes no focus, so an Output Name cell still being edited when Start
// is clicked must still be what the book is written as: the user's earlier eng.pdf stays.
TEST_F(ListTest, AnOutputNameStillBeingEditedIsWhatStartWrites) {
  const std::string book = Book(BookDir("books") + "/eng.epub", "The second edition");
  fs::create_directories(driver_->OutputDir());
  const std::string earlier = driver_->OutputDir() + "/eng.pdf";
  WriteFile(earlier, "the user's earlier eng.pdf");

  ASSERT_FALSE(StartProgram().empty());
  ASSERT_TRUE(AddThroughChooser(kAddFileButton, book));
  ProgramDriver::Pause(0.5);
  // A double click opens the editor; the new name is typed and the editor left open.
  ProgramDriver::MoveTo(At(CellCentre(0, kOutputNameColumn)));
  RunCommand({"xdotool", "click", "--repeat", "2", "--delay", "80", "1"});
  ProgramDriver::Pause(0.5);
  ProgramDriver::Key("ctrl+a");
  ProgramDriver::Type("eng-v2");
  ProgramDriver::Pause(0.3);
  ProgramDriver::Screenshot("edit-open-at-start");

  driver_->Click(At(StartButtonPoint()));
  ASSERT_TRUE(WaitForBatchEnd(120)) << driver_->LogText();
  ProgramDriver::Pause(0.5);
  ProgramDriver::Screenshot("edit-committed-at-start");

  const std::string written = driver_->OutputDir() + "/eng-v2.pdf";
  EXPECT_EQ(ReadFile(written).substr(0, 5), "%PDF-");
  EXPECT_EQ(ReadFile(earlier), "the user's earlier eng.pdf");
  EXPECT_THAT(driver_->LogText(), HasSubstr(book + " [" + written + "] [0]"));
}

// Selected rows read as well without the focus (the folder field or a message box has it)
// as with it: at least 4.5 : 1, measured on the screen.
TEST_F(ListTest, SelectedRowsStayReadableWithAndWithoutTheFocus) {
  const std::string books = BookDir("shelf");
  Book(books + "/first book.epub", "First");
  Book(books + "/second book.epub", "Second");
  ASSERT_FALSE(StartProgram().empty());
  ASSERT_TRUE(AddThroughChooser(kAddFolderButton, books));
  ProgramDriver::Pause(0.5);

  driver_->Click(At(CellCentre(0, kFileNameColumn)));
  ProgramDriver::MoveTo(At(CellCentre(3, kFileNameColumn)));  // the pointer off the rows
  ProgramDriver::Pause(0.5);
  const wxImage focused_shot = ProgramDriver::Screenshot("selection-focused");
  const TextContrast focused = CellContrast(focused_shot, 0, kFileNameColumn);

  // A click into the folder field takes the focus from the list.
  const wxPoint field = FolderFieldPoint(focused_shot);
  ASSERT_NE(field, wxPoint()) << "no folder field found";
  driver_->Click(At(field));
  ProgramDriver::MoveTo(At(CellCentre(3, kFileNameColumn)));
  ProgramDriver::Pause(0.8);
  const TextContrast in_field =
      CellContrast(ProgramDriver::Screenshot("selection-unfocused"), 0, kFileNameColumn);

  // Delete asks first: its message box stands over the window.
  driver_->Click(At(ToolButtonCentre(kDeleteButton)));
  const std::string box = driver_->WaitForOtherWindow(window_, 15);
  ASSERT_FALSE(box.empty());
  ProgramDriver::MoveTo(At(CellCentre(3, kFileNameColumn)));
  ProgramDriver::Pause(0.8);
  const TextContrast under_box =
      CellContrast(ProgramDriver::Screenshot("selection-under-message-box"), 0, kFileNameColumn);
  ProgramDriver::Focus(box);
  ProgramDriver::Key("Escape");
  ASSERT_TRUE(ProgramDriver::WaitUntil([&] { return driver_->Windows().size() == 1; }, 10));

  const struct {
    const char* name;
    TextContrast shown;
  } measured[] = {{"focused", focused}, {"folder field", in_field}, {"message box", under_box}};
  for (const auto& m : measured) {
    SCOPED_TRACE(m.name);
    EXPECT_GE(m.shown.ratio, 4.5);
    // The row is drawn selected (not in the white of an unselected row), the same way.
    EXPECT_NE(Html(m.shown.background), "#FFFFFF");
    EXPECT_EQ(Html(m.shown.background), Html(focused.background));
    std::cout << "selected row, " << m.name << ": " << Html(m.shown.text) << " on "
              << Html(m.shown.background) << " = " << m.shown.ratio << " : 1\n";
  }
}

// With no remembered folder, Add Folder opens in the home folder: Open takes it at once
// (in GTK's Recent view, where the chooser would otherwise start, Open is greyed out).
TEST_F(ListTest, AddFolderOnAFirstStartOpensInTheHomeFolder) {
  Book(driver_->Home() + "/at home.epub", "At home");
  ASSERT_FALSE(StartProgram().empty());
  driver_->Click(At(ToolButtonCentre(kAddFolderButton)));
  const std::string chooser = driver_->WaitForOtherWindow(window_, 15);
  ASSERT_FALSE(chooser.empty());
  ProgramDriver::Pause(1);
  ProgramDriver::Screenshot("add-folder-first-start");
  ProgramDriver::Focus(chooser);
  ProgramDriver::Key("alt+o");  // Open
  ASSERT_TRUE(ProgramDriver::WaitUntil([&] { return driver_->Windows().size() == 1; }, 10))
      << "the chooser did not take the folder it shows";
  ProgramDriver::Pause(1);
  ProgramDriver::Screenshot("add-folder-home-added");

  driver_->Click(At(CloseButtonCentre()));
  EXPECT_EQ(driver_->WaitForExit(10), 0);
  EXPECT_THAT(ReadFile(driver_->SettingsPath()),
              HasSubstr("<last-convert-dir>" + driver_->Home() + "</last-convert-dir>"));
}

}  // namespace
