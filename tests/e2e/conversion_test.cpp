// Converting books with the real program: books added through GTK's choosers, Start, real
// PDF files in the output folder, the rows' bars and the log's lines; Stop during a batch
// and Start again.
#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e_fixture.h"
#include "epub_builder.h"
#include "live_manual.h"

using testing::HasSubstr;

namespace fs = std::filesystem;

namespace {

// A batch of real books: Debian's live manual alone takes about ten seconds on a busy
// machine.
constexpr double kBatchPatience = 3 * ProgramDriver::kPatience;

// One book's line in the daily log: "<source> [<output>] [<status>]".
struct BookLine {
  std::string source;
  std::string output;
  std::string status;

  static BookLine Of(const std::string& text) {
    const size_t output_at = text.find(" [");
    const size_t status_at = text.rfind("] [");
    if (output_at == std::string::npos || status_at == std::string::npos) return {text, "", ""};
    return {text.substr(0, output_at), text.substr(output_at + 2, status_at - output_at - 2),
            text.substr(status_at + 3, text.size() - status_at - 4)};
  }
};

class ConversionTest : public EndToEndTest {
 protected:
  // A folder of the driver's own for the books.
  std::string BookDir(const std::string& name) {
    const std::string dir = driver_->Home() + "/" + name;
    fs::create_directories(dir);
    return dir;
  }

