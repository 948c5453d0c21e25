// The engine driver against a scripted stand-in engine: per-row events, failures,
// Stop, the visiting order, output paths, page texts and the log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <wx/dir.h>
#include <wx/filename.h>

#include <common/product_info.h>
#include <domain/convert_state.h>
#include <domain/engine_location.h>
#include <domain/output_claims.h>
#include <domain/value_table.h>

#include <engine/qbx_service.h>

#include "case_blind_volume.h"
#include "domain_test_support.h"
#include "test_catalogue.h"

namespace {

using Events = std::vector<int>;
using Lines = std::vector<std::string>;

const char kGoodScript[] = "progress 5\nprogress 10\nprogress 20\nprogress 90\nprogress 100\n";

// The script line that makes the stand-in engine return status.
std::string StatusCommand(int status) { return "status " + std::to_string(status) + "\n"; }

// A book that fails after its first report.
const std::string kFailingScript = "progress 5\n" + StatusCommand(QBX_STATUS_CONVERT_FAILED);

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

class EngineDriverTest : public DomainFixture {
 protected:
  void SetUp() override {
    DomainFixture::SetUp();
    SetEngineLibraryPath(QBX_FAKE_ENGINE);
  }

  // A scripted book in the scratch folder; its row converts it to name.pdf.
  wxArrayString Book(const wxString& name, const std::string& script) {
    const wxString path = Temp("books/" + name + ".epub");
    WriteFile(path, script);
    return Cells(path, name);
  }

  wxString Output(const wxString& name) const { return output_dir_ + "/" + name + ".pdf"; }

  // The book line of the log for a row made by Book().
  std::string BookLine(const wxString& name, int status) const {
    return Utf8(Temp("books/" + name + ".epub") + " [" + Output(name) + "] [") +
           std::to_string(status) + "]";
  }

