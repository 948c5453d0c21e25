// The closing signals against the real program, after it had the desktop open something
// and converted books: SIGTERM, SIGHUP and SIGINT end it as the close button does (status
// 0, the settings written), also while a conversion runs. Repeated, since a lost signal
// showed only in most runs, never in all.
#include <signal.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <domain/language_setting.h>

#include "e2e_fixture.h"
#include "epub_builder.h"

using testing::HasSubstr;
using testing::Not;

namespace fs = std::filesystem;

namespace {

constexpr int kRounds = 10;

// The output folder does not exist: a save that ran replaces it by the default one.
const char kOldSettings[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<setting><a>/books/last</a><b>/no/such/folder</b></setting>\n";

class SignalTest : public EndToEndTest {
 protected:
  // File > Open log file directory, with the keyboard, and the stub opener's record of it.
  testing::AssertionResult OpenLogFolder() {
    const size_t before = driver_->Opened().size();
    testing::AssertionResult used = OpenMenu(0, kLanguageEnglish);
    if (used) used = UseMenuKeys({"Down", "Down", "Down", "Return"});
    if (!used) return used;
    return WaitFor("the opener's record of the log folder",
                   [&] { return driver_->Opened().size() == before + 1; });
  }

  bool LogHas(const std::string& text) const {
    return driver_->LogText().find(text) != std::string::npos;
  }
};

TEST_F(SignalTest, ClosingSignalsEndTheProgramAfterAnOpenAndDuringAConversion) {
  const std::string books = driver_->Home() + "/books";
  fs::create_directories(books);
  const std::string small = books + "/small.epub";
  ASSERT_TRUE(EpubBuilder::SimpleBook({"A page to convert"}, "Small").Write(small));
  // A book that takes a few seconds (the live manual converts in about one): the signal
  // must come while it converts.
  const std::string manual_source =
      "/usr/share/doc/ubuntu-packaging-guide-epub/ubuntu-packaging-guide.epub";
  ASSERT_TRUE(fs::exists(manual_source))
      << "install ubuntu-packaging-guide-epub (scripts/setup.sh)";
  const std::string manual = books + "/manual.epub";
  fs::copy_file(manual_source, manual);

  const int after_batch[] = {SIGTERM, SIGHUP, SIGINT};
  for (int round = 0; round < kRounds; ++round) {
    // Odd rounds: SIGTERM while the big book converts; even rounds: each signal in turn
    // once the small book's batch has ended.
    const bool during = round % 2 == 1;
    const int signal = during ? SIGTERM : after_batch[(round / 2) % 3];
    SCOPED_TRACE("round " + std::to_string(round) + ", " + strsignal(signal) +
                 (during ? " during the conversion" : " after the batch"));
    WriteFile(driver_->SettingsPath(), kOldSettings);
    fs::remove_all(driver_->UserDir() + "/Log");
    fs::remove_all(driver_->OutputDir());
    ASSERT_TRUE(StartProgram());

    ASSERT_TRUE(OpenLogFolder());
    ASSERT_TRUE(AddThroughChooser(kAddFileButton, during ? manual : small, 1));
    ProgramDriver::Click(At(StartButtonPoint()));
    ASSERT_TRUE(WaitFor("the batch to begin", [&] { return LogHas("Begin [] [0]"); }));
    if (during) {
      // Well inside the conversion: the renderer processes print the pages (the row's
      // bar has passed 20 %).
      ASSERT_TRUE(WaitFor("the book's pages to be printing",
                          [&] { return List().BarShare(ProgramDriver::Grab(), 0) > 0.2; }));
      ASSERT_FALSE(LogHas("Finish [] [0]")) << "the book was converted before the signal";
    } else {
      ASSERT_TRUE(WaitForBatchEnd(ProgramDriver::kPatience));
    }

    driver_->Signal(signal);
    const int status = driver_->WaitForExit();
    if (status == -1) ProgramDriver::Screenshot("signal-lost-round-" + std::to_string(round));
    ASSERT_EQ(status, 0);
    const std::string settings = ReadFile(driver_->SettingsPath());
    EXPECT_THAT(settings, HasSubstr(">" + books + "<"));
    EXPECT_THAT(settings, HasSubstr(">" + driver_->OutputDir() + "<"));
    EXPECT_THAT(settings, Not(HasSubstr("/no/such/folder")));
  }
}

}  // namespace
