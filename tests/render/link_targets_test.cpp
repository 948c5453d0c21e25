// The marks that let a link open the place in a page file it names print nothing of their
// own: a page rendered with its marks and without them gives the same pictures, whatever
// the book's rules for links, read as XHTML or as HTML. And every note of a chapter of
// thousands opens the sheet of its note, every back-link the sheet of its number.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <engine/host/html_to_pdf.h>
#include <engine/pipeline/content_fixup.h>
#include <engine/pipeline/link_target_marker.h>
#include <engine/protocol/render_protocol.h>

#include "book_figures.h"
#include "notes_chapter.h"
#include "render_test_util.h"
#include "temp_folder.h"
#include "test_files.h"

namespace {
// Small sheets, so a short page still spans some.
const PdfSettings kSheet{"1.00cm",  "1.00cm",  "1.00cm", "1.00cm",
                         "13.00cm", "18.00cm", nullptr,  nullptr};

struct PageFile {
  std::string name;
  std::string text;
};

// A sheet printed as grey pixels, 144 to the inch.
struct Picture {
  int width = 0, height = 0;
  std::string pixels;

  int At(int x, int y) const { return static_cast<unsigned char>(pixels[size_t(y) * width + x]); }
};

// Each sheet of a PDF as a picture.
std::vector<Picture> SheetPictures(const std::string& pdf, const std::string& folder) {
  std::filesystem::create_directories(folder);
  RunTool({"pdftoppm", "-r", "144", "-gray", pdf, folder + "/sheet"});
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files.push_back(entry.path());
  // pdftoppm numbers its files with as many digits as the last sheet needs.
  std::sort(files.begin(), files.end());
  std::vector<Picture> pictures;
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int most = 0;
    Picture picture;
    in >> magic >> picture.width >> picture.height >> most;
    in.get();
    picture.pixels.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (magic == "P5" && picture.pixels.size() == size_t(picture.width) * picture.height)
      pictures.push_back(picture);
  }
  std::filesystem::remove_all(folder);
  return pictures;
}

// The pixels of a that b has nowhere within a pixel of them (nearly the same grey), and
// the other way round. A glyph, a rule or a box that one sheet has and the other not, or
// moves of half a point, show in many; a line that WebKit places a fraction of a point
// lower on one sheet (as it does where a mark's box stands in a line a sheet break pushed
// down) in none.
size_t Unmatched(const Picture& a, const Picture& b) {
  if (a.width != b.width || a.height != b.height) return a.pixels.size() + b.pixels.size();
  const auto missing = [](const Picture& from, const Picture& in, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (nx >= 0 && ny >= 0 && nx < in.width && ny < in.height &&
            std::abs(from.At(x, y) - in.At(nx, ny)) <= 48)
          return false;
      }
    }
    return true;
  };
  size_t count = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.At(x, y) == b.At(x, y)) continue;
      count += missing(a, b, x, y) || missing(b, a, x, y) ? 1 : 0;
    }
  }
  return count;
}

// Expects the sheets of the two PDFs to look alike, sheet by sheet.
void ExpectSheetsAlike(const std::string& pdf, const std::string& other,
                       const std::string& scratch) {
  const std::vector<Picture> with = SheetPictures(pdf, scratch + "/a");
  const std::vector<Picture> without = SheetPictures(other, scratch + "/b");
  ASSERT_GT(with.size(), 1u);
  ASSERT_EQ(with.size(), without.size());
  for (size_t sheet = 0; sheet < with.size(); ++sheet)
    EXPECT_EQ(Unmatched(with[sheet], without[sheet]), 0u) << "sheet " << sheet + 1;
}

size_t MarksIn(const std::string& text) {
  size_t count = 0;
  for (size_t at = text.find(render_protocol::kLinkTargetMark); at != std::string::npos;
       at = text.find(render_protocol::kLinkTargetMark, at + 1))
    ++count;
  return count;
}

