/*
 * Builds JPEG and GIF images in memory with EncodeJpeg and EncodeGif, writes them to temporary
 * folders, runs jpg2png, jpg2pngWithin or ConvertImagesToPng, and decodes the results with ReadPng
 * to check size, colour and GIF transparency. Broken inputs are made by cutting or patching the
 * encoded bytes at known header offsets. For these, conversion must return kPngNotConverted, leave
 * any existing output alone and add no files. The folder-wide tests check that only lower-case
 * .jpg and .gif files are replaced under their own names, that symbolic links are not followed,
 * and that one book's images share a pixel budget.
 */
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include <engine/pipeline/content_fixup.h>
#include <platform/kv_png.h>

#include "temp_folder.h"
#include "test_files.h"
#include "test_images.h"

namespace fs = std::filesystem;

namespace {

// kColour is the single flat colour of most test images; Near compares against it with a
// tolerance.
constexpr Rgb kColour = {200, 60, 30};

// name is both the file name and the trace label. width and height are the sizes the PNG must
// have, and gif selects which checks ExpectRendition makes.
struct ImageCase {
  const char* name;
  std::string bytes;
  int width, height;
  bool gif;
};

// GoodImages covers baseline, progressive, grey, plain CMYK, Adobe CMYK and YCCK JPEGs, plus plain
// and interlaced GIFs. Their uneven sizes, such as 37 x 23, catch swapped or rounded dimensions.
std::vector<ImageCase> GoodImages() {
  return {
      {"baseline.jpg", EncodeJpeg(JpegKind::kBaseline, 37, 23, kColour), 37, 23, false},
      {"progressive.jpg", EncodeJpeg(JpegKind::kProgressive, 40, 17, kColour), 40, 17, false},
      {"grey.jpg", EncodeJpeg(JpegKind::kGrey, 9, 33, {128, 128, 128}), 9, 33, false},
      {"cmyk.jpg", EncodeJpeg(JpegKind::kCmykPlain, 16, 16, kColour), 16, 16, false},
      {"cmyk_adobe.jpg", EncodeJpeg(JpegKind::kCmykAdobe, 21, 8, kColour), 21, 8, false},
      {"ycck.jpg", EncodeJpeg(JpegKind::kYcck, 8, 21, kColour), 8, 21, false},
      {"plain.gif", EncodeGif(20, 12, kColour, false), 20, 12, true},
      {"interlaced.gif", EncodeGif(10, 30, kColour, true), 10, 30, true},
  };
}

// Near lets each colour channel differ by up to 6 but requires alpha to match exactly. For
// example, 204, 57, 30 with alpha 255 matches kColour opaque.
bool Near(const uint8_t* pixel, Rgb expected, int alpha) {
  const int tolerance = 6;  // JPEG is lossy even on flat colour
  return std::abs(pixel[0] - expected.r) <= tolerance &&
         std::abs(pixel[1] - expected.g) <= tolerance &&
         std::abs(pixel[2] - expected.b) <= tolerance && pixel[3] == alpha;
}

// The PNG holds the test image: same size and colours, GIF transparency kept.
void ExpectRendition(const std::string& path, const ImageCase& image) {
  SCOPED_TRACE(image.name);
  // These are ASSERTs, so a wrong size stops the test before At reads outside the decoded pixels.
  const DecodedPng png = ReadPng(path);
  ASSERT_TRUE(png.ok);
  ASSERT_EQ(png.width, uint32_t(image.width));
  ASSERT_EQ(png.height, uint32_t(image.height));
  const uint32_t w = png.width, h = png.height;
  // For GIFs, the top-left pixel must be transparent, and the right column must be kColour above
  // half height and white below. With h = 12, rows 0 to 5 are kColour and rows 6 to 11 are white.
  // This checks that interlaced rows land in their places.
  if (image.gif) {
    EXPECT_EQ(png.At(0, 0)[3], 0) << "transparent colour kept";
    for (uint32_t y = 0; y < h; ++y) {
      const Rgb expected = y < h / 2 ? kColour : Rgb{255, 255, 255};
      EXPECT_TRUE(Near(png.At(w - 1, y), expected, 255)) << "row " << y << " in its place";
    }
  } else {
    // grey.jpg was encoded in grey, so its centre pixel is compared with grey; all other JPEGs are
    // compared with kColour.
    const Rgb expected = std::string(image.name) == "grey.jpg" ? Rgb{128, 128, 128} : kColour;
    EXPECT_TRUE(Near(png.At(w / 2, h / 2), expected, 255))
        << int(png.At(w / 2, h / 2)[0]) << "," << int(png.At(w / 2, h / 2)[1]) << ","
        << int(png.At(w / 2, h / 2)[2]);
  }
}

// NamesIn lists names one level deep only, which is enough to spot a leftover temporary file next
// to the output.
std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

// The JPEG cut off a few bytes into the entropy-coded data of its nth scan, so libjpeg
// would read its headers and then run out of data.
std::string CutInScan(const std::string& jpeg, int nth) {
  // Each search starts one byte past the previous hit, so the nth FF DA start-of-scan marker is
  // found. The image is cut 20 bytes after that marker's start.
  size_t scan = 0;
  for (int i = 0; i < nth; ++i) scan = jpeg.find("\xFF\xDA", scan + 1);
  return jpeg.substr(0, scan + 20);
}

// A progressive JPEG whose last scan repeats thousands of times before its end marker.
std::string EndlessScansJpeg() {
  // The new image keeps everything before the end marker, then appends the last scan, from its FF
  // DA to the end marker, 3000 more times before closing with FF D9.
  const std::string bytes = EncodeJpeg(JpegKind::kProgressive, 16, 16, kColour);
  const size_t last = bytes.rfind("\xFF\xDA");
  const size_t end = bytes.rfind("\xFF\xD9");
  std::string repeated = bytes.substr(0, end);
  for (int i = 0; i < 3000; ++i) repeated += bytes.substr(last, end - last);
  return repeated + "\xFF\xD9";
}

// A JPEG whose frame header claims 20000 x 20000 pixels (400 megapixels).
std::string OversizedJpeg() {
  // In the FF C0 frame header, the marker, the two-byte length and the precision byte come first.
  // Height and width follow big-endian from frame + 5, and 0x4E20 is 20000.
  std::string bytes = EncodeJpeg(JpegKind::kBaseline, 16, 16, kColour);
  const size_t frame = bytes.find("\xFF\xC0");
  bytes.replace(frame + 5, 4, "\x4E\x20\x4E\x20");
  return bytes;
}

// A GIF of 16 x 16 pixels whose screen claims 1000 x 1000 (one megapixel to convert).
std::string MegapixelScreenGif() {
  // After the six-byte GIF signature, the screen width and height are little-endian at bytes 6 to
  // 9; 0xE8 0x03 is 1000.
  std::string bytes = EncodeGif(16, 16, kColour, false);
  bytes.replace(6, 4, "\xE8\x03\xE8\x03");
  return bytes;
}

// A GIF whose screen and frame claim 65535 x 65535 pixels.
std::string OversizedGif() {
  std::string bytes = EncodeGif(16, 16, kColour, false);
  bytes.replace(6, 4, "\xFF\xFF\xFF\xFF");
  // The search for the 0x2C image separator starts at byte 33, past the 13-byte header and screen
  // plus 12 + 8 bytes. A 0x2C among the palette or control bytes is therefore not taken for the
  // separator. The frame's width and height lie at separator + 5.
  const size_t descriptor = bytes.find('\x2C', 13 + 12 + 8);  // after colours and control block
  bytes.replace(descriptor + 5, 4, "\xFF\xFF\xFF\xFF");
  return bytes;
}

}  // namespace