  // Every file below the scratch folder, relative to it, but the books.
  std::vector<std::string> WrittenFiles() const {
    wxArrayString files;
    wxDir::GetAllFiles(base_, &files);
    std::vector<std::string> written;
    for (const wxString& file : files) {
      const wxString relative = file.Mid(base_.size() + 1);
      if (!relative.StartsWith("books/") && !relative.StartsWith("Documents/"))
        written.push_back(Utf8(relative));
    }
    std::sort(written.begin(), written.end());
    return written;
  }
};

TEST_F(EngineDriverTest, BatchWithAFailingBook) {
  const int count = RunBatch(
      {{0, Book("a", kGoodScript)}, {1, Book("b", kFailingScript)}, {2, Book("c", kGoodScript)}});
  EXPECT_EQ(count, 2);
  EXPECT_EQ(recorder_.Of(0), (Events{5, 10, 20, 90, 100}));
  EXPECT_EQ(recorder_.Of(1), (Events{5, -RENDER_FAILED}));
  EXPECT_EQ(recorder_.Of(2), (Events{5, 10, 20, 90, 100}));
  for (const RowEvent& event : recorder_.row_events) EXPECT_EQ(event.col, 4);
  EXPECT_TRUE(Exists(Output("a")));
  EXPECT_FALSE(Exists(Output("b")));
  EXPECT_TRUE(Exists(Output("c")));
  EXPECT_EQ(NewLogLines(), (Lines{"Begin [] [0]", BookLine("a", QBX_STATUS_CONVERTED),
                                  BookLine("b", QBX_STATUS_CONVERT_FAILED),
                                  BookLine("c", QBX_STATUS_CONVERTED), "Finish [] [0]"}));
}

TEST_F(EngineDriverTest, StopEndsTheBatchAfterTheBookInProgress) {
  const struct {
    int status;
    Events first_row;
    int count;
  } cases[] = {// Published before the stop was seen: finished, not "Stop".
               {QBX_STATUS_CONVERTED, {5, 100}, 1},
               {QBX_STATUS_CONVERT_FAILED, {5, -RENDER_FAILED, -RENDER_STOPPED}, 0}};
  for (const auto& c : cases) {
    recorder_.row_events.clear();
    TheConvertState = CONVERT_RUNNING;
    wxRemoveFile(Output("a"));
    const wxString go = Temp("go" + std::to_string(c.status));
    StartBatch({{0, Book("a", "progress 5\nwait " + Utf8(go) + "\nprogress 50\nprogress 100\n" +
                                  StatusCommand(c.status))},
                {1, Book("b", kGoodScript)},
                {2, Book("c", kGoodScript)}});
    ASSERT_TRUE(WaitUntil([&] { return !recorder_.Of(0).empty(); }));
    TheConvertState = CONVERT_STOP_REQUESTED;
    WriteFile(go, "");
    EXPECT_EQ(WaitFinished(), c.count);
    // The book ran to its end unreported (no 50); the rows after it were never touched.
    EXPECT_EQ(recorder_.Of(0), c.first_row);
    EXPECT_TRUE(recorder_.Of(1).empty());
    EXPECT_TRUE(recorder_.Of(2).empty());
    EXPECT_EQ(Exists(Output("a")), c.status == QBX_STATUS_CONVERTED);
    EXPECT_FALSE(Exists(Output("b")));
  }
  EXPECT_EQ(TheConvertState.load(), CONVERT_STOP_REQUESTED);
}

TEST_F(EngineDriverTest, RowsGoInTheMapsIterationOrder) {
  EXPECT_EQ(RunBatch({{150, Book("a", kGoodScript)}, {250, Book("b", kGoodScript)}}), 2);
  EXPECT_EQ(recorder_.RowOrder(), (std::vector<int>{250, 150}));
  recorder_.row_events.clear();
  EXPECT_EQ(
      RunBatch(
          {{2, Book("c", kGoodScript)}, {0, Book("a", kGoodScript)}, {1, Book("b", kGoodScript)}}),
      3);
  EXPECT_EQ(recorder_.RowOrder(), (std::vector<int>{0, 1, 2}));
}

TEST_F(EngineDriverTest, EmptyBatchLoadsNothing) {
  SetEngineLibraryPath(Temp("no-engine/KV_QBX.1.0.0.so"));
  EXPECT_EQ(RunBatch({}), 0);
  EXPECT_TRUE(recorder_.row_events.empty());
  EXPECT_EQ(NewLogLines(), (Lines{"Begin [] [0]", "Finish [] [0]"}));
}

TEST_F(EngineDriverTest, SaveInSourceFolderWritesBesideTheBook) {
  TheValueTable[VALUE_SAVE_IN_SOURCE_DIR] = "1";
  EXPECT_EQ(RunBatch({{0, Book("a", kGoodScript)}}), 1);
  EXPECT_TRUE(Exists(Temp("books/a.pdf")));
  EXPECT_FALSE(Exists(Output("a")));
}

// The output name is the user's text: only a plain file name inside the folder, refused
// before the engine runs. A control character in it stays inside its one log line.
TEST_F(EngineDriverTest, UnusableOutputNamesFailTheirBook) {
  const std::string names[] = {"",          ".",    "..",         "a/b",
                               "../escape", "/abs", "two\nlines", std::string(252, 'n')};
  Rows rows;
  int row = 0;
  for (const std::string& name : names) {
    wxArrayString cells = Book("book" + std::to_string(row), kGoodScript);
    cells[CELL_OUTPUT_NAME] = wxString::FromUTF8(name);
    rows.push_back({row++, cells});
  }
  rows.push_back({row, Book("fine", kGoodScript)});
  EXPECT_EQ(RunBatch(rows), 1);
  for (int failed = 0; failed < row; ++failed)
    EXPECT_EQ(recorder_.Of(failed), Events{-RENDER_FAILED}) << names[failed];
  EXPECT_EQ(WrittenFiles(), std::vector<std::string>{"out/fine.pdf"});
  const Lines lines = NewLogLines();
  ASSERT_EQ(lines.size(), 2 + std::size(names) + 1);
  for (int failed = 0; failed < row; ++failed) {
    EXPECT_NE(lines[1 + failed].find("unusable output name"), std::string::npos) << failed;
    EXPECT_NE(lines[1 + failed].find("] [-1]"), std::string::npos) << failed;
  }
  EXPECT_NE(lines[3].find("unusable output name \"..\""), std::string::npos);
  EXPECT_NE(lines[7].find("unusable output name \"two\\nlines\""), std::string::npos);
}

// Two books of one batch bound for one PDF: the later fails without converting and the
// earlier PDF stays; the same book twice may write its file twice.
TEST_F(EngineDriverTest, ABookMayNotReplaceAnotherBooksPdf) {
  const wxArrayString first = Book("a", "progress 5\nprogress 100\n");
  WriteFile(Temp("other/a.epub"), "progress 7\nprogress 100\n");
  const wxArrayString same_name = Cells(Temp("other/a.epub"), "a");
  wxArrayString renamed = Book("b", kGoodScript);
  renamed[CELL_OUTPUT_NAME] = "a";
  EXPECT_EQ(RunBatch({{0, first}, {1, same_name}, {2, renamed}, {3, first}}), 2);
  EXPECT_EQ(recorder_.Of(0), (Events{5, 100}));
  EXPECT_EQ(recorder_.Of(1), Events{-RENDER_FAILED});
  EXPECT_EQ(recorder_.Of(2), Events{-RENDER_FAILED});
  EXPECT_EQ(recorder_.Of(3), (Events{5, 100}));
  EXPECT_EQ(ReadFile(Output("a")).rfind("epub=" + Utf8(Temp("books/a.epub")) + "\n", 0), 0u);
  const Lines lines = NewLogLines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[2], Utf8(Temp("other/a.epub") + " [" + Output("a") + " is already written from " +
                           Temp("books/a.epub") + "] [-1]"));
  EXPECT_EQ(lines[3].rfind(Utf8(Temp("books/b.epub")) + " [", 0), 0u) << lines[3];
  EXPECT_EQ(lines[4], BookLine("a", QBX_STATUS_CONVERTED));
}

