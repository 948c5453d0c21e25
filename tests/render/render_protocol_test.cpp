// The job the engine sends and the progress phases the renderer reports back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>

#include <string>
#include <vector>

#include "html_to_pdf.h"
#include "page_renderer.h"
#include "phase_progress.h"
#include "render_job.h"
#include "render_protocol.h"
#include "temp_folder.h"
#include "test_files.h"

namespace {
class RecordingChannel : public ReportChannel {
 public:
  RecordingChannel() : ReportChannel(-1) {}
  bool Send(const std::string& line) override {
    lines.push_back(line);
    return true;
  }
  std::vector<std::string> lines;
};

std::vector<std::string> ReportsFor(size_t pages) {
  RecordingChannel channel;
  PhaseProgress progress(pages, channel);
  for (size_t i = 0; i < pages; ++i) progress.PageDone(i);
  progress.Finish();
  return channel.lines;
}

std::vector<double> caller_values;
void Record(void*, double done, double) { caller_values.push_back(done); }

// What the engine's caller sees for these report lines.
std::vector<double> CallerValues(const std::vector<std::string>& lines) {
  caller_values.clear();
  HtmlToPdf renderer(&Record, nullptr, 20, 90);
  for (const std::string& line : lines) {
    if (line != render_protocol::kAlive) renderer.OnProgressChanged(std::stoi(line));
  }
  return caller_values;
}
}  // namespace