TEST(Jpg2Png, WritesRenditionsOfEveryKindOfImage) {
  TempFolder folder;
  for (const ImageCase& image : GoodImages()) {
    WriteFile(folder / image.name, image.bytes);
    const std::string png = folder / (std::string(image.name) + ".png");
    // jpg2png returns 0 on success.
    ASSERT_EQ(jpg2png((folder / image.name).c_str(), png.c_str()), 0) << image.name;
    ExpectRendition(png, image);
  }
}

TEST(Jpg2Png, TellsTheFormatByContentNotName) {
  TempFolder folder;
  WriteFile(folder / "really_a_gif.jpg", EncodeGif(6, 4, kColour, false));
  WriteFile(folder / "really_a_jpeg.gif", EncodeJpeg(JpegKind::kBaseline, 5, 7, kColour));
  // The input names contradict their contents. The widths 6 and 5 show that each file was decoded
  // as what it really holds.
  ASSERT_EQ(jpg2png((folder / "really_a_gif.jpg").c_str(), (folder / "a.png").c_str()), 0);
  ASSERT_EQ(jpg2png((folder / "really_a_jpeg.gif").c_str(), (folder / "b.png").c_str()), 0);
  EXPECT_EQ(ReadPng(folder / "a.png").width, 6u);
  EXPECT_EQ(ReadPng(folder / "b.png").width, 5u);
}