class LinkTargetsTest : public ::testing::Test {
 protected:
  // The page files written into a folder of their own, fixed up as a book's pages are,
  // marked when marks, and rendered in their order into a PDF, whose path is returned.
  // *marks_put: the marks the pages hold.
  std::string Render(const std::string& name, const std::vector<PageFile>& files, bool marks,
                     size_t* marks_put = nullptr) {
    const std::string folder = scratch_ / name;
    std::vector<std::string> pages;
    for (const PageFile& file : files) {
      WriteFile(folder + "/" + file.name, file.text);
      pages.push_back(folder + "/" + file.name);
    }
    RewriteXhtmlPages(pages, nullptr, nullptr);
    if (marks) {
      EXPECT_TRUE(LinkTargetMarker::MarkPages(pages));
    }
    if (marks_put != nullptr) {
      *marks_put = 0;
      for (const std::string& page : pages) *marks_put += MarksIn(ReadFile(page));
    }
    const std::string pdf = scratch_ / (name + ".pdf");
    HtmlToPdf renderer;
    EXPECT_EQ(renderer.Convert(pages, pdf, nullptr, &kSheet, folder), QBX_STATUS_CONVERTED);
    return pdf;
  }

  TempFolder scratch_{"qbx-targets"};
};

std::string Page(const std::string& style, const std::string& body) {
  return XhtmlPage(body, "<style type=\"text/css\">" + style + "</style>");
}

// A long paragraph: the targets around it fall on different sheets and lines.
const std::string kFill = "<p>" + [] {
  std::string words;
  for (int i = 0; i < 120; ++i) words += "filling words to carry lines over ";
  return words;
}() + "</p>";
}  // namespace