TEST(PhaseProgress, ReportsFourQuartersOfThePageList) {
  const struct {
    size_t pages;
    std::vector<std::string> reports;
  } cases[] = {
      {1, {"100", "100", "100", "100"}},
      {2, {"100", "100", "100", "100"}},
      {4, {"100", "100", "100", "50", "100"}},
      {5, {"50", "100", "100", "100", "50", "100"}},
      {8, {"50", "100", "50", "100", "50", "100", "33", "66", "100"}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReportsFor(c.pages), c.reports) << c.pages << " pages";
}

TEST(PhaseProgress, CallerSeesTwentyToEightyEightForAnyLength) {
  for (size_t pages : {1, 2, 3, 7, 47, 99, 100, 101, 250, 1001}) {
    const std::vector<std::string> lines = ReportsFor(pages);
    int hundreds = 0;
    for (const std::string& line : lines) hundreds += line == "100";
    EXPECT_EQ(hundreds, 4) << pages;
    const std::vector<double> values = CallerValues(lines);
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

TEST(PhaseProgress, EveryPageGivesOneLineAndValuesNeverRepeat) {
  const std::vector<std::string> lines = ReportsFor(1001);
  size_t pageLines = 0;
  std::vector<int> numbers;
  for (const std::string& line : lines) {
    if (line == render_protocol::kAlive) {
      ++pageLines;
    } else {
      numbers.push_back(std::stoi(line));
    }
  }
  // One line per page plus the last phase's closing 100.
  EXPECT_EQ(pageLines + numbers.size(), 1001u + 1u);
  for (size_t i = 1; i < numbers.size(); ++i) {
    if (numbers[i - 1] != 100) {
      EXPECT_LT(numbers[i - 1], numbers[i]);
    }
  }
}

namespace {
RenderJob Parsed(const std::string& fields) {
  RenderJob job;
  EXPECT_TRUE(job.Parse(fields));
  return job;
}

// The fields written as one literal, NULs included.
template <size_t N>
std::string Fields(const char (&text)[N]) {
  return std::string(text, N - 1);
}

std::vector<std::string> SettingNames(const RenderJob& job) {
  std::vector<std::string> names;
  for (const RenderJob::Setting& setting : job.settings()) names.push_back(setting.first);
  return names;
}
}  // namespace

TEST(RenderJob, CarriesGlobalSettingsInTheirFixedOrder) {
  const PdfSettings all{"1.00cm", "2.00cm", "3.00cm", "4.00cm", "15.00cm", "20.00cm", "A4", "9"};
  const PdfSettings none{};
  const PdfSettings sizeOnly{nullptr, nullptr, nullptr, nullptr, "15.00cm", "20.00cm",
                             nullptr, nullptr};
  const char* title = "Book";
  const char* noText = nullptr;
  const char* emptyText = "";
  const struct {
    const char* const* title;
    const PdfSettings* settings;
    std::vector<std::string> names;
  } cases[] = {
      {&title, &all,
       {"out", "documentTitle", "margin.top", "margin.bottom", "margin.left", "margin.right",
        "size.width", "size.height", "size.paperSize", "header.fontSize"}},
      {&title, &none, {"out", "documentTitle"}},
      {nullptr, nullptr, {"out"}},
      {&noText, &sizeOnly, {"out", "size.width", "size.height"}},
      {&emptyText, nullptr, {"out", "documentTitle"}},
  };
  for (const auto& c : cases) {
    const RenderJob job = Parsed(HtmlToPdf::BuildJob({}, "/run/temp.pdf", c.title, c.settings, ""));
    EXPECT_EQ(SettingNames(job), c.names);
  }
  const RenderJob job = Parsed(HtmlToPdf::BuildJob({}, "/run/temp.pdf", &title, &all, ""));
  EXPECT_EQ(*job.Find("out"), "/run/temp.pdf");
  EXPECT_EQ(*job.Find("documentTitle"), "Book");
  EXPECT_EQ(*job.Find("margin.right"), "4.00cm");
  EXPECT_EQ(*job.Find("header.fontSize"), "9");
}

TEST(RenderJob, KeepsPagesAndFolderExactly) {
  const std::vector<std::string> pages = {"/u/a b.xhtml", "/u/line\nbreak.xhtml",
                                          "/u/\xE4\xB8\xAD.xhtml", "/u/a b.xhtml"};
  const RenderJob job = Parsed(HtmlToPdf::BuildJob(pages, "/o.pdf", nullptr, nullptr, "/u/"));
  EXPECT_EQ(job.pages(), pages);
  EXPECT_EQ(job.allowed_folder(), "/u/");
}

TEST(RenderJob, RejectsBrokenJobs) {
  const std::string good = HtmlToPdf::BuildJob({"/p.xhtml"}, "/o.pdf", nullptr, nullptr, "/u/");
  const std::string bad[] = {
      good.substr(0, good.size() - 1),                    // cut inside a field
      std::string("set\0out\0", 8),                       // a setting without its value
      std::string("page\0", 5),                           // a page without its path
      std::string("launch\0/bin/sh\0", 15),               // unknown record
      Fields("scripttime\0-1\0"),                        // not a number of seconds
      Fields("scripttime\0\0"),                          // no seconds at all
      Fields("scripttime\0" "99999999\0"),               // more than a day
  };
  for (const std::string& fields : bad) {
    RenderJob job;
    EXPECT_FALSE(job.Parse(fields));
  }
}

TEST(PageRenderer, FindsScriptElements) {
  const struct {
    const char* text;
    bool script;
  } cases[] = {
      {"<html><head><script>var a;</script></head></html>", true},
      {"<html><body><SCRIPT type=\"text/javascript\"/></body></html>", true},
      {"<h:html xmlns:h=\"x\"><h:script src=\"a.js\"/></h:html>", true},
      {"<svg><script\n>1</script></svg>", true},
      {"<html><body><noscript>no</noscript><p>script</p></body></html>", false},
      {"<html><body><scripts/><p>&lt;script&gt;</p></body></html>", false},
      {"", false},
  };
  const TempFolder folder;
  const std::string page = folder / "page";
  for (const auto& c : cases) {
    WriteFile(page, c.text);
    EXPECT_EQ(PageRenderer::HasScriptElement(page), c.script) << c.text;
  }
  EXPECT_FALSE(PageRenderer::HasScriptElement("/nonexistent/page.xhtml"));
}

TEST(RenderJob, CarriesTheScriptTime) {
  RendererLimits limits;
  limits.script_seconds = 7;
  HtmlToPdf::SetLimits(limits);
  const RenderJob job = Parsed(HtmlToPdf::BuildJob({"/p.xhtml"}, "/o.pdf", nullptr, nullptr, "/u/"));
  HtmlToPdf::SetLimits(RendererLimits());
  EXPECT_EQ(job.script_seconds(), 7);
  EXPECT_EQ(Parsed(HtmlToPdf::BuildJob({"/p.xhtml"}, "/o.pdf", nullptr, nullptr, "/u/")).script_seconds(),
            RendererLimits().script_seconds);
  EXPECT_EQ(Parsed(Fields("page\0/p.xhtml\0")).script_seconds(), 0);  // no end given
}
