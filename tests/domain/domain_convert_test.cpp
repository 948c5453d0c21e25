// Books become rows: parsing joined paths, the add tasks on worker threads, the
// filter and extension tests, and what a task does when its thread cannot start.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/filename.h>

#include <common/file_util.h>
#include <common/task_context.h>
#include <domain/value_table.h>

#include "domain_test_support.h"

namespace {

using Texts = std::vector<std::string>;

// Turns each cell into a UTF-8 std::string so EXPECT_EQ can compare a whole row against a plain
// list and print readable differences.
Texts ToTexts(const wxArrayString& cells) {
  Texts texts;
  for (const wxString& cell : cells) texts.push_back(std::string(cell.utf8_str()));
  return texts;
}

// Keeps only each row's path_, in row order, so a parse can be checked without looking at the
// cells.
Texts Paths(const FileRowInfoArray& rows) {
  Texts paths;
  for (size_t i = 0; i < rows.size(); ++i) paths.push_back(std::string(rows[i].path_.utf8_str()));
  return paths;
}

class DomainConvertTest : public DomainFixture {
 protected:
  // The base SetUp runs first because Temp depends on base_. a.epub has 1536 bytes, which shows as
  // "1.5KB" (1536 / 1024). b.epub is empty, so its row asks. notes.txt fails the *.epub wildcard,
  // and c.epub sits in a subfolder that folder listings do not enter.
  void SetUp() override {
    DomainFixture::SetUp();
    TheValueTable[VALUE_OUTPUT_TYPE] = "PDF";
    WriteFile(Temp("books/a.epub"), std::string(1536, 'x'));
    WriteFile(Temp("books/b.epub"), "");
    WriteFile(Temp("books/notes.txt"), "notes");
    WriteFile(Temp("books/inner/c.epub"), "c");
  }

