// What the page PDFs of a book repeat is stored once in the joined PDF: page PDFs made
// here draw pictures (with and without soft masks) and use fonts, and the joined pages
// still draw exactly what their page PDFs drew.
#include <gtest/gtest.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include <engine/joiner/pdf_merger.h>

#include "temp_folder.h"

namespace {
// A picture a page draws: its samples (one grey byte a pixel, 2 x 2) and those of its
// soft mask ("" for none).
struct Picture {
  std::string samples;
  std::string mask;
};

QPDFObjectHandle ImageStream(QPDF& pdf, const std::string& samples) {
  QPDFObjectHandle image = QPDFObjectHandle::newStream(&pdf, samples);
  image.getDict().replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
  for (const auto& [key, value] : std::vector<std::pair<std::string, QPDFObjectHandle>>{
           {"/Subtype", QPDFObjectHandle::newName("/Image")},
           {"/Width", QPDFObjectHandle::newInteger(2)},
           {"/Height", QPDFObjectHandle::newInteger(2)},
           {"/ColorSpace", QPDFObjectHandle::newName("/DeviceGray")},
           {"/BitsPerComponent", QPDFObjectHandle::newInteger(8)}}) {
    image.getDict().replaceKey(key, value);
  }
  return image;
}

// A font whose file holds font_data (its descriptor and its file are objects of their
// own, as Qt writes them).
QPDFObjectHandle Font(QPDF& pdf, const std::string& font_data) {
  QPDFObjectHandle file = QPDFObjectHandle::newStream(&pdf, font_data);
  QPDFObjectHandle descriptor = pdf.makeIndirectObject(QPDFObjectHandle::parse(
      "<< /Type /FontDescriptor /FontName /Sample /Flags 4 /ItalicAngle 0 /Ascent 800 "
      "/Descent -200 /CapHeight 700 /StemV 80 /FontBBox [0 -200 1000 800] >>"));
  descriptor.replaceKey("/FontFile2", file);
  QPDFObjectHandle font = pdf.makeIndirectObject(QPDFObjectHandle::parse(
      "<< /Type /Font /Subtype /TrueType /BaseFont /Sample /FirstChar 32 /LastChar 32 "
      "/Widths [500] >>"));
  font.replaceKey("/FontDescriptor", descriptor);
  return font;
}

// A page PDF of one page drawing the pictures and showing text in the fonts given by
// their files' data.
std::string PagePdf(const std::string& path, const std::vector<Picture>& pictures,
                    const std::vector<std::string>& fonts = {}) {
  QPDF pdf;
  pdf.emptyPDF();
  QPDFObjectHandle images = QPDFObjectHandle::newDictionary();
  QPDFObjectHandle font_names = QPDFObjectHandle::newDictionary();
  std::string content;
  for (size_t i = 0; i < pictures.size(); ++i) {
    QPDFObjectHandle image = ImageStream(pdf, pictures[i].samples);
    if (!pictures[i].mask.empty())
      image.getDict().replaceKey("/SMask", ImageStream(pdf, pictures[i].mask));
    const std::string name = "/Im" + std::to_string(i);
    images.replaceKey(name, image);
    content += "q 10 0 0 10 " + std::to_string(20 * i) + " 0 cm " + name + " Do Q\n";
  }
  for (size_t i = 0; i < fonts.size(); ++i) {
    const std::string name = "/F" + std::to_string(i);
    font_names.replaceKey(name, Font(pdf, fonts[i]));
    content += "BT " + name + " 12 Tf 10 50 Td ( ) Tj ET\n";
  }
  QPDFObjectHandle resources = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
  resources.replaceKey("/XObject", images);
  resources.replaceKey("/Font", font_names);
  QPDFObjectHandle page =
      pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 200 200] >>"));
  page.replaceKey("/Resources", resources);
  page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
  QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
  QPDFWriter(pdf, path.c_str()).write();
  return path;
}