// One file under two paths (a linked folder stands in for a case-blind disk here): the
// later book fails as for equal paths, and the earlier PDF stays.
TEST_F(EngineDriverTest, TwoPathsOfOneFileAreOneOutput) {
  TheValueTable[VALUE_SAVE_IN_SOURCE_DIR] = "1";
  const wxArrayString first = Book("a", kGoodScript);
  ASSERT_EQ(symlink(Temp("books").utf8_str(), Temp("linked").utf8_str()), 0);
  WriteFile(Temp("linked/b.epub"), kGoodScript);
  const wxArrayString same_file = Cells(Temp("linked/b.epub"), "a");
  WriteFile(Temp("linked/c.epub"), kGoodScript);
  const wxArrayString other_file = Cells(Temp("linked/c.epub"), "c");
  EXPECT_EQ(RunBatch({{0, first}, {1, same_file}, {2, other_file}}), 2);
  EXPECT_EQ(recorder_.Of(1), Events{-RENDER_FAILED});
  EXPECT_EQ(recorder_.Of(2).back(), 100);
  EXPECT_EQ(ReadFile(Temp("books/a.pdf")).rfind("epub=" + Utf8(Temp("books/a.epub")) + "\n", 0),
            0u);
  const Lines lines = NewLogLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], Utf8(Temp("linked/b.epub") + " [" + Temp("linked/a.pdf") +
                           " is already written from " + Temp("books/a.epub") + "] [-1]"));
}

// A PDF already present when the batch starts is replaced by its book (a new file): the
// new file is that book's, under every path, and the file the old one lives on as (a
// hard link kept elsewhere) is another book's to write.
TEST_F(EngineDriverTest, AReplacedPdfBelongsToItsBookAndItsOldFileNoLonger) {
  TheValueTable[VALUE_SAVE_IN_SOURCE_DIR] = "1";
  WriteFile(Temp("books/a.pdf"), "an earlier PDF");
  ASSERT_TRUE(wxFileName::Mkdir(Temp("kept")));
  ASSERT_EQ(link(Temp("books/a.pdf").utf8_str(), Temp("kept/x.pdf").utf8_str()), 0);
  ASSERT_EQ(symlink(Temp("books").utf8_str(), Temp("linked").utf8_str()), 0);
  const wxArrayString first = Book("a", kGoodScript);
  WriteFile(Temp("linked/b.epub"), kGoodScript);
  const wxArrayString same_file = Cells(Temp("linked/b.epub"), "a");
  WriteFile(Temp("kept/x.epub"), kGoodScript);
  const wxArrayString old_file = Cells(Temp("kept/x.epub"), "x");
  EXPECT_EQ(RunBatch({{0, first}, {1, same_file}, {2, old_file}}), 2);
  EXPECT_EQ(recorder_.Of(1), Events{-RENDER_FAILED});
  EXPECT_EQ(recorder_.Of(2).back(), 100);
  EXPECT_EQ(ReadFile(Temp("books/a.pdf")).rfind("epub=" + Utf8(Temp("books/a.epub")) + "\n", 0),
            0u);
  EXPECT_EQ(ReadFile(Temp("kept/x.pdf")).rfind("epub=" + Utf8(Temp("kept/x.epub")) + "\n", 0), 0u);
  const Lines lines = NewLogLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], Utf8(Temp("linked/b.epub") + " [" + Temp("linked/a.pdf") +
                           " is already written from " + Temp("books/a.epub") + "] [-1]"));
}

