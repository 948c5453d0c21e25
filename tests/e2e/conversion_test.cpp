// Converting books with the real program: books added through GTK's choosers, Start, real
// PDF files in the output folder and the log's lines; Stop during a batch.
#include <signal.h>

#include <filesystem>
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
};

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

  ASSERT_FALSE(StartProgram().empty());
  ASSERT_TRUE(AddThroughChooser(kAddFileButton, manual)) << "the file chooser did not come and go";
  ASSERT_TRUE(AddThroughChooser(kAddFolderButton, small))
      << "the folder chooser did not come and go";
  ProgramDriver::Screenshot("conversion-rows-added");

  driver_->Click(At(StartButtonPoint()));
  ASSERT_TRUE(WaitForBatchEnd(120)) << driver_->LogText();
  ProgramDriver::Pause(0.5);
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

  driver_->Click(At(CloseButtonCentre()));
  EXPECT_EQ(driver_->WaitForExit(10), 0);
  // The folder added last is remembered.
  EXPECT_THAT(ReadFile(driver_->SettingsPath()),
              HasSubstr("<last-convert-dir>" + small + "</last-convert-dir>"));
}

TEST_F(ConversionTest, StopEndsTheBatchAfterTheBookInProgress) {
  const std::string english = LiveManual();
  ASSERT_FALSE(english.empty());
  const std::string books = BookDir("batch");
  const int count = 6;
  for (int i = 0; i < count; ++i) {
    fs::copy_file(english, books + "/manual-" + std::to_string(i) + ".epub");
  }
  ASSERT_FALSE(StartProgram().empty());
  ASSERT_TRUE(AddThroughChooser(kAddFolderButton, books));

  driver_->Click(At(StartButtonPoint()));
  ASSERT_TRUE(ProgramDriver::WaitUntil([&] { return !Pdfs().empty(); }, 60));
  ProgramDriver::Screenshot("stop-running");
  driver_->Click(At(StartButtonPoint()));  // Stop stands where Start stood
  ASSERT_TRUE(WaitForBatchEnd(60));
  ProgramDriver::Pause(0.5);
  ProgramDriver::Screenshot("stop-stopped");
  const size_t done = Pdfs().size();
  EXPECT_GE(done, 1u);
  EXPECT_LT(done, static_cast<size_t>(count)) << "the batch ran to its end";
  // Nothing more is written once the batch has ended.
  ProgramDriver::Pause(2);
  EXPECT_EQ(Pdfs().size(), done);

  // The program goes on: Start again converts the rest (and the stopped row again).
  driver_->Click(At(StartButtonPoint()));
  ASSERT_TRUE(ProgramDriver::WaitUntil([&] { return Pdfs().size() == count; }, 120))
      << Pdfs().size() << " of " << count;
  driver_->Signal(SIGTERM);
  EXPECT_EQ(driver_->WaitForExit(10), 0);
}

}  // namespace
