// Right-to-left text as a reader sees it in the PDF: words read in their order beside
// Latin words and numbers, on one line and over many, in paragraphs of either direction,
// and the underline or line-through of their text runs across them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <engine/pipeline/make_epub_to_x.h>

#include "epub_builder.h"
#include "render_test_util.h"
#include "temp_folder.h"
#include "test_files.h"
#include "word_order.h"

namespace {
const PdfSettings kSheet{"1.00cm",  "1.00cm",  "1.00cm", "1.00cm",
                         "15.00cm", "20.00cm", nullptr,  nullptr};

std::vector<std::string> Split(const std::string& text) {
  std::istringstream words(text);
  return std::vector<std::string>(std::istream_iterator<std::string>(words),
                                  std::istream_iterator<std::string>());
}

std::vector<std::string> Keys(const std::vector<std::string>& words) {
  std::vector<std::string> keys;
  for (const std::string& word : words) keys.push_back(WordOrder::Key(word));
  return keys;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : " ") + word;
  return text;
}

// The words of a line as printed, left to right.
std::vector<std::string> Texts(const std::vector<WordOrder::PrintedWord>& line) {
  std::vector<std::string> texts;
  for (const WordOrder::PrintedWord& word : line) texts.push_back(word.text);
  return texts;
}

// A name for n made of the letters (at least three of them), different for every n.
std::string Made(const std::vector<std::string>& letters, int n) {
  std::string word;
  for (int i = 0; i < 3 || n > 0; ++i, n /= static_cast<int>(letters.size()))
    word += letters[static_cast<size_t>(n) % letters.size()];
  return word;
}

const std::vector<std::string> kArabicLetters = {"ب", "ت", "ث", "ج", "ح", "خ", "س", "ش",
                                                 "ص", "ض", "ط", "ظ", "ع", "غ", "ف", "ق",
                                                 "ك", "ل", "م", "ن", "ه", "ي"};
const std::vector<std::string> kHebrewLetters = {"ב", "ג", "ד", "ה", "ז", "ח", "ט", "כ", "ל",
                                                 "מ", "נ", "ס", "ע", "פ", "צ", "ק", "ר", "ש"};
const std::vector<std::string> kPointedHebrewLetters = {"בְּ", "גָ", "דִ", "הֵ", "זֶ", "חַ",
                                                        "טֹ", "כֻ", "לְ", "מָ", "נִ", "סֵ"};
// Most words of these are plain, some carry a point.
const std::vector<std::string> kSomePointedHebrewLetters = {
    "ב", "ג", "ד", "ה", "ז", "ח", "ט", "כ", "ל", "מ", "נ", "ס", "ע", "פ", "צ", "ק", "ר", "ש", "תּ"};

// A paragraph of count words of the letters, with a Latin word every fifth word and a
// number every seventh: every word differs from the others.
std::string MixedParagraph(const std::vector<std::string>& letters, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    const std::string word = i % 5 == 4   ? "Latin" + std::to_string(i)
                             : i % 7 == 6 ? std::to_string(1000 + i) + ".5"
                                          : Made(letters, i);
    text += (text.empty() ? "" : " ") + word;
  }
  return text;
}

// count words of the letters, from the first'th on.
std::string Words(const std::vector<std::string>& letters, int first, int count) {
  std::string text;
  for (int i = first; i < first + count; ++i) text += (text.empty() ? "" : " ") + Made(letters, i);
  return text;
}

// A paragraph running left to right that quotes right-to-left phrases of two to six words.
std::string QuotingParagraph(const std::vector<std::string>& letters, int phrases) {
  std::string text;
  int n = 0;
  for (int i = 0; i < phrases; ++i) {
    text += "Quoted" + std::to_string(i) + " here" + std::to_string(i);
    for (int j = 0; j < 2 + i % 5; ++j) text += " " + Made(letters, n++);
    text += " ";
  }
  return text + "end.";
}

