// Text keeps its size: whatever a page holds that is wider than the printable area, its
// text is printed at the size of every other page file, nothing is cut off at the
// page's edge, and pictures and tables come down to the printable width; words too long
// for a line break, in table cells too. A picture taller than the printable area comes
// down to its height, whole on one sheet.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <engine/pipeline/make_epub_to_x.h>
#include <engine/renderer/print_scale.h>

#include "epub_builder.h"
#include "pdf_inspection.h"
#include "render_test_util.h"
#include "temp_folder.h"
#include "test_files.h"

namespace {
const std::string kParagraph =
    "<p>An ordinary paragraph of prose, printed at the size of every page of the book, "
    "whatever else its page holds.</p>";

std::string Repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

std::string WithoutBlanks(const std::string& text) {
  std::string kept;
  for (char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c))) kept += c;
  }
  return kept;
}

// Every picture placed in the document ("pdfimages -list"): its sheet, and its pixels
// over the width and height it is printed at. A picture cut at a sheet's edge is placed
// on both sheets.
struct Placement {
  int sheet;
  double xppi, yppi;
  int width, height;  // pixels
};
std::vector<Placement> Placements(const std::string& pdf) {
  std::istringstream lines(RunTool({"pdfimages", "-list", pdf}));
  std::vector<Placement> placements;
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string number, type, color, components, bits, encoding, interpolated, object, id;
    Placement placement{};
    if (fields >> placement.sheet >> number >> type >> placement.width >> placement.height >>
            color >> components >> bits >> encoding >> interpolated >> object >> id >>
            placement.xppi >> placement.yppi &&
        type == "image") {
      placements.push_back(placement);
    }
  }
  return placements;
}

// The horizontal resolution of every picture placed in the document: its pixels over the
// width it is printed at.
std::vector<double> PictureResolutions(const std::string& pdf) {
  std::vector<double> resolutions;
  for (const Placement& placement : Placements(pdf)) resolutions.push_back(placement.xppi);
  return resolutions;
}

struct Sheet {
  PdfSettings settings;
  double width, left, right;  // points
  double printable_height;    // points
};
constexpr double kPointsPerCm = 72 / 2.54;
const Sheet kSmall{{"1.00cm", "1.00cm", "1.00cm", "1.00cm", "15.00cm", "20.00cm", nullptr, nullptr},
                   std::round(15 * kPointsPerCm),
                   kPointsPerCm,
                   kPointsPerCm,
                   18 * kPointsPerCm};
const Sheet kA4{{"2.50cm", "2.50cm", "2.50cm", "2.50cm", "21.00cm", "29.70cm", nullptr, nullptr},
                std::round(21 * kPointsPerCm),
                2.5 * kPointsPerCm,
                2.5 * kPointsPerCm,
                24.7 * kPointsPerCm};

class PageFitTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(scratch_.path() + "/work"); }
  // A book of one page with the body markup between paragraphs of prose (or alone), and
  // a stylesheet of its own, converted.
  std::string Convert(const std::string& body, const std::string& styles, const Sheet& sheet,
                      bool prose) {
    EpubBuilder book = EpubBuilder::SimpleBook({""}, "Fit");
    book.Add("OEBPS/page1.xhtml",
             EpubBuilder::Page(prose ? kParagraph + body + kParagraph : body, "Fit"));
    book.Add("OEBPS/style.css", styles);
    WritePng(scratch_.path() + "/wide.png", 2000, 60);
    book.Add("OEBPS/wide.png", ReadFile(scratch_.path() + "/wide.png"));
    // A cover of the usual 2:3 shape, wider than the page, and a picture narrower than the
    // page but taller.
    WritePng(scratch_.path() + "/cover.png", 1200, 1800);
    book.Add("OEBPS/cover.png", ReadFile(scratch_.path() + "/cover.png"));
    WritePng(scratch_.path() + "/tall.png", 400, 1600);
    book.Add("OEBPS/tall.png", ReadFile(scratch_.path() + "/tall.png"));
    const std::string epub = scratch_.path() + "/book.epub";
    const std::string pdf = scratch_.path() + "/book.pdf";
    EXPECT_TRUE(book.Write(epub));
    MakeEpubToX pipeline;
    EXPECT_EQ(pipeline.Convert(epub, pdf, scratch_.path() + "/work/", nullptr, &sheet.settings,
                               nullptr, nullptr),
              QBX_STATUS_CONVERTED);
    return pdf;
  }
  TempFolder scratch_{"qbx-fit"};
};
}  // namespace

