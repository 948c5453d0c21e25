// A renderer's start has a time of its own before its first page's: a renderer that
// starts more slowly than a page may take (held back by a stand-in where the engine
// looks for the renderer) still converts the book; one that does not start within its
// start time fails the book cleanly.
#include <engine/host/html_to_pdf.h>

#include <gtest/gtest.h>
#include <stdlib.h>

#include <set>
#include <string>
#include <vector>

#include "render_test_util.h"
#include "temp_folder.h"

namespace {
constexpr int kPageSeconds = 4;
// Longer than a page may take.
constexpr int kSlowStartMs = (kPageSeconds + 1) * 1000;

class RendererStartTest : public ::testing::Test {
 protected:
  ~RendererStartTest() override {
    unsetenv("QBX_TEST_START_DELAY_MS");
    HtmlToPdf::SetLimits(RendererLimits());
  }

  int Render(size_t pages, int delay_ms) {
    std::vector<std::string> list;
    for (size_t i = 0; i < pages; ++i)
      list.push_back(
          scratch_.Write("book/p" + std::to_string(i) + ".xhtml", XhtmlPage("<p>Started</p>")));
    setenv("QBX_TEST_START_DELAY_MS", std::to_string(delay_ms).c_str(), 1);
    testing::internal::CaptureStderr();
    const int status =
        HtmlToPdf().Convert(list, scratch_ / "temp.pdf", nullptr, nullptr, scratch_ / "book/");
    testing::internal::GetCapturedStderr();
    return status;
  }

  TempFolder scratch_;
};
}  // namespace

TEST_F(RendererStartTest, StartHasATimeOfItsOwn) {
  const struct {
    unsigned renderers;
    int start_seconds;
    int delay_ms;
    int status;
  } cases[] = {
      {1, 120, kSlowStartMs, QBX_STATUS_CONVERTED},
      {3, 120, kSlowStartMs, QBX_STATUS_CONVERTED},  // the joiner starts as slowly
      {1, 1, 60000, QBX_STATUS_CONVERT_FAILED},      // never started in time
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.renderers) + " renderers, start " +
                 std::to_string(c.start_seconds) + " s");
    RendererLimits limits;
    limits.renderers = c.renderers;
    limits.start_seconds = c.start_seconds;
    limits.page_seconds = kPageSeconds;
    HtmlToPdf::SetLimits(limits);
    EXPECT_EQ(Render(c.renderers, c.delay_ms), c.status);
    if (c.status == QBX_STATUS_CONVERTED) {
      EXPECT_EQ(PdfInfo(scratch_ / "temp.pdf", "Pages"), std::to_string(c.renderers));
    } else {
      EXPECT_EQ(EntryNames(scratch_.path()), std::set<std::string>{"book"});
    }
    EXPECT_TRUE(NoChildLeft());
  }
}
