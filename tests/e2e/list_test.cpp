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
    wxRect cell = List().Cell(row, col);
    cell.Deflate(2);
    return MeasureTextContrast(shot, cell);
  }

  // True when the folder field shows the focus: the frame above the field's white inside
  // is drawn in the accent colour. Looked at beside the field's point, where a click
  // puts the caret.
  bool FieldFocused(const wxImage& shot, const wxPoint& field) const {
    const int x = field.x + 20;
    for (int y = Layout(ThemeLayout::kOutputWindow).y + 1; y < field.y; ++y) {
      if (PixelOf(shot, At(x, y)).GetRGB() == wxWHITE->GetRGB()) {
        const wxColour frame = PixelOf(shot, At(x, y - 1));
        return frame.Blue() > frame.Red() + 60;
      }
    }
    return false;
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

  ASSERT_TRUE(StartProgram());
  ASSERT_TRUE(AddThroughChooser(kAddFileButton, book, 1));
  RestPointer();
  const wxImage idle = ProgramDriver::Grab();
  // A double click (two clicks 80 ms apart, well inside the toolkit's double-click time)
  // opens the editor; the new name is typed and the editor left open.
  const wxRect cell = List().Cell(0, FileListView::kOutputName);
  ProgramDriver::MoveTo(List().CellCentre(0, FileListView::kOutputName));
  RunCommand({"xdotool", "click", "--repeat", "2", "--delay", "80", "1"});
  wxImage opened;
  ASSERT_TRUE(WaitFor("the Output Name editor to open", [&] {
    opened = ProgramDriver::Grab();
    return List().EditorShown(opened, 0, FileListView::kOutputName);
  }));
  ProgramDriver::Key("ctrl+a");
  ProgramDriver::Type("eng-v2");
  ASSERT_TRUE(WaitFor("the typed name in the editor", [&] {
    return !SamePicture(ProgramDriver::Grab().GetSubImage(cell), opened.GetSubImage(cell));
  }));
  ProgramDriver::Screenshot("edit-open-at-start");

  ProgramDriver::Click(At(StartButtonPoint()));
  RestPointer();
  ASSERT_TRUE(WaitForBatchEnd(ProgramDriver::kPatience));
  EXPECT_TRUE(WaitFor("Start back and the row at 100 %", [&] {
    const wxImage screen = ProgramDriver::Grab();
    return SamePicture(StartStrip(screen), StartStrip(idle)) && List().BarFull(screen, 0);
  }));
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
  ASSERT_TRUE(StartProgram());
  ASSERT_TRUE(AddThroughChooser(kAddFolderButton, books, 2));

  ProgramDriver::Click(List().CellCentre(0, FileListView::kFileName));
  RestPointer();
  wxImage focused_shot;
  ASSERT_TRUE(WaitFor("the first row drawn selected", [&] {
    focused_shot = ProgramDriver::Grab();
    return Html(CellContrast(focused_shot, 0, FileListView::kFileName).background) != "#FFFFFF";
  }));
  ProgramDriver::Screenshot("selection-focused");
  const TextContrast focused = CellContrast(focused_shot, 0, FileListView::kFileName);

  // A click into the folder field takes the focus from the list; the list loses it in
  // the frame that draws the field's focus.
  const wxPoint field = FolderFieldPoint(focused_shot);
  ASSERT_NE(field, wxPoint()) << "no folder field found";
  ProgramDriver::Click(At(field));
  RestPointer();
  wxImage field_shot;
  ASSERT_TRUE(WaitFor("the folder field to show the focus", [&] {
    field_shot = ProgramDriver::Grab();
    return FieldFocused(field_shot, field);
  }));
  ProgramDriver::Screenshot("selection-unfocused");
  const TextContrast in_field = CellContrast(field_shot, 0, FileListView::kFileName);

  // Delete asks first: its message box stands over the window.
  const wxImage before_box = ProgramDriver::Grab();
  ProgramDriver::Click(At(ToolButtonCentre(kDeleteButton)));
  const std::string box = driver_->WaitForOtherWindow(window_);
  ASSERT_FALSE(box.empty());
  RestPointer();
  ASSERT_TRUE(WaitForDrawn(box, before_box));
  const TextContrast under_box = CellContrast(
      ProgramDriver::Screenshot("selection-under-message-box"), 0, FileListView::kFileName);
  ProgramDriver::Focus(box);
  ProgramDriver::Key("Escape");
  ASSERT_TRUE(
      WaitFor("the message box to close", [&] { return driver_->TopWindows().size() == 1; }));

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
  ASSERT_TRUE(StartProgram());
  const wxImage before = ProgramDriver::Grab();
  ProgramDriver::Click(At(ToolButtonCentre(kAddFolderButton)));
  const std::string chooser = driver_->WaitForOtherWindow(window_);
  ASSERT_FALSE(chooser.empty());
  ASSERT_TRUE(WaitForDrawn(chooser, before));
  ProgramDriver::Screenshot("add-folder-first-start");
  ProgramDriver::Focus(chooser);
  ProgramDriver::Key("alt+o");  // Open
  ASSERT_TRUE(WaitFor("the chooser to take the folder it shows",
                      [&] { return driver_->TopWindows().size() == 1; }));
  ASSERT_TRUE(WaitForRows(1));
  ProgramDriver::Screenshot("add-folder-home-added");

  ProgramDriver::Click(At(CloseButtonCentre()));
  EXPECT_EQ(driver_->WaitForExit(), 0);
  EXPECT_THAT(ReadFile(driver_->SettingsPath()),
              HasSubstr("<last-convert-dir>" + driver_->Home() + "</last-convert-dir>"));
}

}  // namespace
