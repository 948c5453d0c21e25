// The file list's work that shows nothing: which files are books, the row map a
// conversion is handed, and one task at a time.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/utils.h>

#include <common/custom_event_types.h>
#include <domain/convert_state.h>
#include <domain/domain_convert.h>
#include <window/file_list_tasks.h>

namespace {

using Texts = std::vector<std::string>;

Texts TextsOf(const wxArrayString& array) {
  Texts texts;
  for (const wxString& text : array) texts.push_back(std::string(text.utf8_str()));
  return texts;
}

wxArrayString Cells(const Texts& texts) {
  wxArrayString cells;
  for (const std::string& text : texts) cells.Add(wxString::FromUTF8(text));
  return cells;
}

// Frees the batch it is handed, as the product's conversion does, and takes note of the
// task's end event.
class FreeingConverter : public DomainConvert {
 public:
  FreeingConverter() {
    receiver_.Bind(EVT_CONVERT_FINISHED, [this](wxCommandEvent&) { finished = true; });
    SetWindow(&receiver_);
  }
  int Convert(void* row_map) override {
    FreeRowMap(static_cast<ConvertRowMap*>(row_map));
    ran = true;
    return 0;
  }
  // Lets the end event arrive; false when it did not within 30 s.
  bool WaitFinished() {
    for (int tries = 0; tries < 6000 && !finished; ++tries) {
      wxTheApp->ProcessPendingEvents();
      wxMilliSleep(5);
    }
    return finished;
  }
  std::atomic<bool> ran{false};
  bool finished = false;

 private:
  wxEvtHandler receiver_;
};

TEST(FileListTasks, TellsBooksByTheirExtension) {
  FileListTasks tasks;
  EXPECT_FALSE(tasks.IsAcceptedBook("/a/b.epub"));  // no converter, no books
  DomainConvert converter;
  tasks.SetConverter(&converter);
  const struct {
    const char* path;
    const char* extension;
    bool book;
  } cases[] = {
      {"/a/b.epub", "epub", true}, {"/a/B.Epub", "epub", true},
      {"/a/b.EPUB", "epub", true}, {"/a/b.tar.epub", "epub", true},
      {"/a.b/EPUB", "", false},    {"/a.epub/notes", "", false},
      {"/a/b.txt", "txt", false},  {"/a/bar|red.epub", "epub", false},  // "|" joins paths
      {"/a/.epub", "epub", true},  {"/a/b.", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FileListTasks::LowerExtension(c.path), c.extension) << c.path;
    EXPECT_EQ(tasks.IsAcceptedBook(c.path), c.book) << c.path;
  }

  wxString accepted, refused;
  const wxString chosen[] = {"/a/x.epub", "/a/notes.txt", "/b/Y.EPUB", "/a/README"};
  tasks.SortOutChosenFiles(wxArrayString(4, chosen), &accepted, &refused);
  EXPECT_EQ(accepted, "/a/x.epub|/b/Y.EPUB|");
  EXPECT_EQ(refused, "notes.txt\nREADME\n");

  EXPECT_EQ(FileListTasks::CaseBlindWildcard("EPUB files(*.epub)|*.epub"),
            "EPUB files(*.epub)|*.[eE][pP][uU][bB]");
  EXPECT_EQ(FileListTasks::CaseBlindWildcard("A|*.a;*.b2|B|*"), "A|*.[aA];*.[bB]2|B|*");
}

// A row listed twice gives one entry, with the texts of its later occurrence; the map
// gives the rows in ascending order, the order the conversion takes them in.
TEST(FileListTasks, RowMapHoldsEachRowOnce) {
  ConvertRowMap* map = FileListTasks::MakeRowMap({{4, Cells({"d.epub", "old"})},
                                                  {1, Cells({"a.epub", "a"})},
                                                  {4, Cells({"d.epub", "new"})},
                                                  {150, Cells({"z.epub", "z"})}});
  std::vector<int> rows;
  for (const auto& entry : *map) rows.push_back(entry.first);
  EXPECT_EQ(rows, (std::vector<int>{1, 4, 150}));
  EXPECT_EQ(TextsOf(*(*map)[4]), (Texts{"d.epub", "new"}));
  EXPECT_EQ(TextsOf(*(*map)[1]), (Texts{"a.epub", "a"}));
  DomainConvert().FreeRowMap(map);
}

TEST(FileListTasks, RunsOneTaskAtATime) {
  FileListTasks tasks;
  EXPECT_FALSE(tasks.CanStart());  // no converter
  FreeingConverter converter;
  tasks.SetConverter(&converter);
  ASSERT_TRUE(tasks.CanStart());

  tasks.Begin(FileListTasks::TASK_ADDING);
  EXPECT_TRUE(tasks.IsTaskRunning());
  EXPECT_FALSE(tasks.IsConverting());
  EXPECT_FALSE(tasks.CanStart());
  // Only the end of the task that runs counts.
  EXPECT_FALSE(tasks.End(FileListTasks::TASK_CONVERTING));
  EXPECT_TRUE(tasks.End(FileListTasks::TASK_ADDING));
  EXPECT_FALSE(tasks.End(FileListTasks::TASK_ADDING));
  EXPECT_TRUE(tasks.CanStart());

  TheConvertState = CONVERT_STOP_REQUESTED;
  tasks.Begin(FileListTasks::TASK_CONVERTING);
  EXPECT_EQ(TheConvertState.load(), CONVERT_RUNNING);
  tasks.StartConversion({{4, Cells({"d"})}, {1, Cells({"a"})}});
  ASSERT_TRUE(converter.WaitFinished());
  EXPECT_TRUE(converter.ran);
  // Until the list takes note of its end, the batch's rows are known.
  EXPECT_TRUE(tasks.IsInBatch(1));
  EXPECT_TRUE(tasks.IsInBatch(4));
  EXPECT_FALSE(tasks.IsInBatch(2));
  EXPECT_TRUE(tasks.End(FileListTasks::TASK_CONVERTING));
  EXPECT_FALSE(tasks.IsInBatch(4));
  EXPECT_TRUE(tasks.CanStart());
  TheConvertState = CONVERT_IDLE;
}

}  // namespace
