/*
 * Reads figures of a converted book from its PDF alone, using the output of poppler's command-line
 * tools and libqpdf's object tree. Words parses the word boxes of pdftotext into one list per
 * sheet. InternalLinks reads each page's link annotations with qpdf, and LinksWith labels each
 * link with the words lying under its rectangle. GreySheets prints every sheet as grey pixels;
 * EmptySheets and FleckSheets judge those pixels, and FleckSheets also uses the words and the
 * picture list of pdfimages. Of combines the sheet count, the empty sheets and the numbered links
 * whose target sheet shows their heading.
 */
#include "book_figures.h"

#include <stdlib.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>

#include "run_tool.h"

namespace {
using Word = BookFigures::Word;

// Turns the XML entities that pdftotext writes back into characters. "&amp;" is replaced last:
// done first, "&amp;lt;" would become "&lt;" and then "<" instead of staying "&lt;".
std::string Unescaped(std::string text) {
  static const std::pair<const char*, const char*> kEntities[] = {{"&lt;", "<"},    {"&gt;", ">"},
                                                                  {"&quot;", "\""}, {"&apos;", "'"},
                                                                  {"&#39;", "'"},   {"&amp;", "&"}};
  for (const auto& entity : kEntities) {
    for (size_t at = text.find(entity.first); at != std::string::npos;
         at = text.find(entity.first, at + 1))
      text.replace(at, std::strlen(entity.first), entity.second);
  }
  return text;
}

// The number in quotes after name= in line; 0 when there is none.
double Field(const std::string& line, const std::string& name) {
  // Example: on a line holding xMin="72.000", Field(line, "xMin") skips the name, the '=' and the
  // quote (size + 2) and returns 72.
  const size_t at = line.find(name + "=\"");
  return at == std::string::npos ? 0.0 : std::atof(line.c_str() + at + name.size() + 2);
}

// Headings and link texts break into words differently, so they are compared with every blank
// taken out.
std::string WithoutBlanks(const std::string& text) {
  std::string kept;
  for (char c : text) {
    if (!std::isspace(static_cast<unsigned char>(c))) kept.push_back(c);
  }
  return kept;
}

// The search restarts one character after each find, so overlapping finds each count. An empty
// part counts 0.
size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); !part.empty() && at != std::string::npos;
       at = text.find(part, at + 1))
    ++count;
  return count;
}

// A link inside the document: its sheet, its rectangle (pt from the sheet's top left
// corner), the sheet it opens and the height there (-1: none).
struct LinkArea {
  // Both are page indexes from 0, set from the page list in InternalLinks.
  size_t sheet, target;
  // Measured from the top of the sheet: the PDF y axis grows upwards, so InternalLinks flips it
  // against the MediaBox.
  double left, top, right, bottom;
  // The distance from the target sheet's top to the height the link opens, or -1 when its
  // destination gives no /XYZ top.
  double opens;
};

std::vector<LinkArea> InternalLinks(const std::string& pdf) {
  std::vector<LinkArea> links;
  // qpdf reports an unreadable file by throwing; Of catches that and returns figures of all zero.
  QPDF document;
  document.processFile(pdf.c_str());
  std::vector<QPDFObjectHandle> pages = document.getAllPages();
  // Maps each page object to its index, so a destination, which names a page object, can be turned
  // into a sheet number.
  std::map<QPDFObjGen, size_t> number;
  for (size_t i = 0; i < pages.size(); ++i) number[pages[i].getObjGen()] = i;
  for (size_t i = 0; i < pages.size(); ++i) {
    const QPDFObjectHandle::Rectangle media = pages[i].getKey("/MediaBox").getArrayAsRectangle();
    QPDFObjectHandle annotations = pages[i].getKey("/Annots");
    for (int k = 0; annotations.isArray() && k < annotations.getArrayNItems(); ++k) {
      QPDFObjectHandle annotation = annotations.getArrayItem(k);
      QPDFObjectHandle action = annotation.getKey("/A");
      QPDFObjectHandle destination = annotation.getKey("/Dest");
      // A link can carry its destination directly in /Dest or in a GoTo action's /D. When both are
      // present, the action's destination wins.
      if (action.isDictionary() && action.getKey("/S").isNameAndEquals("/GoTo"))
        destination = action.getKey("/D");
      if (!destination.isArray() || destination.getArrayNItems() < 1 ||
          !annotation.getKey("/Rect").isRectangle())
        continue;
      // Destinations whose first item is not one of this document's pages are skipped.
      const auto target = number.find(destination.getArrayItem(0).getObjGen());
      if (target == number.end()) continue;
      const QPDFObjectHandle::Rectangle rect = annotation.getKey("/Rect").getArrayAsRectangle();
      // An /XYZ destination is [page /XYZ left top zoom], so item 3 holds the top; any other kind
      // gives no height.
      QPDFObjectHandle top =
          destination.getArrayNItems() >= 4 && destination.getArrayItem(1).isNameAndEquals("/XYZ")
              ? destination.getArrayItem(3)
              : QPDFObjectHandle::newNull();
      const double target_top = pages[target->second].getKey("/MediaBox").getArrayAsRectangle().ury;
      // Example: on a 0 0 595 842 MediaBox, a rect with lly 700 and ury 712 gets top 130 and
      // bottom 142. An /XYZ top of 800 on a target sheet 842 high gives opens 42.
      links.push_back(LinkArea{i, target->second, std::min(rect.llx, rect.urx) - media.llx,
                               media.ury - std::max(rect.lly, rect.ury),
                               std::max(rect.llx, rect.urx) - media.llx,
                               media.ury - std::min(rect.lly, rect.ury),
                               top.isNumber() ? target_top - top.getNumericValue() : -1.0});
    }
  }
  return links;
}