// On a real case-blind disk (an exFAT image) Book and book name one file: the later book
// fails as for equal names, also when the earlier one failed and wrote nothing, and the
// earlier PDF stays. Names that differ in more than letter case are two files.
TEST_F(EngineDriverTest, NamesDifferingInLetterCaseAreOneFileOnACaseBlindDisk) {
  CaseBlindVolume volume;
  const std::string reason = volume.Mount();
  if (!reason.empty()) GTEST_SKIP() << reason;
  const wxString stick = wxString::FromUTF8(volume.path());
  TheValueTable[VALUE_OUTPUT_DIR] = stick;
  EXPECT_TRUE(OutputClaims::IsCaseBlind(stick) || !wxDir(stick).HasFiles());
  const wxArrayString upper = Book("Book", kGoodScript);
  const wxArrayString lower = Book("book", kGoodScript);
  const wxArrayString shouting = Book("BOOK", kGoodScript);
  const wxArrayString failing = Book("Failing", kFailingScript);
  const wxArrayString after_failure = Book("failinG", kGoodScript);
  const wxArrayString other = Book("Book-2", kGoodScript);
  EXPECT_EQ(
      RunBatch(
          {{0, upper}, {1, lower}, {2, shouting}, {3, failing}, {4, after_failure}, {5, other}}),
      2);
  EXPECT_EQ(recorder_.Of(0).back(), 100);
  for (int row : {1, 2, 4}) EXPECT_EQ(recorder_.Of(row), Events{-RENDER_FAILED}) << row;
  EXPECT_EQ(recorder_.Of(5).back(), 100);
  EXPECT_EQ(ReadFile(stick + "/Book.pdf").rfind("epub=" + Utf8(Temp("books/Book.epub")) + "\n", 0),
            0u);
  EXPECT_TRUE(OutputClaims::IsCaseBlind(stick));
  const Lines lines = NewLogLines();
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[2],
            Utf8(Temp("books/book.epub") + " [" + stick + "/book.pdf is already written from " +
                 Temp("books/Book.epub") + "] [-1]"));
  EXPECT_EQ(lines[5],
            Utf8(Temp("books/failinG.epub") + " [" + stick +
                 "/failinG.pdf is already written from " + Temp("books/Failing.epub") + "] [-1]"));
}

// A folder where letter case counts is told from one where it does not by asking the
// file system about a name in it.
TEST_F(EngineDriverTest, AnOrdinaryFolderIsNotCaseBlind) {
  EXPECT_FALSE(OutputClaims::IsCaseBlind(Temp("empty")));
  WriteFile(Temp("plain/Book.pdf"), "x");
  EXPECT_FALSE(OutputClaims::IsCaseBlind(Temp("plain")));
  WriteFile(Temp("both/a.pdf"), "x");
  WriteFile(Temp("both/A.PDF"), "y");
  EXPECT_FALSE(OutputClaims::IsCaseBlind(Temp("both")));
}