  std::vector<std::string> Pdfs() const {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(driver_->OutputDir(), error)) {
      if (entry.path().extension() == ".pdf") names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::string PdfText(const std::string& name) const {
    return RunCommand({"pdftotext", driver_->OutputDir() + "/" + name, "-"}).output;
  }

  // Waits until Start stands where Stop stood (as on `idle`, a screen taken before the
  // batch with the pointer off the button) and the first `rows` rows show 100 %; the
  // screen it saw.
  testing::AssertionResult WaitForBatchShown(const wxImage& idle, int rows, wxImage* screen) {
    return WaitFor("Start back and " + std::to_string(rows) + " rows at 100 %", [&] {
      *screen = ProgramDriver::Grab();
      if (!SamePicture(StartStrip(*screen), StartStrip(idle))) return false;
      for (int row = 0; row < rows; ++row) {
        if (!List().BarFull(*screen, row)) return false;
      }
      return true;
    });
  }
};

std::vector<std::string> Names(const std::vector<BookLine>& lines) {
  std::vector<std::string> names;
  for (const BookLine& line : lines) names.push_back(fs::path(line.output).filename());
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<BookLine> BookLines(const ProgramDriver::Batch& batch) {
  std::vector<BookLine> lines;
  for (const std::string& text : batch.books) lines.push_back(BookLine::Of(text));
  return lines;
}

TEST_F(ConversionTest, BooksAddedThroughTheChoosersBecomePdfFilesInTheOutputFolder) {
  const std::string english = LiveManual();
  ASSERT_FALSE(english.empty());
  const std::string small = BookDir("small books");
  ASSERT_TRUE(
      EpubBuilder::SimpleBook({"Quillbox smoke page one"}, "One").Write(small + "/one.epub"));
  ASSERT_TRUE(EpubBuilder::SimpleBook({"Quillbox smoke page two", "and its second page"}, "Two")
                  .Write(small + "/two.epub"));
  const std::string manual = BookDir("manual") + "/live-manual.en.epub";
  fs::copy_file(english, manual);

  ASSERT_TRUE(StartProgram());
  ASSERT_TRUE(AddThroughChooser(kAddFileButton, manual, 1));
  ASSERT_TRUE(AddThroughChooser(kAddFolderButton, small, 3));
  RestPointer();
  const wxImage idle = ProgramDriver::Screenshot("conversion-rows-added");

  ProgramDriver::Click(At(StartButtonPoint()));
  RestPointer();
  ASSERT_TRUE(WaitForBatchEnd(kBatchPatience));
  wxImage finished;
  EXPECT_TRUE(WaitForBatchShown(idle, 3, &finished));
  ProgramDriver::Screenshot("conversion-finished");

  EXPECT_EQ(Pdfs(), (std::vector<std::string>{"live-manual.en.pdf", "one.pdf", "two.pdf"}));
  for (const std::string& pdf : Pdfs()) {
    EXPECT_EQ(ReadFile(driver_->OutputDir() + "/" + pdf).substr(0, 5), "%PDF-") << pdf;
  }
  EXPECT_THAT(PdfText("one.pdf"), HasSubstr("Quillbox smoke page one"));
  EXPECT_THAT(PdfText("two.pdf"), HasSubstr("and its second page"));
  EXPECT_THAT(PdfText("live-manual.en.pdf"), HasSubstr("Live Systems"));

  // The log: Begin, one line per book with its source, output and status 0, Finish.
  const std::string log = driver_->LogText();
  EXPECT_THAT(log, HasSubstr("Begin [] [0]"));
  for (const std::string& book : {manual, small + "/one.epub", small + "/two.epub"}) {
    const std::string pdf = driver_->OutputDir() + "/" + fs::path(book).stem().string() + ".pdf";
    EXPECT_THAT(log, HasSubstr(book + " [" + pdf + "] [0]"));
  }
  EXPECT_LT(log.find("Begin [] [0]"), log.find("Finish [] [0]"));

  ProgramDriver::Click(At(CloseButtonCentre()));
  EXPECT_EQ(driver_->WaitForExit(), 0);
  // The folder added last is remembered.
  EXPECT_THAT(ReadFile(driver_->SettingsPath()),
              HasSubstr("<last-convert-dir>" + small + "</last-convert-dir>"));
}

// Stop ends the batch after the book in progress: the rows up to that book end at 100 %
// with their PDFs written (the book in progress ran to its end and published its PDF),
// the rows after it keep "Not Converted" untouched. Start again converts every row of
// the list in row order, the ones converted before included.
TEST_F(ConversionTest, StopEndsTheBatchAfterTheBookInProgress) {
  // Small books: each takes a while all the same (the renderers start for every book),
  // so Stop, pressed as soon as the first book shows its bar, comes before the last.
  constexpr int kBooks = 4;
  const std::string books = BookDir("batch");
  std::set<std::string> sources;
  for (int i = 0; i < kBooks; ++i) {
    const std::string n = std::to_string(i);
    const std::string path = books + "/book-" + n + ".epub";
    ASSERT_TRUE(
        EpubBuilder::SimpleBook(
            {"Book " + n + ", first page.", "Its second page.", "Its third page."}, "Book " + n)
            .Write(path));
    sources.insert(path);
  }
  ASSERT_TRUE(StartProgram());
  ASSERT_TRUE(AddThroughChooser(kAddFolderButton, books, kBooks));
  RestPointer();
  const wxImage idle = ProgramDriver::Grab();  // Start, and every row "Not Converted"

  ProgramDriver::Click(At(StartButtonPoint()));
  RestPointer();
  ASSERT_TRUE(WaitFor(
      "the first row's bar, with Stop in Start's place",
      [&] {
        const wxImage screen = ProgramDriver::Grab();
        return List().BarShare(screen, 0) > 0 && !SamePicture(StartStrip(screen), StartStrip(idle));
      },
      kBatchPatience));
  ProgramDriver::Screenshot("stop-running");
  ProgramDriver::Click(At(StartButtonPoint()));  // Stop stands where Start stood
  RestPointer();
  ASSERT_TRUE(WaitForBatchEnd(kBatchPatience));

  const std::vector<BookLine> first = BookLines(driver_->Batches().at(0));
  const int converted = static_cast<int>(first.size());
  ASSERT_GE(converted, 1);
  ASSERT_LT(converted, kBooks) << "Stop came only after the last book had begun";
  wxImage stopped;
  ASSERT_TRUE(WaitForBatchShown(idle, converted, &stopped));
  ProgramDriver::Screenshot("stop-stopped");
  for (const BookLine& line : first) {
    EXPECT_TRUE(sources.count(line.source)) << line.source;
    EXPECT_EQ(line.status, "0") << line.source;
  }
  for (int row = converted; row < kBooks; ++row) {
    EXPECT_TRUE(SamePicture(List().StatusPicture(stopped, row), List().StatusPicture(idle, row)))
        << "row " << row << " changed after the stop";
  }
  // The PDFs of the books converted, and no other.
  ASSERT_EQ(Pdfs(), Names(first));
  std::map<std::string, fs::file_time_type> written;
  for (const BookLine& line : first) written[line.output] = fs::last_write_time(line.output);

  ProgramDriver::Click(At(StartButtonPoint()));
  RestPointer();
  ASSERT_TRUE(WaitForBatchEnd(kBatchPatience, 2));
  wxImage finished;
  ASSERT_TRUE(WaitForBatchShown(idle, kBooks, &finished));
  ProgramDriver::Screenshot("stop-converted-again");

  const std::vector<BookLine> second = BookLines(driver_->Batches().at(1));
  ASSERT_EQ(second.size(), static_cast<size_t>(kBooks));
  std::set<std::string> second_sources;
  for (int row = 0; row < kBooks; ++row) {
    SCOPED_TRACE("row " + std::to_string(row));
    second_sources.insert(second[row].source);
    EXPECT_EQ(second[row].status, "0");
    // One picture for every row: the full bar under "100%".
    EXPECT_TRUE(
        SamePicture(List().StatusPicture(finished, row), List().StatusPicture(finished, 0)));
    if (row < converted) {
      // Rows in order, the stopped batch's rows first; they showed the same picture.
      EXPECT_EQ(second[row].source, first[row].source);
      EXPECT_TRUE(
          SamePicture(List().StatusPicture(stopped, row), List().StatusPicture(finished, row)));
    }
  }
  EXPECT_EQ(second_sources, sources);
  EXPECT_EQ(Pdfs(), Names(second));
  for (const auto& [pdf, time] : written) {
    EXPECT_GT(fs::last_write_time(pdf), time) << pdf << " was not written again";
  }
  driver_->Signal(SIGTERM);
  EXPECT_EQ(driver_->WaitForExit(), 0);
}

}  // namespace