std::string TextUnder(const LinkArea& link, const std::vector<Word>& words) {
  std::string text;
  for (const Word& word : words) {
    // A word belongs to the link when its middle lies inside the rectangle, edges included. Words
    // keep the order Words gives.
    if (word.x < link.left || word.x > link.right || word.y < link.top || word.y > link.bottom)
      continue;
    text += (text.empty() ? "" : " ") + word.text;
  }
  return text;
}

std::string SheetText(const std::vector<Word>& words) {
  std::string text;
  // Words are joined with nothing between them, so that a heading can be found with WithoutBlanks
  // of a link's text.
  for (const Word& word : words) text += word.text;
  return text;
}

std::vector<BookFigures::Link> LinksWith(const std::string& pdf,
                                         const std::vector<std::vector<Word>>& words) {
  std::vector<BookFigures::Link> links;
  for (const LinkArea& area : InternalLinks(pdf)) {
    // A link on a sheet that Words did not report gets empty text.
    const std::string text = area.sheet < words.size() ? TextUnder(area, words[area.sheet]) : "";
    links.push_back(BookFigures::Link{text, area.sheet, area.target, area.opens});
  }
  return links;
}
}  // namespace

// pdftotext -bbox writes one word a line.
std::vector<std::vector<Word>> BookFigures::Words(const std::string& pdf) {
  std::vector<std::vector<Word>> sheets;
  std::istringstream lines(RunTool({"pdftotext", "-bbox", pdf, "-"}));
  std::string line;
  while (std::getline(lines, line)) {
    // Each <page> element begins a new sheet. Word lines seen before any page are dropped.
    if (line.find("<page ") != std::string::npos) {
      sheets.emplace_back();
      continue;
    }
    const size_t start = line.find('>');
    const size_t end = line.rfind("</word>");
    if (sheets.empty() || line.find("<word ") == std::string::npos || end == std::string::npos ||
        start > end)
      continue;
    // Fills Word in declaration order: the middle x and y, the top (yMin), the text between '>'
    // and "</word>", then left, right and bottom.
    sheets.back().push_back(Word{(Field(line, "xMin") + Field(line, "xMax")) / 2,
                                 (Field(line, "yMin") + Field(line, "yMax")) / 2,
                                 Field(line, "yMin"),
                                 Unescaped(line.substr(start + 1, end - start - 1)),
                                 Field(line, "xMin"), Field(line, "xMax"), Field(line, "yMax")});
  }
  return sheets;
}