// The output folder is checked when the book's turn comes, before anything is rendered.
TEST_F(EngineDriverTest, AMissingOrReadOnlyOutputFolderFailsTheBookAtOnce) {
  const wxString locked = Temp("locked");
  ASSERT_TRUE(wxFileName::Mkdir(locked, 0555));
  const bool can_lock = !wxIsWritable(locked);  // root writes everywhere
  for (const wxString& folder : {Temp("gone"), locked}) {
    if (folder == locked && !can_lock) continue;
    SCOPED_TRACE(std::string(folder.utf8_str()));
    TheValueTable[VALUE_OUTPUT_DIR] = folder;
    recorder_.row_events.clear();
    MarkLog();
    EXPECT_EQ(RunBatch({{0, Book("a", kGoodScript)}}), 0);
    EXPECT_EQ(recorder_.Of(0), Events{-RENDER_FAILED});
    const Lines lines = NewLogLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], Utf8(Temp("books/a.epub") +
                             " [output folder missing or not writable: " + folder + "] [-1]"));
  }
  wxFileName::Rmdir(locked);
}

TEST_F(EngineDriverTest, AnEngineThatCannotBeUsedFailsEveryBook) {
  WriteFile(Temp("not-a-library.so"), "text");
  const struct {
    wxString path;
    const char* why;
  } cases[] = {{Temp("no-engine/KV_QBX.1.0.0.so"), "cannot load the engine: "},
               {Temp("not-a-library.so"), "cannot load the engine: "},
               {QBX_FAKE_ENGINE_WITHOUT_FREE, "lacks FreeQboxService"}};
  for (const auto& c : cases) {
    SetEngineLibraryPath(c.path);
    recorder_.row_events.clear();
    MarkLog();
    EXPECT_EQ(RunBatch({{0, Book("a", kGoodScript)}, {1, Book("b", kGoodScript)}}), 0);
    EXPECT_EQ(recorder_.Of(0), Events{-RENDER_FAILED});
    EXPECT_EQ(recorder_.Of(1), Events{-RENDER_FAILED});
    EXPECT_FALSE(Exists(Output("a")));
    const Lines lines = NewLogLines();
    ASSERT_EQ(lines.size(), 4u);
    const std::string& book_line = lines[2];
    EXPECT_EQ(book_line.rfind(Utf8(Temp("books/b.epub")) + " [", 0), 0u) << book_line;
    EXPECT_NE(book_line.find(c.why), std::string::npos) << book_line;
    EXPECT_EQ(book_line.substr(book_line.size() - 6), "] [-1]") << book_line;
  }
}

// With a German catalogue active: the page texts keep their decimal point, and the
// task texts are the ones translated before the task started.
TEST_F(EngineDriverTest, PageTextsAndTaskTextsUnderAGermanCatalogue) {
  TestCatalogue german(
      Temp("Language"),
      {{"Begin", "Anfang"}, {"Finish", "Ende"}, {"Not Converted", "Nicht konvertiert"}});
  ASSERT_TRUE(german.IsActive());
  ASSERT_TRUE(german.HasGermanNumbers()) << "no de_DE.UTF-8 locale (scripts/setup.sh makes it)";
  converter_.TranslateTexts();

  EXPECT_EQ(RunBatch({{0, Book("a", kGoodScript)}}), 1);
  std::unique_ptr<FileRowInfoArray> rows(converter_.ParseFiles("/x/a.epub|"));
  EXPECT_EQ((*rows)[0].cells_[CELL_STATUS], "Nicht konvertiert");
  // The language goes away; a task started now still uses the texts it was given.
  german.Deactivate();
  EXPECT_EQ(RunBatch({{0, Book("b", StatusCommand(QBX_STATUS_CONVERT_FAILED))}}), 0);

  EXPECT_EQ(NewLogLines(),
            (Lines{"Anfang [] [0]", BookLine("a", QBX_STATUS_CONVERTED), "Ende [] [0]",
                   "Anfang [] [0]", BookLine("b", QBX_STATUS_CONVERT_FAILED), "Ende [] [0]"}));
  const std::string expected = "epub=" + Utf8(Temp("books/a.epub")) +
                               "\nwork=" + Utf8(GetUserDir()) +
                               "\ntitle=(null)\n"
                               "top=1.41cm\nbottom=1.41cm\nleft=1.41cm\nright=1.41cm\n"
                               "width=21.00cm\nheight=29.71cm\npaper=(null)\nheader=(null)\n";
  EXPECT_EQ(ReadFile(Output("a")), expected);
  converter_.TranslateTexts();
}

}  // namespace