std::string StreamData(QPDFObjectHandle stream) {
  const std::shared_ptr<Buffer> data = stream.getStreamData();
  return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

// What a joined PDF stores and what each of its pages draws.
struct Joined {
  size_t pictures = 0;                          // image streams stored that are not a soft mask
  size_t masks = 0;                             // image streams stored as a soft mask
  size_t font_files = 0;                        // font file streams stored
  size_t labelled = 0;                          // objects still marked for sharing
  std::vector<std::vector<Picture>> drawn;      // each page's pictures, in name order
  std::vector<std::vector<std::string>> fonts;  // each page's font files' data
};

Joined Inspect(const std::string& path) {
  QPDF pdf;
  pdf.processFile(path.c_str());
  Joined joined;
  std::set<QPDFObjGen> masks, images, font_files;
  for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(pdf).getAllPages()) {
    QPDFObjectHandle resources = page.getObjectHandle().getKey("/Resources");
    std::vector<Picture> drawn;
    QPDFObjectHandle xobjects = resources.getKey("/XObject");
    for (const std::string& name : xobjects.getKeys()) {
      QPDFObjectHandle image = xobjects.getKey(name);
      QPDFObjectHandle mask = image.getDict().getKey("/SMask");
      images.insert(image.getObjGen());
      if (mask.isStream()) masks.insert(mask.getObjGen());
      drawn.push_back({StreamData(image), mask.isStream() ? StreamData(mask) : ""});
    }
    joined.drawn.push_back(drawn);
    std::vector<std::string> fonts;
    QPDFObjectHandle font_names = resources.getKey("/Font");
    for (const std::string& name : font_names.getKeys()) {
      QPDFObjectHandle file =
          font_names.getKey(name).getKey("/FontDescriptor").getKey("/FontFile2");
      font_files.insert(file.getObjGen());
      fonts.push_back(StreamData(file));
    }
    joined.fonts.push_back(fonts);
  }
  for (QPDFObjectHandle object : pdf.getAllObjects()) {
    if (!object.isStream()) continue;
    joined.labelled += object.getDict().hasKey("/QbxDataDigest");
    QPDFObjectHandle dictionary = object.getDict();
    if (dictionary.getKey("/Subtype").isNameAndEquals("/Image")) {
      ++(masks.count(object.getObjGen()) ? joined.masks : joined.pictures);
    } else if (dictionary.hasKey("/Length1") || font_files.count(object.getObjGen())) {
      ++joined.font_files;
    }
  }
  return joined;
}

class SharedResourcesTest : public ::testing::Test {
 protected:
  // Joins one page PDF per list of pictures.
  Joined JoinPictures(const std::vector<std::vector<Picture>>& files) {
    std::vector<std::string> inputs;
    for (size_t i = 0; i < files.size(); ++i)
      inputs.push_back(PagePdf(Path("part" + std::to_string(i) + ".pdf"), files[i]));
    EXPECT_TRUE(PdfMerger().Merge(inputs, Path("joined.pdf"), nullptr));
    return Inspect(Path("joined.pdf"));
  }
  std::string Path(const std::string& name) const { return folder_.path() + "/" + name; }
  TempFolder folder_{"qbx-shared"};
};

const std::string kGrey = std::string("\x10\x20\x30\x40", 4);
const std::string kGreyChanged = std::string("\x10\x20\x30\x41", 4);
const std::string kRound = std::string("\x00\xff\xff\x00", 4);
const std::string kSquare = std::string("\xff\xff\xff\xff", 4);
}  // namespace