// A sheet printed at 100 dpi, three bytes a pixel.
struct Raster {
  int width = 0, height = 0;
  std::string pixels;

  static Raster Of(const std::string& pdf, const std::string& folder) {
    RunTool({"pdftoppm", "-r", "100", "-f", "1", "-l", "1", "-singlefile", pdf, folder + "/sheet"});
    std::ifstream in(folder + "/sheet.ppm", std::ios::binary);
    Raster raster;
    std::string magic;
    int most = 0;
    in >> magic >> raster.width >> raster.height >> most;
    in.get();
    raster.pixels.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (magic != "P6" || raster.pixels.size() < size_t(raster.width) * raster.height * 3)
      return Raster();
    return raster;
  }

  bool IsRed(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const size_t at = (size_t(y) * width + x) * 3;
    const auto channel = [&](size_t i) { return static_cast<unsigned char>(pixels[at + i]); };
    return channel(0) >= 150 && channel(1) <= 110 && channel(2) <= 110;
  }

  // Of the word's columns, the share with a red pixel on its height or just below it:
  // where a red line runs across the word.
  double RedAcross(const WordOrder::PrintedWord& word) const {
    const double scale = 100.0 / 72;
    const int left = int((word.left + 1) * scale), right = int((word.right - 1) * scale);
    const int top = int(word.top * scale), bottom = int((word.bottom + 2) * scale);
    if (right <= left) return 0;
    int red = 0;
    for (int x = left; x < right; ++x) {
      bool found = false;
      for (int y = top; y <= bottom && !found; ++y) found = IsRed(x, y);
      red += found;
    }
    return double(red) / (right - left);
  }
};

class RightToLeftTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(scratch_.path() + "/work"); }

  // A book of one page with the body markup and the style sheet, converted; the page is
  // kept at page_ for the source of the words.
  std::string Convert(const std::string& body, const std::string& styles) {
    const std::string page = EpubBuilder::Page(body, "Right to left");
    WriteFile(page_, page);
    EpubBuilder book = EpubBuilder::SimpleBook({""}, "Right to left");
    book.Add("OEBPS/page1.xhtml", page);
    book.Add("OEBPS/style.css", styles);
    const std::string epub = scratch_.path() + "/book.epub";
    const std::string pdf = scratch_.path() + "/book.pdf";
    EXPECT_TRUE(book.Write(epub));
    MakeEpubToX pipeline;
    EXPECT_EQ(
        pipeline.Convert(epub, pdf, scratch_.path() + "/work/", nullptr, &kSheet, nullptr, nullptr),
        QBX_STATUS_CONVERTED);
    return pdf;
  }

  TempFolder scratch_{"qbx-rtl"};
  const std::string page_ = scratch_.path() + "/page.xhtml";
};
}  // namespace