// The book's rules for links, for every element and for first children print on the
// pages with marks exactly as on those without: the marks take no style from the book,
// match no rule of its own and leave the book's elements their places. The contents page
// links to every target, and each link opens its target's mark, not the top of its file.
// The book's own links lead out of the book: a renderer prints a link to a page it has
// printed before in the colour of a visited link.
TEST_F(LinkTargetsTest, MarksPrintNothingWhateverTheBookSaysOfLinks) {
  const std::string targets =
      "<h2 id=\"t1\">Heading words</h2><p id=\"t2\">A paragraph of words.</p>"
      "<p>A paragraph with <a href=\"elsewhere.EXT\" id=\"t3\">a link</a> inside.</p>" +
      kFill +
      "<p><a id=\"t4\" href=\"elsewhere.EXT\">First</a> <a href=\"elsewhere.EXT\">second</a> and "
      "<span id=\"t5\">a span</span> tail.</p>"
      "<p id=\"t6\">See <a href=\"elsewhere.EXT\">here</a> and <a "
      "href=\"elsewhere.EXT\">there</a>.</p>"
      "<p><a id=\"t7\"></a>Text after an empty anchor.</p><div><a "
      "id=\"t8\"></a><p>Block</p></div>" +
      kFill +
      "<div id=\"t9\"><img src=\"pic.png\" alt=\"\" style=\"height: 40px\"/> caption</div>"
      "<div id=\"t10\"></div><pre id=\"t11\">\ncode line</pre>"
      "<p>Text with a note<a class=\"footnote-reference brackets\" href=\"elsewhere.EXT\" "
      "id=\"t12\">1</a> in it.</p>"
      "<dl class=\"footnote brackets\"><dt class=\"label\" id=\"t13\"><span class=\"brackets\">"
      "<a class=\"fn-backref\" href=\"elsewhere.EXT\">1</a></span></dt><dd><p>The note.</p></dd>"
      "</dl>";
  const size_t kTargets = 13;
  const struct {
    const char* name;
    const char* style;
  } cases[] = {
      {"Sphinx's brackets around footnote numbers",
       "a.brackets:before, span.brackets > a:before { content: \"[\" }"
       "a.brackets:after, span.brackets > a:after { content: \"]\" }"},
      {"an arrow after every link",
       "a::after, :link::after, [href]::after { content: \"\\2192\" }"},
      {"the address of every link in print",
       "@media print { a[href]:after, [href]:after { content: \" (\" attr(href) \")\" } }"},
      {"boxes around links",
       "a, :link, [href] { outline: 2px solid #f00; border: 3px solid #00f; padding: 4px;"
       " box-shadow: 0 0 4px #000; background: #ff0; margin: 6px; font-size: 30px;"
       " line-height: 3; vertical-align: super; position: relative; top: 4px }"},
      {"links counted",
       "body { counter-reset: n } [href] { counter-increment: n }"
       " p::after { content: \" \" counter(n) }"},
      {"links as blocks",
       ":link, [href] { display: block; width: 50px; height: 30px;"
       " float: right; visibility: hidden }"},
      {"first children, neighbours and kinds",
       "p > a:first-child { color: #f00; font-size: 2em } p > :last-child { border: 2px solid }"
       " a + a { margin-left: 2em } a:only-child { font-weight: bold }"
       " a:first-of-type { text-decoration: overline } * + span { letter-spacing: 5px }"
       " p > :nth-child(2) { background: #ccc }"},
      {"large first letters", "p::first-letter, h2::first-letter { font-size: 3em; float: left }"},
      {"every element", "* { border: 1px solid #888; padding: 2px }"},
  };
  const std::string picture = scratch_ / "pic.png";
  ASSERT_TRUE(WritePng(picture, 40, 40));
  for (const auto& c : cases) {
    for (const std::string extension : {"xhtml", "html"}) {
      SCOPED_TRACE(std::string(c.name) + ", ." + extension);
      std::string body = targets, contents;
      for (size_t at = body.find("EXT"); at != std::string::npos; at = body.find("EXT", at))
        body.replace(at, 3, extension);
      for (size_t i = 1; i <= kTargets; ++i) {
        const std::string id = "t" + std::to_string(i);
        contents += "<p><a href=\"page." + extension + "#" + id + "\">To" + id + "</a></p>";
      }
      const std::vector<PageFile> files = {{"contents." + extension, Page("", contents)},
                                           {"page." + extension, Page(c.style, body)}};
      const std::string name = std::to_string(&c - cases) + extension;
      WriteFile(scratch_ / (name + "-marked/pic.png"), ReadFile(picture));
      WriteFile(scratch_ / (name + "-plain/pic.png"), ReadFile(picture));
      size_t marks = 0;
      const std::string marked = Render(name + "-marked", files, true, &marks);
      const std::string plain = Render(name + "-plain", files, false);
      EXPECT_EQ(marks, kTargets);
      ExpectSheetsAlike(marked, plain, scratch_ / "pictures");
      size_t landed = 0;
      for (const BookFigures::Link& link : BookFigures::Links(marked))
        landed += link.text.compare(0, 3, "Tot") == 0 && link.sheet == 0 && link.top > 1 ? 1 : 0;
      EXPECT_EQ(landed, kTargets);
    }
  }
}

// A chapter of notes with back-links in one page file: every reference opens the sheet of
// its note, every back-link the sheet of its reference, each at its line, however many
// (the marks once stopped at 1,000 a page file, and the back-links took them all). With
// 1,000 notes the sheets are as without the marks.
TEST_F(LinkTargetsTest, EveryNoteAndBackLinkOfAChapterOfThousandsOpensItsTarget) {
  for (const size_t notes : {1000, 2000}) {
    SCOPED_TRACE(std::to_string(notes) + " notes");
    const std::vector<PageFile> files = {{"chapter.xhtml", NotesChapter::Xhtml(notes)}};
    const std::string name = "notes" + std::to_string(notes);
    const std::string marked = Render(name + "-marked", files, true);
    const NotesChapter::Landing landing = NotesChapter::Land(marked);
    EXPECT_EQ(landing.links, 2 * notes);
    EXPECT_EQ(landing.on_target, 2 * notes);
    for (size_t i = 0; i < landing.missed.size() && i < 10; ++i) ADD_FAILURE() << landing.missed[i];
    if (notes != 1000) continue;
    ExpectSheetsAlike(marked, Render(name + "-plain", files, false), scratch_ / "pictures");
  }
}