TEST_F(SharedResourcesTest, EqualPicturesAndMasksAreStoredOnceAndEveryPageDrawsItsOwn) {
  struct Case {
    const char* what;
    std::vector<std::vector<Picture>> files;
    size_t pictures, masks;
  } cases[] = {
      {"the same picture in three page files", {{{kGrey, ""}}, {{kGrey, ""}}, {{kGrey, ""}}}, 1, 0},
      {"pictures one sample apart", {{{kGrey, ""}}, {{kGreyChanged, ""}}}, 2, 0},
      {"a box's corner drawn again and again (picture and mask equal)",
       {{{kGrey, kRound}, {kGrey, kRound}}, {{kGrey, kRound}}},
       1,
       1},
      {"one picture under two masks", {{{kGrey, kRound}}, {{kGrey, kSquare}}}, 2, 2},
      {"two pictures under one mask", {{{kGrey, kRound}}, {{kGreyChanged, kRound}}}, 2, 1},
      {"a masked and an unmasked copy", {{{kGrey, kRound}}, {{kGrey, ""}}}, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Joined joined = JoinPictures(c.files);
    EXPECT_EQ(joined.pictures, c.pictures);
    EXPECT_EQ(joined.masks, c.masks);
    EXPECT_EQ(joined.labelled, 0u);
    ASSERT_EQ(joined.drawn.size(), c.files.size());
    for (size_t page = 0; page < c.files.size(); ++page) {
      ASSERT_EQ(joined.drawn[page].size(), c.files[page].size()) << "page " << page;
      for (size_t i = 0; i < c.files[page].size(); ++i) {
        EXPECT_EQ(joined.drawn[page][i].samples, c.files[page][i].samples) << "page " << page;
        EXPECT_EQ(joined.drawn[page][i].mask, c.files[page][i].mask) << "page " << page;
      }
    }
  }
}

// Qt embeds a font per page file: the same subset in two files is stored once, a subset
// of other glyphs stays a font of its own.
TEST_F(SharedResourcesTest, FontFilesEqualInEveryByteAreStoredOnce) {
  const std::vector<std::string> inputs = {
      PagePdf(Path("a.pdf"), {}, {"glyphs a b c", "mono glyphs"}),
      PagePdf(Path("b.pdf"), {}, {"glyphs a b c"}),
      PagePdf(Path("c.pdf"), {}, {"glyphs a b d"}),
  };
  ASSERT_TRUE(PdfMerger().Merge(inputs, Path("joined.pdf"), nullptr));
  const Joined joined = Inspect(Path("joined.pdf"));
  EXPECT_EQ(joined.font_files, 3u);
  const std::vector<std::vector<std::string>> expected = {
      {"glyphs a b c", "mono glyphs"}, {"glyphs a b c"}, {"glyphs a b d"}};
  EXPECT_EQ(joined.fonts, expected);
}

// Resources that lead back to themselves are joined as they are, never followed forever.
TEST_F(SharedResourcesTest, ResourcesThatLoopBackAreJoinedAsTheyAre) {
  std::vector<std::string> inputs;
  for (const char* name : {"a.pdf", "b.pdf"}) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFObjectHandle state = pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /CA 1 >>"));
    state.replaceKey("/Next", state);
    QPDFObjectHandle page = pdf.makeIndirectObject(
        QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 200 200] >>"));
    page.replaceKey("/Resources", QPDFObjectHandle::parse("<< /ExtGState << >> >>"));
    page.getKey("/Resources").getKey("/ExtGState").replaceKey("/GS0", state);
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, "/GS0 gs\n"));
    QPDFPageDocumentHelper(pdf).addPage(QPDFPageObjectHelper(page), false);
    inputs.push_back(Path(name));
    QPDFWriter(pdf, inputs.back().c_str()).write();
  }
  ASSERT_TRUE(PdfMerger().Merge(inputs, Path("joined.pdf"), nullptr));
  QPDF joined;
  joined.processFile(Path("joined.pdf").c_str());
  for (QPDFObjectHandle page : joined.getAllPages()) {
    QPDFObjectHandle state = page.getKey("/Resources").getKey("/ExtGState").getKey("/GS0");
    EXPECT_EQ(state.getKey("/CA").getNumericValue(), 1.0);
    EXPECT_EQ(state.getKey("/Next").getObjGen(), state.getObjGen());
  }
}
