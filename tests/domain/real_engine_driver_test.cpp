// The driver with the real engine library, found beside the program as in an
// installation: small books, a broken one, Stop, and two batches in one process.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <common/app_util.h>
#include <domain/convert_state.h>
#include <domain/engine_location.h>
#include <platform/path_util.h>

#include <engine/qbx_service.h>

#include "domain_test_support.h"
#include "epub_builder.h"

namespace {

using Events = std::vector<int>;

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

class RealEngineDriverTest : public DomainFixture {
 protected:
  void SetUp() override {
    DomainFixture::SetUp();
    // The program's folder is the staged bin/ folder holding the engine.
    AppUtil::SetExePathForTesting(PathUtil::FolderOf(wxString(QBX_ENGINE_PATH)) + "/quillbox");
  }
  void TearDown() override {
    AppUtil::SetExePathForTesting(wxString());
    DomainFixture::TearDown();
  }

  wxArrayString Book(const wxString& name, const std::vector<std::string>& pages) {
    const wxString path = Temp("books/" + name + ".epub");
    WriteFile(path, "");
    EXPECT_TRUE(EpubBuilder::SimpleBook(pages, Utf8(name)).Write(Utf8(path)));
    return Cells(path, name);
  }
  wxArrayString Broken(const wxString& name) {
    const wxString path = Temp("books/" + name + ".epub");
    WriteFile(path, "not a zip archive");
    return Cells(path, name);
  }
  wxString Output(const wxString& name) const { return output_dir_ + "/" + name + ".pdf"; }

  // Reports rise from 5 to 100 (a page report may repeat the one before) and the
  // PDF is where the row said.
  void ExpectConverted(int row, const wxString& name) {
    const Events events = recorder_.Of(row);
    ASSERT_GE(events.size(), 5u) << row;
    EXPECT_EQ(events.front(), 5);
    EXPECT_TRUE(std::is_sorted(events.begin(), events.end())) << row;
    EXPECT_EQ(events.back(), 100);
    EXPECT_EQ(ReadFile(Output(name)).rfind("%PDF", 0), 0u) << row;
  }
};

TEST_F(RealEngineDriverTest, EngineIsFoundBesideTheProgram) {
  EXPECT_EQ(GetEngineLibraryPath(), QBX_ENGINE_PATH);
}

TEST_F(RealEngineDriverTest, TwoBatchesOfSmallBooks) {
  const int first = RunBatch({{0, Book("one", {"First page."})},
                              {1, Book("two", {"Page one.", "Page two.", "Page three."})},
                              {2, Broken("broken")},
                              {3, Book("three", {"Last book."})}});
  EXPECT_EQ(first, 3);
  ExpectConverted(0, "one");
  ExpectConverted(1, "two");
  EXPECT_EQ(recorder_.Of(2), Events{-RENDER_FAILED});  // not unpacked: no report at all
  ExpectConverted(3, "three");
  EXPECT_EQ(recorder_.RowOrder(), (std::vector<int>{0, 1, 2, 3}));

  // A second batch, on a thread of its own, in the same process.
  recorder_.row_events.clear();
  EXPECT_EQ(RunBatch({{5, Book("again", {"Once more."})}}), 1);
  ExpectConverted(5, "again");

  const std::vector<std::string> lines = NewLogLines();
  const auto book_line = [&](const wxString& name, int status) {
    return Utf8(Temp("books/" + name + ".epub") + " [" + Output(name) + "] [") +
           std::to_string(status) + "]";
  };
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "Begin [] [0]", book_line("one", QBX_STATUS_CONVERTED),
                       book_line("two", QBX_STATUS_CONVERTED),
                       book_line("broken", QBX_STATUS_UNPACK_FAILED),
                       book_line("three", QBX_STATUS_CONVERTED), "Finish [] [0]", "Begin [] [0]",
                       book_line("again", QBX_STATUS_CONVERTED), "Finish [] [0]"}));
}

TEST_F(RealEngineDriverTest, StopBeforeTheFirstReportEndsAfterThatBook) {
  TheConvertState = CONVERT_STOP_REQUESTED;
  const int count = RunBatch({{0, Book("one", {"First page."})}, {1, Book("two", {"Second."})}});
  EXPECT_EQ(count, 1);
  // No report reached the row while the book ran; its PDF was published, so the row
  // ends as finished.
  EXPECT_EQ(recorder_.Of(0), Events{100});
  EXPECT_EQ(ReadFile(Output("one")).rfind("%PDF", 0), 0u);
  EXPECT_TRUE(recorder_.Of(1).empty());
  EXPECT_FALSE(Exists(Output("two")));
}

}  // namespace