TEST_F(PageFitTest, TextKeepsItsSizeWhateverThePageHolds) {
  const std::string long_line = Repeated("x", 400);
  const std::string long_word = Repeated("unbreakable", 30);
  std::string cells, cell_text;
  for (int i = 0; i < 30; ++i) {
    cells += "<td>column" + std::to_string(i) + "</td>";
    cell_text += "column" + std::to_string(i);
  }
  const std::string nowrap = Repeated("words that are kept on one line ", 12);
  const struct {
    const char* what;
    std::string body, styles;
    const Sheet& sheet;
    std::string text;      // must all be in the text layer, blanks aside
    bool picture;          // a picture of 2000 pixels must fit the printable width
    bool prose = true;     // the page holds paragraphs of prose around the body
    bool one_size = true;  // all text at about one size: nothing scaled down
  } cases[] = {
      {"a preformatted line of 400 characters", "<pre>" + long_line + "</pre>", "", kSmall,
       long_line, false},
      {"preformatted code whose own rule keeps it on one line",
       "<pre><code>" + long_line + "</code></pre>", "pre code { white-space: pre; }", kSmall,
       long_line, false},
      {"a paragraph set not to wrap", "<p class=\"one\">" + nowrap + "</p>",
       "p.one { white-space: nowrap; }", kSmall, nowrap, false},
      {"a word longer than any line", "<p>" + long_word + "</p>", "", kSmall, long_word, false},
      {"a link whose text is an address longer than any line",
       "<p><a href=\"https://example.org/\">https://example.org/" + long_word + "</a></p>", "",
       kSmall, long_word, false},
      {"a word longer than any line in a table cell",
       "<table border=\"1\"><tr><td>Name</td><td>" + long_word + "</td></tr></table>",
       "td { vertical-align: top; }", kSmall, long_word, false},
      {"the same word amid words in a cell, and in a link in the cell below",
       "<table border=\"1\"><tr><td>See " + long_word +
           " for more</td></tr><tr><td><a href=\"#x\">" + long_word + "</a></td></tr></table>",
       "", kA4, "See" + long_word + "formore" + long_word, false},
      {"a picture 2000 pixels wide", "<p><img src=\"wide.png\" alt=\"\"/></p>", "", kSmall, "",
       true},
      {"the same picture on an A4 sheet", "<p><img src=\"wide.png\" alt=\"\"/></p>", "", kA4, "",
       true},
      {"the picture alone on its page, as a cover", "<div><img src=\"wide.png\" alt=\"\"/></div>",
       "", kSmall, "", true, false},
      {"a table of 30 columns", "<table border=\"1\"><tr>" + cells + "</tr></table>", "", kSmall,
       cell_text, false, true, false},
      {"the same table on an A4 sheet", "<table border=\"1\"><tr>" + cells + "</tr></table>", "",
       kA4, cell_text, false, true, false},
      {"a box 1200 pixels wide", "<div class=\"box\"><p>" + nowrap + "</p></div>",
       "div.box { width: 1200px; }", kSmall, nowrap, false, true, false},
      {"a drawing 1500 pixels wide",
       "<div><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1500\" height=\"40\">"
       "<rect width=\"1500\" height=\"40\" fill=\"grey\"/></svg></div>",
       "", kSmall, "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string pdf = Convert(c.body, c.styles, c.sheet, c.prose);
    const std::vector<double> scales = PrintScale::OfPages(pdf);
    ASSERT_FALSE(scales.empty());
    for (double scale : scales) {
      if (scale > 0) {
        EXPECT_NEAR(scale, PrintScale::kNormal, 0.001);
      }
    }
    EXPECT_NE(WithoutBlanks(PdfText(pdf)).find(WithoutBlanks(c.text)), std::string::npos);
    for (const WordBox& word : PdfWords(pdf)) {
      EXPECT_GE(word.x_min, c.sheet.left - 1) << "page " << word.page;
      EXPECT_LE(word.x_max, c.sheet.width - c.sheet.right + 1) << "page " << word.page;
    }
    if (c.picture) {
      const double printable = (c.sheet.width - c.sheet.left - c.sheet.right) / 72;  // inches
      const std::vector<double> resolutions = PictureResolutions(pdf);
      ASSERT_EQ(resolutions.size(), 1u);
      EXPECT_GE(resolutions.front(), 2000 / printable - 1);
    }
    if (c.one_size && (c.prose || !c.text.empty())) {
      // The smallest text is preformatted (13 pixels, where prose has 16), at the scale of
      // every page file.
      EXPECT_GT(SmallestTextSize(pdf), 13 * PrintScale::kNormal - 0.05);
    }
  }
}

// A picture taller than the printable area is printed whole on one sheet, brought down to
// the printable height with its shape kept, whatever the markup: a cover wider than the
// page as an img (its width left alone, or held to the page's) or as the svg calibre
// writes round its cover, and a picture narrower than the page but taller after text.
TEST_F(PageFitTest, APictureTallerThanTheSheetFitsOnOne) {
  const struct {
    const char* what;
    std::string body, styles;
    const Sheet& sheet;
    bool prose;
    int width, height;  // the picture's pixels
  } cases[] = {
      {"a cover", "<div><img src=\"cover.png\" alt=\"\"/></div>", "", kSmall, false, 1200, 1800},
      {"a cover held to the page's width",
       "<div><img src=\"cover.png\" alt=\"\" style=\"max-width:100%\"/></div>", "", kSmall, false,
       1200, 1800},
      {"a cover held to the page's width by the book's style sheet",
       "<div><img class=\"cover\" src=\"cover.png\" alt=\"\"/></div>",
       "img.cover { max-width: 100%; }", kA4, false, 1200, 1800},
      {"a cover as calibre writes it",
       "<div><svg xmlns=\"http://www.w3.org/2000/svg\" "
       "xmlns:xlink=\"http://www.w3.org/1999/xlink\" version=\"1.1\" width=\"100%\" "
       "height=\"100%\" viewBox=\"0 0 1200 1800\" preserveAspectRatio=\"none\">"
       "<image width=\"1200\" height=\"1800\" xlink:href=\"cover.png\"/></svg></div>",
       "body { text-align: center; padding: 0; margin: 0; }", kSmall, false, 1200, 1800},
      {"a tall picture after text", "<p><img src=\"tall.png\" alt=\"\"/></p>", "", kSmall, true,
       400, 1600},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string pdf = Convert(c.body, c.styles, c.sheet, c.prose);
    if (!c.prose) {
      EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
    }
    const std::vector<Placement> placements = Placements(pdf);
    ASSERT_EQ(placements.size(), 1u);
    const Placement& picture = placements.front();
    ASSERT_EQ(picture.width, c.width);
    ASSERT_EQ(picture.height, c.height);
    const double printed_width = c.width / picture.xppi * 72;  // pt
    const double printed_height = c.height / picture.yppi * 72;
    EXPECT_LE(printed_height, c.sheet.printable_height + 1);
    EXPECT_GE(printed_height, 0.95 * c.sheet.printable_height);
    EXPECT_NEAR(printed_width / printed_height, double(c.width) / c.height, 0.01);
    EXPECT_LE(printed_width, c.sheet.width - c.sheet.left - c.sheet.right + 1);
  }
}

// Books set a paragraph's number as a link in a box beside it, narrower than the number:
// the number overflows its box and stays whole, as it does in a reading system.
TEST_F(PageFitTest, ANumberInABoxNarrowerThanItStaysWhole) {
  const std::string pdf = Convert(
      "<p><a class=\"number\" id=\"p100\" href=\"#p100\">100</a>A paragraph with its number.</p>",
      "a.number { float: left; width: 0.5em; }", kSmall, true);
  EXPECT_NE(PdfText(pdf).find("100"), std::string::npos) << PdfText(pdf);
}