// Each paragraph prints on one line; its words, read in the paragraph's direction, come
// in the order given (a right-to-left phrase inside a left-to-right paragraph reads right
// to left). The text layer holds the words and nothing that draws nothing.
TEST_F(RightToLeftTest, LinesReadInTheirOrder) {
  const struct {
    const char* what;
    std::string dir, markup, reading;
  } cases[] = {
      {"Hebrew around Latin words", "rtl", "אחת שתיים Linux שלוש ארבע חמש Debian שש שבע",
       "אחת שתיים Linux שלוש ארבע חמש Debian שש שבע"},
      {"Arabic around Latin words", "rtl", "واحد اثنان Linux ثلاثة أربعة خمسة Debian ستة سبعة",
       "واحد اثنان Linux ثلاثة أربعة خمسة Debian ستة سبعة"},
      {"Persian with joiners around Latin words", "rtl",
       "می‌خواهم این Linux را نصب کنم و Debian هم",
       "می‌خواهم این Linux را نصب کنم و Debian هم"},
      {"pointed Hebrew around Latin words", "rtl", "בְּרֵאשִׁית בָּרָא Linux אֱלֹהִים אֵת Debian הַשָּׁמַיִם",
       "בְּרֵאשִׁית בָּרָא Linux אֱלֹהִים אֵת Debian הַשָּׁמַיִם"},
      {"Hebrew around numbers", "rtl", "אחת שתיים 2023 שלוש ארבע 1.5 חמש שש",
       "אחת שתיים 2023 שלוש ארבע 1.5 חמש שש"},
      {"Arabic around numbers", "rtl", "واحد اثنان 2023 ثلاثة أربعة 1.5 خمسة ستة",
       "واحد اثنان 2023 ثلاثة أربعة 1.5 خمسة ستة"},
      {"Arabic split by markup", "rtl",
       "واحد <b>اثنان Linux ثلاثة</b> <a href=\"#x\">أربعة 2023</a> خمسة",
       "واحد اثنان Linux ثلاثة أربعة 2023 خمسة"},
      {"a Hebrew phrase in a left-to-right paragraph", "ltr", "One two אחת שתיים שלוש four five.",
       "One two שלוש שתיים אחת four five."},
      {"an Arabic phrase with a number in a left-to-right paragraph", "ltr",
       "See واحد اثنان 2023 ثلاثة here.", "See ثلاثة 2023 اثنان واحد here."},
      {"Arabic words on either side of a Latin word in a left-to-right paragraph", "ltr",
       "See واحد Linux اثنان here.", "See واحد Linux اثنان here."},
  };
  std::string body;
  for (const auto& c : cases) body += "<p dir=\"" + c.dir + "\">" + c.markup + "</p>";
  const std::string pdf = Convert(body, "p { margin: 0 0 8px 0; }\n");
  const std::vector<std::vector<WordOrder::PrintedWord>> lines = WordOrder::Lines(pdf);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> reading = Split(c.reading);
    // Left to right as printed.
    if (c.dir == "rtl") std::reverse(reading.begin(), reading.end());
    std::vector<std::string> wanted = Keys(reading), wanted_sorted = wanted;
    std::sort(wanted_sorted.begin(), wanted_sorted.end());
    bool found = false;
    for (const auto& line : lines) {
      std::vector<std::string> printed;
      for (const WordOrder::PrintedWord& word : line) printed.push_back(word.key);
      std::vector<std::string> printed_sorted = printed;
      std::sort(printed_sorted.begin(), printed_sorted.end());
      if (printed_sorted != wanted_sorted) continue;
      found = true;
      EXPECT_EQ(printed, wanted) << "printed: " << Joined(Texts(line))
                                 << "\nwanted:  " << Joined(reading);
    }
    EXPECT_TRUE(found) << "no line holds the words " << c.reading;
  }
  const std::string text = PdfText(pdf);
  EXPECT_EQ(text.find("\xD8\x9C"), std::string::npos) << "an Arabic letter mark";
  EXPECT_EQ(text.find("\xE2\x80\x8B"), std::string::npos) << "a zero width space";
  EXPECT_EQ(text.find("\xE2\x80\x8F"), std::string::npos) << "a right-to-left mark";
}

