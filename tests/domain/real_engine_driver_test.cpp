// The driver with the real engine library, found beside the program as in an
// installation: small books, a broken one, Stop, and two batches in one process.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/app_util.h"
#include "domain/convert_state.h"
#include "domain/engine_library.h"
#include "domain_test_support.h"
#include "epub_builder.h"

namespace {

using Events = std::vector<int>;

std::string Utf8(const wxString& text) { return std::string(text.utf8_str()); }

#ifdef QBX_ENGINE_RENDERS
constexpr bool kEngineRenders = true;
#else
constexpr bool kEngineRenders = false;  // the engine stops after its fix-ups (status 5)
#endif

class RealEngineDriverTest : public DomainFixture {
 protected:
  void SetUp() override {
    DomainFixture::SetUp();
    // The program's folder is the staged bin/ folder holding the engine.
    AppUtil::SetExePathForTesting(AppUtil::GetDirOf(QBX_ENGINE_PATH) + "/quillbox");
  }
  void TearDown() override {
    AppUtil::SetExePathForTesting(wxString());
    DomainFixture::TearDown();
  }

  wxArrayString Book(const wxString& name, const std::vector<std::string>& pages) {
    const wxString path = Temp("books/" + name + ".epub");
    WriteText(path, "");
    EXPECT_TRUE(EpubBuilder::SimpleBook(pages, Utf8(name)).Write(Utf8(path)));
    return Cells(path, name);
  }
  wxArrayString Broken(const wxString& name) {
    const wxString path = Temp("books/" + name + ".epub");
    WriteText(path, "not a zip archive");
    return Cells(path, name);
  }
  wxString Output(const wxString& name) const { return output_dir_ + "/" + name + ".pdf"; }

  // Reports rise (a page report may repeat the one before) and end as the engine's
  // outcome says; a failed book ends in "Failed".
  void ExpectConverted(int row, const wxString& name) {
    const Events events = recorder_.Of(row);
    ASSERT_GE(events.size(), 3u) << row;
    EXPECT_EQ(events.front(), 5);
    Events progress(events.begin(), events.end() - (kEngineRenders ? 0 : 1));
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end())) << row;
    if (kEngineRenders) {
      EXPECT_EQ(events.back(), 100);
      EXPECT_EQ(ReadText(Output(name)).rfind("%PDF", 0), 0u);
    } else {
      EXPECT_EQ(progress.back(), 20);
      EXPECT_EQ(events.back(), -RENDER_FAILED);
    }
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
  EXPECT_EQ(first, kEngineRenders ? 3 : 0);
  ExpectConverted(0, "one");
  ExpectConverted(1, "two");
  EXPECT_EQ(recorder_.Of(2), Events{-RENDER_FAILED});  // not unpacked: no report at all
  ExpectConverted(3, "three");
  EXPECT_EQ(recorder_.RowOrder(), (std::vector<int>{0, 1, 2, 3}));

  // A second batch, on a thread of its own, in the same process.
  recorder_.row_events.clear();
  EXPECT_EQ(RunBatch({{5, Book("again", {"Once more."})}}), kEngineRenders ? 1 : 0);
  ExpectConverted(5, "again");

  const std::vector<std::string> lines = NewLogLines();
  const auto book_line = [&](const wxString& name, int status) {
    return Utf8(Temp("books/" + name + ".epub") + " [" + Output(name) + "] [") +
           std::to_string(status) + "]";
  };
  const int status = kEngineRenders ? 0 : 5;
  EXPECT_EQ(lines, (std::vector<std::string>{"Begin [] [0]", book_line("one", status),
                                             book_line("two", status), book_line("broken", 4),
                                             book_line("three", status), "Finish [] [0]",
                                             "Begin [] [0]", book_line("again", status),
                                             "Finish [] [0]"}));
}

TEST_F(RealEngineDriverTest, StopBeforeTheFirstReportEndsAfterThatBook) {
  TheConvertState = CONVERT_STOP_REQUESTED;
  const int count = RunBatch({{0, Book("one", {"First page."})}, {1, Book("two", {"Second."})}});
  EXPECT_EQ(count, kEngineRenders ? 1 : 0);
  EXPECT_EQ(recorder_.Of(0), kEngineRenders ? Events{-RENDER_STOPPED}
                                            : (Events{-RENDER_FAILED, -RENDER_STOPPED}));
  EXPECT_TRUE(recorder_.Of(1).empty());
  EXPECT_FALSE(Exists(Output("two")));
}

}  // namespace
