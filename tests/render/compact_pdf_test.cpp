// A book's PDF grows with what the book holds, not with its number of page files: the
// fonts, pictures and box decorations every chapter repeats are stored once, and every
// page still shows its text, its pictures and its links.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <engine/pipeline/make_epub_to_x.h>

#include "epub_builder.h"
#include "pdf_inspection.h"
#include "render_test_util.h"
#include "temp_folder.h"
#include "test_files.h"

namespace {
const PdfSettings kSettings{"1.00cm",  "1.00cm",  "1.00cm", "1.00cm",
                            "15.00cm", "20.00cm", nullptr,  nullptr};

// What a reader meets in a PDF, and what it stores.
struct Book {
  StoredStreams stored;
  size_t pictures_shown = 0;  // "pdfimages -list": one line for each picture a page draws
  size_t marks_read = 0;      // how often the text layer holds the chapters' mark
  size_t internal_links = 0;
};

size_t Occurrences(const std::string& text, const std::string& word) {
  size_t count = 0;
  for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++count;
  return count;
}

size_t PicturesShown(const std::string& pdf) {
  std::istringstream lines(RunTool({"pdfimages", "-list", pdf}));
  std::string line;
  size_t count = 0;
  while (std::getline(lines, line)) {
    count += line.find(" image ") != std::string::npos || line.find(" smask ") != std::string::npos;
  }
  return count;
}

class CompactPdfTest : public ::testing::Test {
 protected:
  // A book of chapters, each the same body (the same glyphs, so the same font subsets)
  // with a link to the next chapter.
  Book Convert(const std::string& body, const std::string& styles, int chapters) {
    std::vector<std::string> placeholders(static_cast<size_t>(chapters), "");
    EpubBuilder book = EpubBuilder::SimpleBook(placeholders, "Compact");
    for (int c = 1; c <= chapters; ++c) {
      const std::string next = "page" + std::to_string(c % chapters + 1) + ".xhtml";
      book.Add("OEBPS/page" + std::to_string(c) + ".xhtml",
               EpubBuilder::Page("<h1>Chaptermark</h1>" + body + "<p><a href=\"" + next +
                                 "\">Onwards</a></p>"));
    }
    book.Add("OEBPS/style.css", styles);
    WritePng(scratch_.path() + "/picture.png", 300, 120);
    book.Add("OEBPS/picture.png", ReadFile(scratch_.path() + "/picture.png"));
    const std::string epub = scratch_.path() + "/book.epub";
    const std::string pdf = scratch_.path() + "/book.pdf";
    EXPECT_TRUE(book.Write(epub));
    MakeEpubToX pipeline;
    EXPECT_EQ(pipeline.Convert(epub, pdf, scratch_.path() + "/work/", nullptr, &kSettings, nullptr,
                               nullptr),
              QBX_STATUS_CONVERTED);
    return {StoredStreamsOf(pdf), PicturesShown(pdf), Occurrences(PdfText(pdf), "Chaptermark"),
            InternalLinkCount(pdf)};
  }
  void SetUp() override { std::filesystem::create_directories(scratch_.path() + "/work"); }
  TempFolder scratch_{"qbx-compact"};
};
}  // namespace

TEST_F(CompactPdfTest, WhatEveryChapterRepeatsIsStoredOnceAndEveryPageKeepsItsOwn) {
  const std::string prose =
      "<p>The same words in every chapter, printed in the same fonts, so each page file "
      "embeds the same glyphs of them.</p>";
  const struct {
    const char* what;
    std::string body, styles;
    bool pictures;
  } cases[] = {
      {"the same text in every chapter", prose, "", false},
      {"a picture in every chapter", prose + "<p><img src=\"picture.png\" alt=\"\"/></p>", "",
       true},
      {"boxes with rounded corners and shadows",
       prose + "<div class=\"box\"><p>Boxed words.</p></div><div class=\"box\"><p>More.</p></div>",
       "div.box { border: 1px solid #888; border-radius: 8px; box-shadow: 3px 3px 6px #666; "
       "background: #eef; padding: 0.5em; margin: 1em 0; }",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Book few = Convert(c.body, c.styles, 3);
    const Book many = Convert(c.body, c.styles, 9);
    EXPECT_EQ(many.stored.images, few.stored.images);
    EXPECT_EQ(many.stored.font_files, few.stored.font_files);
    EXPECT_GT(many.stored.font_files, 0u);
    if (c.pictures) {
      EXPECT_GT(many.stored.images, 0u);
      EXPECT_GT(few.pictures_shown, 0u);
    }
    EXPECT_EQ(many.pictures_shown, few.pictures_shown * 3);
    EXPECT_EQ(few.marks_read, 3u);
    EXPECT_EQ(many.marks_read, 9u);
    EXPECT_EQ(few.internal_links, 3u);
    EXPECT_EQ(many.internal_links, 9u);
  }
}