namespace {
// The grey pixels of each sheet printed at 20 dpi, in order; "" for a sheet that could not
// be read.
std::vector<std::string> GreySheets(const std::string& pdf) {
  std::vector<std::string> sheets;
  std::string folder = std::filesystem::temp_directory_path().string() + "/qbx-figures.XXXXXX";
  // mkdtemp replaces the XXXXXX in place, so folder then names the new directory.
  if (mkdtemp(folder.data()) == nullptr) return sheets;
  RunTool({"pdftoppm", "-r", "20", "-gray", pdf, folder + "/sheet"});
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    files.push_back(entry.path());
  // pdftoppm numbers its files with as many digits as the last sheet needs.
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::string magic;
    int width = 0, height = 0, most = 0;
    in >> magic >> width >> height >> most;
    // Skips the single whitespace byte after the maximum grey value; the pixel bytes start right
    // after it.
    in.get();
    const std::string pixels((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    // Only binary PGM ("P5") is read. Any other file keeps its place in the order with an empty
    // string.
    sheets.push_back(magic == "P5" ? pixels : std::string());
  }
  std::filesystem::remove_all(folder);
  return sheets;
}

// The sheets (from 0) that place a picture, read from "pdfimages -list".
std::vector<bool> SheetsWithPictures(const std::string& pdf, size_t sheets) {
  std::vector<bool> pictured(sheets, false);
  std::istringstream lines(RunTool({"pdfimages", "-list", pdf}));
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    size_t page = 0;
    // Header and rule lines do not start with a number, so the read fails on them; data lines
    // start with their page number, counted from 1.
    if (fields >> page && page >= 1 && page <= sheets) pictured[page - 1] = true;
  }
  return pictured;
}
}  // namespace

std::vector<bool> BookFigures::EmptySheets(const std::string& pdf) {
  std::vector<bool> empty;
  for (const std::string& pixels : GreySheets(pdf)) {
    // A sheet is empty when every pixel equals the first one. A sheet that could not be read
    // counts as not empty.
    empty.push_back(!pixels.empty() && pixels.find_first_not_of(pixels[0]) == std::string::npos);
  }
  return empty;
}

std::vector<bool> BookFigures::FleckSheets(const std::string& pdf) {
  const std::vector<std::string> sheets = GreySheets(pdf);
  const std::vector<std::vector<Word>> words = Words(pdf);
  const std::vector<bool> pictured = SheetsWithPictures(pdf, sheets.size());
  std::vector<bool> flecks;
  for (size_t i = 0; i < sheets.size(); ++i) {
    const std::string& pixels = sheets[i];
    size_t counts[256] = {};
    // Builds a histogram of the 256 grey levels. The most common level is taken as the background,
    // and every other pixel counts as painted.
    for (char pixel : pixels) ++counts[static_cast<unsigned char>(pixel)];
    const size_t most = *std::max_element(std::begin(counts), std::end(counts));
    const size_t painted = pixels.size() - most;
    // Example: with 10000 pixels, 99 painted pixels pass the 1 % test and 100 do not. The sheet
    // must also have no words and no picture.
    flecks.push_back(!pixels.empty() && painted > 0 && painted * 100 < pixels.size() &&
                     (i >= words.size() || words[i].empty()) && !pictured[i]);
  }
  return flecks;
}

std::vector<BookFigures::Link> BookFigures::Links(const std::string& pdf) {
  return LinksWith(pdf, Words(pdf));
}

BookFigures BookFigures::Of(const std::string& pdf) {
  BookFigures figures;
  try {
    const std::vector<bool> empty = EmptySheets(pdf);
    figures.sheets = empty.size();
    // Of's sheet count is the number of sheets printed to pixels, not the number of pages qpdf
    // sees.
    figures.empty_sheets = static_cast<size_t>(std::count(empty.begin(), empty.end(), true));
    const std::vector<std::vector<Word>> words = Words(pdf);
    // This matches "4.5 Using", "2. Getting Set Up" and "12 Intro": digits in groups joined by
    // dots, an optional final dot, blanks, then text.
    const std::regex numbered("^[0-9]+(\\.[0-9]+)*\\.?\\s+\\S.*");
    for (const Link& link : LinksWith(pdf, words)) {
      // Links to a sheet without reported words are skipped and are not counted as numbered.
      if (link.target >= words.size()) continue;
      const std::string& text = link.text;
      if (!std::regex_match(text, numbered)) continue;
      ++figures.numbered_links;
      // On its own sheet the link shows its text itself: the heading must be there too.
      const size_t needed = link.target == link.sheet ? 2 : 1;
      // Example: on the contents sheet itself, a link "3 Setup" shows "3Setup" once, so the
      // heading needs a second occurrence there.
      if (Occurrences(SheetText(words[link.target]), WithoutBlanks(text)) >= needed) {
        ++figures.on_heading_sheet;
      } else {
        figures.missed.push_back(text + " (sheet " + std::to_string(link.sheet + 1) + " to " +
                                 std::to_string(link.target + 1) + ")");
      }
    }
  } catch (const std::exception&) {
    // Throws away any counts gathered before the error.
    return BookFigures();
  }
  return figures;
}