TEST(Jpg2Png, FailsCleanlyOnBadImages) {
  const std::string jpeg = EncodeJpeg(JpegKind::kBaseline, 64, 64, kColour);
  const std::string progressive = EncodeJpeg(JpegKind::kProgressive, 64, 64, kColour);
  const std::string gif = EncodeGif(64, 64, kColour, false);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"text", "this is not an image"},
      {"a PNG", "\x89PNG\r\n\x1a\n0000"},
      {"JPEG magic only", "\xFF\xD8\xFF"},
      {"truncated baseline JPEG", CutInScan(jpeg, 1)},
      {"truncated progressive JPEG", CutInScan(progressive, 3)},
      {"JPEG with a garbled header", jpeg.substr(0, 20) + std::string(200, '\x01')},
      {"truncated GIF", gif.substr(0, gif.size() - 20)},
      {"GIF header only", gif.substr(0, 13)},
      {"JPEG above the pixel limit", OversizedJpeg()},
      {"progressive JPEG with thousands of scans", EndlessScansJpeg()},
      {"GIF above the pixel limit", OversizedGif()},
  };
  TempFolder folder;
  for (const auto& bad : cases) {
    SCOPED_TRACE(bad.what);
    WriteFile(folder / "in", bad.bytes);
    // out.png starts as "old", so a failed conversion that touched it would show.
    WriteFile(folder / "out.png", "old");
    // An image it cannot convert is no failure of the disk.
    EXPECT_EQ(jpg2png((folder / "in").c_str(), (folder / "out.png").c_str()), kPngNotConverted);
    EXPECT_EQ(ReadFile(folder / "out.png"), "old");
    EXPECT_EQ(NamesIn(folder.path()), (std::set<std::string>{"in", "out.png"}));
  }
  // A missing input gives the same kPngNotConverted.
  EXPECT_EQ(jpg2png((folder / "missing.jpg").c_str(), (folder / "out.png").c_str()),
            kPngNotConverted);
}

TEST(ConvertImagesToPng, ReplacesGifAndJpgImagesUnderTheirOldNames) {
  TempFolder book;
  const std::string images = book / "OEBPS/images/";
  fs::create_directories(images);
  const auto good = GoodImages();
  for (const ImageCase& image : good) WriteFile(images + image.name, image.bytes);

  const std::string jpeg = EncodeJpeg(JpegKind::kBaseline, 12, 12, kColour);
  const struct {
    const char* name;
    std::string bytes;
  } untouched[] = {
      {"upper.JPG", jpeg},
      {"four.jpeg", jpeg},
      {"upper.GIF", EncodeGif(4, 4, kColour, false)},
      {"jpg", jpeg},
      {"corrupt.jpg", CutInScan(jpeg, 1)},
      {"not_an_image.gif", "GIF89a but nothing else"},
      {"pair.png", "the book's own PNG"},
  };
  // None of these are converted: upper-case or .jpeg extensions, a name that is only "jpg", a
  // corrupt JPEG, a fake GIF, and pair.png. pair.png keeps its bytes although pair.jpg beside it
  // is converted.
  for (const auto& file : untouched) WriteFile(images + file.name, file.bytes);
  WriteFile(images + "pair.jpg", jpeg);
  WriteFile(book / "top.gif", EncodeGif(3, 2, kColour, false));

  // The corrupt and fake images are left as they are, yet the call reports kFixupDone.
  EXPECT_EQ(ConvertImagesToPng(book / ""), kFixupDone);

  for (const ImageCase& image : good) ExpectRendition(images + image.name, image);
  for (const auto& file : untouched)
    EXPECT_EQ(ReadFile(images + file.name), file.bytes) << file.name;
  // The converted files are PNG data under their old names. top.gif at the root is converted too,
  // so the walk covers the whole tree.
  EXPECT_EQ(ReadPng(images + "pair.jpg").width, 12u);
  EXPECT_EQ(ReadPng(book / "top.gif").height, 2u);

  // Nothing added: no ".png" companions, no temporary files left behind.
  std::set<std::string> expected;
  for (const ImageCase& image : good) expected.insert(image.name);
  for (const auto& file : untouched) expected.insert(file.name);
  expected.insert("pair.jpg");
  EXPECT_EQ(NamesIn(images), expected);
  EXPECT_EQ(NamesIn(book.path()), (std::set<std::string>{"OEBPS", "top.gif"}));
}

