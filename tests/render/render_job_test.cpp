// The job the engine sends its renderers: built by the engine, read by the renderer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <engine/host/html_to_pdf.h>
#include <engine/renderer/render_job.h>

namespace {
// Records a test failure if Parse refuses the fields, but still returns the job so the caller can
// go on.
RenderJob Parsed(const std::string& fields) {
  RenderJob job;
  EXPECT_TRUE(job.Parse(fields));
  return job;
}

// The fields written as one literal, NULs included.
template <size_t N>
std::string Fields(const char (&text)[N]) {
  // N counts the literal's closing NUL, so N - 1 keeps every byte, including embedded NULs that a
  // const char* constructor would stop at: Fields("a\0b\0") is 4 bytes.
  return std::string(text, N - 1);
}

std::vector<std::string> SettingNames(const RenderJob& job) {
  std::vector<std::string> names;
  // Names only, in the order the job holds them, so a test checks both which settings are there
  // and their order.
  for (const RenderJob::Setting& setting : job.settings()) names.push_back(setting.first);
  return names;
}
}  // namespace

TEST(RenderJob, CarriesGlobalSettingsInTheirFixedOrder) {
  // In the "all" row below, the eight values come out in this order: four margins, width, height,
  // paper size and header font size.
  const PdfSettings all{"1.00cm", "2.00cm", "3.00cm", "4.00cm", "15.00cm", "20.00cm", "A4", "9"};
  const PdfSettings none{};
  const PdfSettings size_only{nullptr,   nullptr,   nullptr, nullptr,
                              "15.00cm", "20.00cm", nullptr, nullptr};
  const char* title = "Book";
  const char* no_text = nullptr;
  const char* empty_text = "";
  // title is a pointer to a pointer. A null outer or a null inner pointer leaves out
  // documentTitle, but an empty string still writes it. Null settings fields are left out, and
  // "out" is always first.
  const struct {
    const char* const* title;
    const PdfSettings* settings;
    std::vector<std::string> names;
  } cases[] = {
      {&title,
       &all,
       {"out", "documentTitle", "margin.top", "margin.bottom", "margin.left", "margin.right",
        "size.width", "size.height", "size.paperSize", "header.fontSize"}},
      {&title, &none, {"out", "documentTitle"}},
      {nullptr, nullptr, {"out"}},
      {&no_text, &size_only, {"out", "size.width", "size.height"}},
      {&empty_text, nullptr, {"out", "documentTitle"}},
  };
  for (const auto& c : cases) {
    // No pages and an empty allowed folder, so only the settings are under test.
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
  // A space, a newline, non-ASCII bytes and a repeated path must all come back byte for byte, in
  // order, with the duplicate kept.
  const std::vector<std::string> pages = {"/u/a b.xhtml", "/u/line\nbreak.xhtml",
                                          "/u/\xE4\xB8\xAD.xhtml", "/u/a b.xhtml"};
  const RenderJob job = Parsed(HtmlToPdf::BuildJob(pages, "/o.pdf", nullptr, nullptr, "/u/"));
  EXPECT_EQ(job.pages(), pages);
  EXPECT_EQ(job.allowed_folder(), "/u/");
}

TEST(RenderJob, RejectsBrokenJobs) {
  const std::string good = HtmlToPdf::BuildJob({"/p.xhtml"}, "/o.pdf", nullptr, nullptr, "/u/");
  // Each entry holds one malformed record, and Parse must refuse the whole job for any of them.
  const std::string bad[] = {
      good.substr(0, good.size() - 1),       // cut inside a field
      std::string("set\0out\0", 8),          // a setting without its value
      std::string("page\0", 5),              // a page without its path
      std::string("launch\0/bin/sh\0", 15),  // unknown record
      Fields("scripttime\0-1\0"),            // not a number of seconds
      Fields("scripttime\0\0"),              // no seconds at all
      Fields("scripttime\0"
             "99999999\0"),  // more than a day
  };
  for (const std::string& fields : bad) {
    RenderJob job;
    EXPECT_FALSE(job.Parse(fields));
  }
}

TEST(RenderJob, CarriesTheScriptTime) {
  RendererLimits limits;
  limits.script_seconds = 7;
  // The limit is set on the class and persists past this job. It is restored to the defaults
  // before the assertions, so the next build sees the default time.
  HtmlToPdf::SetLimits(limits);
  const RenderJob job =
      Parsed(HtmlToPdf::BuildJob({"/p.xhtml"}, "/o.pdf", nullptr, nullptr, "/u/"));
  HtmlToPdf::SetLimits(RendererLimits());
  EXPECT_EQ(job.script_seconds(), 7);
  EXPECT_EQ(
      Parsed(HtmlToPdf::BuildJob({"/p.xhtml"}, "/o.pdf", nullptr, nullptr, "/u/")).script_seconds(),
      RendererLimits().script_seconds);
  EXPECT_EQ(Parsed(Fields("page\0/p.xhtml\0")).script_seconds(), 0);  // no end given
}

TEST(RenderJob, TellsTheJoinerItsRole) {
  const std::string job = HtmlToPdf::BuildJob({"/p.xhtml"}, "/o.pdf", nullptr, nullptr, "/u/");
  // BuildJob writes no role record, so a plain job is not the joiner; of the two roles tried, only
  // joiner parses.
  EXPECT_FALSE(Parsed(job).joiner());
  EXPECT_TRUE(Parsed(job + Fields("role\0joiner\0")).joiner());
  RenderJob other;
  EXPECT_FALSE(other.Parse(job + Fields("role\0renderer\0")));
}

TEST(RenderJob, TellsWhetherThePageQueueIsSharedAndByHowMany) {
  const std::string job = HtmlToPdf::BuildJob({"/p.xhtml"}, "/o.pdf", nullptr, nullptr, "/u/");
  // Without a queue record a job is unshared with one renderer. A queue of 8 is accepted; 0, 65, a
  // negative count and a word are refused.
  EXPECT_FALSE(Parsed(job).shared_queue());
  EXPECT_EQ(Parsed(job).renderers(), 1u);
  const RenderJob shared = Parsed(job + Fields("queue\0"
                                               "8\0"));
  EXPECT_TRUE(shared.shared_queue());
  EXPECT_EQ(shared.renderers(), 8u);
  // Each literal is split after \0 so a following digit cannot become part of an octal escape
  // ("\00" would be one byte).
  for (const std::string& bad : {Fields("queue\0shared\0"),
                                 Fields("queue\0"
                                        "0\0"),
                                 Fields("queue\0"
                                        "65\0"),
                                 Fields("queue\0-1\0")}) {
    RenderJob other;
    EXPECT_FALSE(other.Parse(job + bad));
  }
}
