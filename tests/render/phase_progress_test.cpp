// The progress phases of a book and the values its caller sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <engine/host/html_to_pdf.h>
#include <engine/host/phase_progress.h>

namespace {
// Drives a PhaseProgress through every page and then Finish, and returns each value it reported,
// in order.
std::vector<int> ReportsFor(size_t pages) {
  std::vector<int> reports;
  PhaseProgress progress(pages, [&reports](int value) { reports.push_back(value); });
  for (size_t i = 0; i < pages; ++i) progress.PageDone();
  progress.Finish();
  return reports;
}

// The callback is a plain function pointer and cannot capture, so values go into this file-level
// vector, which is cleared before each use.
std::vector<double> caller_values;
void Record(void*, double done, double) { caller_values.push_back(done); }

// What the engine's caller sees for these reports.
std::vector<double> CallerValues(const std::vector<int>& reports) {
  caller_values.clear();
  // The renderer gets Record, no user data, and the numbers 20 and 90; the tests then expect the
  // values it passes on to stay within 20 to 88.
  HtmlToPdf renderer(&Record, nullptr, 20, 90);
  for (int report : reports) renderer.OnProgressChanged(report);
  return caller_values;
}
}  // namespace

// Each table row lists every report, and four of them are 100s that close the phases. One or two
// pages report only those 100s; with 8 pages the last phase also reports 33 and 66.
TEST(PhaseProgress, ReportsFourQuartersOfThePageList) {
  const struct {
    size_t pages;
    std::vector<int> reports;
  } cases[] = {
      {1, {100, 100, 100, 100}},
      {2, {100, 100, 100, 100}},
      {4, {100, 100, 100, 50, 100}},
      {5, {50, 100, 100, 100, 50, 100}},
      {8, {50, 100, 50, 100, 50, 100, 33, 66, 100}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReportsFor(c.pages), c.reports) << c.pages << " pages";
}

// For every length the caller's values never fall, never leave 20 to 88, and end at exactly 88.
TEST(PhaseProgress, CallerSeesTwentyToEightyEightForAnyLength) {
  for (size_t pages : {1, 2, 3, 7, 47, 99, 100, 101, 250, 1001}) {
    const std::vector<int> reports = ReportsFor(pages);
    EXPECT_EQ(std::count(reports.begin(), reports.end(), 100), 4) << pages;
    const std::vector<double> values = CallerValues(reports);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), 88.0) << pages;
    for (size_t i = 0; i < values.size(); ++i) {
      EXPECT_GE(values[i], 20.0) << pages;
      EXPECT_LE(values[i], 88.0) << pages;
      if (i > 0) {
        EXPECT_LE(values[i - 1], values[i]) << pages;
      }
    }
  }
}

// The last phase's 100 waits for the finished PDF: every page done is still below 88.
TEST(PhaseProgress, StaysBelowEightyEightUntilThePdfIsWritten) {
  for (size_t pages : {1, 5, 47, 1001}) {
    std::vector<int> reports;
    PhaseProgress progress(pages, [&reports](int value) { reports.push_back(value); });
    for (size_t i = 0; i < pages; ++i) progress.PageDone();
    std::vector<double> values = CallerValues(reports);
    // No value may reach the caller before Finish, so the bound is checked only when one did.
    if (!values.empty()) {
      EXPECT_LT(values.back(), 88.0) << pages;
    }
    // Clearing first leaves only what Finish itself reports.
    reports.clear();
    progress.Finish();
    EXPECT_EQ(reports.back(), 100) << pages;
  }
}

TEST(PhaseProgress, ValuesRiseWithinEachPhase) {
  const std::vector<int> reports = ReportsFor(1001);
  for (size_t i = 1; i < reports.size(); ++i) {
    // A 100 closes a phase and the next phase starts low again, so only a step that follows a
    // non-100 must rise.
    if (reports[i - 1] != 100) {
      EXPECT_LT(reports[i - 1], reports[i]);
    }
  }
  // At most one report per page, plus the last phase's closing 100.
  EXPECT_LE(reports.size(), 1001u + 1u);
}