  // Builds the seven cells expected for a file directly under books. The fourth cell is the name
  // up to its last dot, so "a.epub" gives "a", and the status always starts as "Not Converted".
  Texts ExpectedCells(const wxString& name, const std::string& size) const {
    const wxString path = Temp("books/" + name);
    return {std::string(name.utf8_str()),
            size,
            "PDF",
            std::string(name.BeforeLast('.').utf8_str()),
            "Not Converted",
            std::string(path.utf8_str()),
            std::string(Temp("books").utf8_str())};
  }
};

// Each bar ends one path. A trailing bar adds no row, an empty string gives no rows, and two bars
// in a row give a row with an empty path.
TEST_F(DomainConvertTest, ParseFilesSplitsAtBars) {
  struct Case {
    const char* joined;
    Texts paths;
  } cases[] = {
      {"", {}},
      {"/x/a.epub", {"/x/a.epub"}},
      {"/x/a.epub|/x/b.epub|", {"/x/a.epub", "/x/b.epub"}},
      {"/x/a.epub||/x/b.epub|", {"/x/a.epub", "", "/x/b.epub"}},
  };
  for (const Case& c : cases) {
    // ParseFiles hands back an array the caller owns; the unique_ptr frees it on each pass of the
    // loop.
    std::unique_ptr<FileRowInfoArray> rows(converter_.ParseFiles(c.joined));
    EXPECT_EQ(Paths(*rows), c.paths) << c.joined;
    for (size_t i = 0; i < rows->size(); ++i) {
      EXPECT_TRUE((*rows)[i].accept_);
      EXPECT_EQ((*rows)[i].cells_.size(), size_t{FILE_ROW_CELL_COUNT});
    }
  }
}

// a.epub gives "1.5KB" with ask_ 0. The empty b.epub and the missing gone.epub both show "0.0B"
// with ask_ 1.
TEST_F(DomainConvertTest, RowsCarryTheSevenCellsAndAskForEmptyFiles) {
  std::unique_ptr<FileRowInfoArray> rows(converter_.ParseFiles(
      Temp("books/a.epub") + "|" + Temp("books/b.epub") + "|" + Temp("books/gone.epub") + "|"));
  ASSERT_EQ(rows->size(), 3u);
  EXPECT_EQ(ToTexts((*rows)[0].cells_), ExpectedCells("a.epub", "1.5KB"));
  EXPECT_EQ((*rows)[0].size_, 1536u);
  EXPECT_EQ((*rows)[0].ask_, 0);
  EXPECT_EQ(ToTexts((*rows)[1].cells_), ExpectedCells("b.epub", "0.0B"));
  EXPECT_EQ((*rows)[1].ask_, 1);
  // A path that names no file still gives a row, sized as empty.
  EXPECT_EQ(ToTexts((*rows)[2].cells_), ExpectedCells("gone.epub", "0.0B"));
  EXPECT_EQ((*rows)[2].ask_, 1);

  // Checks that copying a row keeps its path, cells and byte size.
  const FileRowInfo copy((*rows)[0]);
  EXPECT_EQ(copy.path_, (*rows)[0].path_);
  EXPECT_EQ(copy.cells_, (*rows)[0].cells_);
  EXPECT_EQ(copy.size_, (*rows)[0].size_);
}

TEST_F(DomainConvertTest, FilterAndExtensions) {
  // The filter is the description, a bar, then the wildcard, the form a file dialog takes.
  EXPECT_EQ(converter_.GetFilter(), "EPUB files(*.epub)|*.epub");
  EXPECT_EQ(converter_.GetFilterDescription(), "EPUB files(*.epub)");
  EXPECT_EQ(converter_.GetOutputExt(), ".pdf");
  ASSERT_EQ(converter_.GetWildcards().size(), 1u);
  EXPECT_EQ(converter_.GetWildcards()[0], "*.epub");
  const struct {
    const char* ext;
    bool supported;
  } cases[] = {{"epub", true}, {"EPUB", false}, {"ep", false}, {"pub", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(converter_.IsSupportedExt(c.ext), c.supported) << c.ext;
}

TEST_F(DomainConvertTest, AddTasksQueueRowsToTheReceiver) {
  // Each task is waited for before the next starts, so added[i] always belongs to the i-th task.
  StartAddTask(AddFilesThreadRun, Temp("books/a.epub") + "|" + Temp("books/b.epub") + "|");
  ASSERT_TRUE(WaitUntil([&] { return recorder_.added.size() == 1; }));
  StartAddTask(AddFolderThreadRun, Temp("books"));
  ASSERT_TRUE(WaitUntil([&] { return recorder_.added.size() == 2; }));
  // A folder that does not exist still posts EVT_FILES_ADDED, with 0 and no rows array.
  StartAddTask(AddFolderThreadRun, Temp("books/inner/none"));
  ASSERT_TRUE(WaitUntil([&] { return recorder_.added.size() == 3; }));

  // The file-list task and the folder task must give identical rows: a.epub, then b.epub.
  for (int task : {0, 1}) {
    ASSERT_EQ(recorder_.added[task].first, 1);
    const FileRowInfoArray& rows = *recorder_.added[task].second;
    ASSERT_EQ(rows.size(), 2u) << task;
    // A folder is listed by name; the subfolder is not descended.
    EXPECT_EQ(ToTexts(rows[0].cells_), ExpectedCells("a.epub", "1.5KB")) << task;
    EXPECT_EQ(ToTexts(rows[1].cells_), ExpectedCells("b.epub", "0.0B")) << task;
  }
  EXPECT_EQ(recorder_.added[2].first, 0);
  EXPECT_EQ(recorder_.added[2].second, nullptr);
}

TEST_F(DomainConvertTest, CollectFilesCountsAndJoins) {
  wxString joined = "first|";
  // CollectFiles appends each match followed by a bar and returns how many it added; text already
  // in joined is kept.
  EXPECT_EQ(converter_.CollectFiles(converter_.GetWildcards(), Temp("books/inner"), joined), 1);
  EXPECT_EQ(joined, "first|" + Temp("books/inner/c.epub") + "|");
  EXPECT_EQ(converter_.CollectFiles(converter_.GetWildcards(), Temp("missing"), joined), 0);
}

// A folder's books come in the order a file manager shows them: by name, letter case
// aside, numbers by their value.
TEST_F(DomainConvertTest, CollectFilesListsAFolderByName) {
  // The expected order puts "B.epub" before "b.epub" when names differ only in case, and sorts
  // book1, book02, Book3, book11, book18 and book100 by number value (1 < 2 < 3 < 11 < 18 < 100).
  // "apple.EPUB" is counted too, so folder matching ignores case even though IsSupportedExt does
  // not.
  const std::vector<std::string> names = {
      "book11.epub", "book02.epub", "Zeta.epub",    "book1.epub", "Book3.epub",
      "book18.epub", "apple.EPUB",  "book100.epub", "b.epub",     "B.epub"};
  for (const std::string& name : names) WriteFile(Temp("sorted/" + name), "x");
  wxString joined;
  ASSERT_EQ(converter_.CollectFiles(converter_.GetWildcards(), Temp("sorted"), joined),
            static_cast<int>(names.size()));
  std::vector<std::string> listed;
  // BeforeLast drops the trailing bar so no empty last piece appears; '\0' as the escape character
  // turns escaping off.
  for (const wxString& path : wxSplit(joined.BeforeLast('|'), '|', '\0'))
    listed.push_back(path.AfterLast('/').utf8_string());
  EXPECT_EQ(listed, (std::vector<std::string>{"apple.EPUB", "B.epub", "b.epub", "book1.epub",
                                              "book02.epub", "Book3.epub", "book11.epub",
                                              "book18.epub", "book100.epub", "Zeta.epub"}));
}

// "|" separates joined paths: a book whose path holds one is left out of a folder's list
// (and is not counted), or it would come back as two rows of wrong paths.
TEST_F(DomainConvertTest, CollectFilesSkipsPathsHoldingTheSeparator) {
  // Of the two books only z.epub is counted, because the other's name holds the separator.
  WriteFile(Temp("bars/x|y.epub"), "x");
  WriteFile(Temp("bars/z.epub"), "z");
  wxString joined;
  EXPECT_EQ(converter_.CollectFiles(converter_.GetWildcards(), Temp("bars"), joined), 1);
  EXPECT_EQ(joined, Temp("bars/z.epub") + "|");
  EXPECT_FALSE(DomainConvert::IsJoinablePath("/a|b.epub"));
  EXPECT_TRUE(DomainConvert::IsJoinablePath("/a b.epub"));

  // A folder whose own path holds a bar yields nothing, even though it contains a book.
  WriteFile(Temp("a|b/c.epub"), "c");
  joined.clear();
  EXPECT_EQ(converter_.CollectFiles(converter_.GetWildcards(), Temp("a|b"), joined), 0);
  EXPECT_TRUE(joined.empty());
}

TEST_F(DomainConvertTest, WithoutAReceiverNothingIsQueued) {
  // This converter never gets SetWindow, so its add task, row status and progress have nowhere to
  // post; pumping the queue confirms the recorder gets nothing.
  DomainConvertQUILLBOX lonely;
  lonely.AddFiles(new wxString(Temp("books/a.epub") + "|"));
  lonely.PostRowStatus(0, 4, RENDER_FAILED);
  lonely.PostProgress(5, 100, 0, 4);
  wxAppConsole::GetInstance()->ProcessPendingEvents();
  EXPECT_TRUE(recorder_.added.empty());
  EXPECT_TRUE(recorder_.row_events.empty());
}

TEST_F(DomainConvertTest, ProgressIsAnIntegerShare) {
  const struct {
    int done, total, percent;
  } cases[] = {{5, 100, 5}, {1, 3, 33}, {2, 3, 66}, {100, 100, 100}};
  for (const auto& c : cases) EXPECT_EQ(converter_.PostProgress(c.done, c.total, 7, 4), 0);
  converter_.PostRowStatus(8, 4, RENDER_STOPPED);
  // Four progress events for row 7 plus one status event for row 8 make five.
  ASSERT_TRUE(WaitUntil([&] { return recorder_.row_events.size() == 5; }));
  EXPECT_EQ(recorder_.Of(7), (std::vector<int>{5, 33, 66, 100}));
  EXPECT_EQ(recorder_.Of(8), std::vector<int>{-RENDER_STOPPED});
  EXPECT_EQ(recorder_.row_events[0].col, 4);
}

// A task whose thread never started still frees its context and reports its end.
TEST_F(DomainConvertTest, TasksThatCannotStartStillReport) {
  auto* add = new TaskContext;
  add->converter_ = &converter_;
  add->argument_ = new wxString("/x/a.epub|");
  // The start-failure handlers are called directly on the test thread. The add failure must post 1
  // with an empty rows array, and the convert failure must post a finish count of 0.
  AddFilesThreadStartFailed(add);

  auto* convert = new TaskContext;
  convert->converter_ = &converter_;
  auto* map = new ConvertRowMap(kConvertRowMapSizeHint);
  (*map)[0] = new wxArrayString(Cells("/x/a.epub", "a"));
  convert->argument_ = map;
  ConvertThreadStartFailed(convert);

  ASSERT_TRUE(
      WaitUntil([&] { return recorder_.added.size() == 1 && recorder_.finished.size() == 1; }));
  EXPECT_EQ(recorder_.added[0].first, 1);
  ASSERT_NE(recorder_.added[0].second, nullptr);
  EXPECT_TRUE(recorder_.added[0].second->empty());
  EXPECT_EQ(recorder_.finished[0], 0);
}

}  // namespace