TEST(ConvertImagesToPng, NeverFollowsSymbolicLinksOutOfTheBook) {
  TempFolder outside, book;
  const std::string jpeg = EncodeJpeg(JpegKind::kBaseline, 8, 8, kColour);
  WriteFile(outside / "photo.jpg", jpeg);
  fs::create_directories(outside / "album");
  WriteFile(outside / "album/inside.jpg", jpeg);
  // One link points at a file outside the book, the other at a folder outside it.
  fs::create_symlink(outside / "photo.jpg", book / "linked.jpg");
  fs::create_symlink(outside / "album", book / "album");

  EXPECT_EQ(ConvertImagesToPng(book / ""), kFixupDone);

  EXPECT_EQ(ReadFile(outside / "photo.jpg"), jpeg);
  EXPECT_EQ(ReadFile(outside / "album/inside.jpg"), jpeg);
  // The link itself stays a link, and neither target changes.
  EXPECT_TRUE(fs::is_symlink(book / "linked.jpg"));
  EXPECT_EQ(NamesIn(book.path()), (std::set<std::string>{"linked.jpg", "album"}));
}

// Every image costs time and memory in the program's own process: a book's images share
// one pixel budget, and those past it stay as they are.
TEST(ConvertImagesToPng, ImagesOfOneBookShareAPixelBudget) {
  TempFolder book;
  const std::string gif = MegapixelScreenGif();
  fs::create_directories(book / "OEBPS/deeper");
  // Each of the eight GIFs claims a 1000 x 1000 screen, one megapixel. A budget of 3000000
  // therefore lets exactly 3 convert and leaves 5 alone. Which three depends on the walk order, so
  // only counts are checked.
  for (const char* name : {"a.gif", "b.gif", "c.gif", "OEBPS/d.gif", "OEBPS/e.gif",
                           "OEBPS/deeper/f.gif", "OEBPS/deeper/g.gif", "OEBPS/deeper/h.gif"}) {
    WriteFile(book / name, gif);
  }

  EXPECT_EQ(ConvertImagesToPng(book / "", 3000000), kFixupDone);

  int converted = 0;
  int untouched = 0;
  for (const auto& entry : fs::recursive_directory_iterator(book.path())) {
    if (!entry.is_regular_file()) continue;
    const std::string bytes = ReadFile(entry.path().string());
    if (bytes == gif) {
      ++untouched;
    } else {
      ++converted;
      // The PNG takes the 1000-pixel screen width, not the 16-pixel frame.
      EXPECT_EQ(ReadPng(entry.path().string()).width, 1000u) << entry.path();
    }
  }
  EXPECT_EQ(converted, 3);
  EXPECT_EQ(untouched, 5);

  // What the budget allows for one image alone.
  uint64_t pixels = 0;
  WriteFile(book / "one.gif", gif);
  // One image needs 1000000 pixels, so a limit of 999999 refuses it without creating one.png. A
  // limit of exactly 1000000 converts it and reports the pixels used through the last argument.
  EXPECT_EQ(jpg2pngWithin((book / "one.gif").c_str(), (book / "one.png").c_str(), 999999, &pixels),
            kPngNotConverted);
  EXPECT_FALSE(fs::exists(book / "one.png"));
  EXPECT_EQ(jpg2pngWithin((book / "one.gif").c_str(), (book / "one.png").c_str(), 1000000, &pixels),
            0);
  EXPECT_EQ(pixels, 1000000u);
}