// Paragraphs that wrap: on every line, each two neighbouring words stand as the bidi
// algorithm puts them, in paragraphs of either direction.
TEST_F(RightToLeftTest, WrappedLinesReadInTheirOrder) {
  const struct {
    const char* what;
    std::string dir, text;
  } cases[] = {
      {"Arabic with Latin words and numbers", "rtl", MixedParagraph(kArabicLetters, 160)},
      {"Hebrew with Latin words and numbers", "rtl", MixedParagraph(kHebrewLetters, 160)},
      {"pointed Hebrew with Latin words and numbers", "rtl",
       MixedParagraph(kPointedHebrewLetters, 120)},
      {"Hebrew words with points and without, Latin words and numbers", "rtl",
       MixedParagraph(kSomePointedHebrewLetters, 160)},
      {"Arabic phrases in a left-to-right paragraph", "ltr", QuotingParagraph(kArabicLetters, 24)},
      {"a paragraph running left to right, all Arabic but its first and last words", "ltr",
       "First " + Words(kArabicLetters, 0, 150) + " last."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string pdf =
        Convert("<p dir=\"" + c.dir + "\">" + c.text + "</p>", "p { margin: 0; }\n");
    const WordOrder::Figures figures = WordOrder::Of(pdf, {page_});
    EXPECT_EQ(figures.backwards, 0u) << Joined(figures.examples);
    EXPECT_GE(figures.found_lines, 3u);
    EXPECT_GE(figures.pairs, 2 * figures.found_lines);
  }
}

// A line drawn through or under a right-to-left word by an ancestor runs across the word:
// red lines under black words, so the letters' own strokes never count.
TEST_F(RightToLeftTest, UnderlinesAndLineThroughsRunAcrossTheWords) {
  const std::string styles =
      "p { font-size: 24px; margin: 0 0 12px 0; }\n"
      "u, s, del, strike, a, .under, .through { color: #f00; }\n"
      ".under { text-decoration: underline; }\n"
      ".through { text-decoration: line-through; }\n"
      ".ink { color: #000; }\n";
  const struct {
    const char* what;
    std::string open, close;
  } decorations[] = {
      {"<u>", "<u>", "</u>"},
      {"<s>", "<s>", "</s>"},
      {"<del>", "<del>", "</del>"},
      {"a link", "<a href=\"#here\" id=\"here\">", "</a>"},
      {"an underline of the paragraph's container", "<div class=\"under\">", "</div>"},
      {"a line-through of the paragraph's container", "<div class=\"through\">", "</div>"},
  };
  const struct {
    const char* what;
    std::string before, decorated, after;
  } texts[] = {
      {"Arabic", "قبل", "كلمة عربية طويلة", "بعد"},
      {"pointed Hebrew", "לִפְנֵי", "בְּרֵאשִׁית בָּרָא", "אַחֲרֵי"},
      {"Hebrew", "לפני", "מילה עברית ארוכה", "אחרי"},
  };
  for (const auto& decoration : decorations) {
    for (const auto& text : texts) {
      SCOPED_TRACE(std::string(decoration.what) + ", " + text.what);
      const bool container = decoration.open.find("<div") == 0;
      const std::string inner = "<span class=\"ink\">" + text.decorated + "</span>";
      const std::string body = container
                                   ? decoration.open + "<p dir=\"rtl\">" + inner + "</p>" +
                                         decoration.close + "<p dir=\"rtl\"><span class=\"ink\">" +
                                         text.before + " " + text.after + "</span></p>"
                                   : "<p dir=\"rtl\"><span class=\"ink\">" + text.before +
                                         " </span>" + decoration.open + inner + decoration.close +
                                         "<span class=\"ink\"> " + text.after + "</span></p>";
      const std::string pdf = Convert(body, styles);
      const Raster raster = Raster::Of(pdf, scratch_.path());
      ASSERT_GT(raster.width, 0);
      const std::vector<std::string> decorated = Keys(Split(text.decorated));
      const std::vector<std::string> plain = Keys({text.before, text.after});
      size_t seen = 0;
      for (const auto& line : WordOrder::Lines(pdf)) {
        for (const WordOrder::PrintedWord& word : line) {
          const double red = raster.RedAcross(word);
          if (std::find(decorated.begin(), decorated.end(), word.key) != decorated.end()) {
            ++seen;
            EXPECT_GE(red, 0.9) << word.text;
          } else if (std::find(plain.begin(), plain.end(), word.key) != plain.end()) {
            ++seen;
            EXPECT_LE(red, 0.1) << word.text;
          }
        }
      }
      EXPECT_EQ(seen, decorated.size() + plain.size());
    }
  }
}
