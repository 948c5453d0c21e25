/*
 * Tests the theme image helpers and the start-up theme check against a theme written to disk by
 * ThemeFixture. A test adds pictures or raw bytes to the fixture and calls Install, or
 * WriteArchive to rewrite only the archive. It then loads entries through ImageUtil or runs
 * ThemeCheck. The crop, mask and radio tests work on in-memory images. ThemeCheckTest starts each
 * test from a complete theme and a layout file, damages one part per case, and supplies layout
 * rectangles through a lookup function.
 */
#include <memory>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/frame.h>

#include <common/app_util.h>
#include <common/image_util.h>
#include <common/theme_names.h>
#include <window/theme_check.h>

#include "test_files_wx.h"
#include "test_installation.h"
#include "theme_fixture.h"

namespace {

class ImageUtilTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { InstallThemeHandlers(); }
  // Passing an empty path after each test keeps a path set during one test from carrying into the
  // next.
  void TearDown() override { AppUtil::SetExePathForTesting(wxString()); }

  ThemeFixture fixture_;
};

// Compares the RGB of every pixel of got with the same-sized window of source whose top-left
// corner is (x0, y0); alpha is not compared. An ASSERT failure returns from this helper only, so
// the calling test goes on after the first mismatch is reported.
void ExpectSamePixels(const wxImage& got, const wxImage& source, int x0, int y0) {
  for (int y = 0; y < got.GetHeight(); ++y) {
    for (int x = 0; x < got.GetWidth(); ++x) {
      ASSERT_EQ(got.GetRed(x, y), source.GetRed(x0 + x, y0 + y)) << x << "," << y;
      ASSERT_EQ(got.GetGreen(x, y), source.GetGreen(x0 + x, y0 + y)) << x << "," << y;
      ASSERT_EQ(got.GetBlue(x, y), source.GetBlue(x0 + x, y0 + y)) << x << "," << y;
    }
  }
}

TEST_F(ImageUtilTest, LoadsAnEntryAtItsSize) {
  const wxImage pattern = PatternImage(200, 100);
  fixture_.AddPicture("image/screen1.png", pattern);
  fixture_.Install();

  // LoadThemeBitmap hands over a bitmap that unique_ptr then owns; GetThemeBitmap below returns
  // one by value and must show the same size.
  std::unique_ptr<wxBitmap> loaded(
      ImageUtil::LoadThemeBitmap("image/screen1.png", wxBITMAP_TYPE_PNG));
  ASSERT_TRUE(loaded && loaded->IsOk());
  EXPECT_EQ(loaded->GetSize(), wxSize(200, 100));
  ExpectSamePixels(loaded->ConvertToImage(), pattern, 0, 0);

  const wxBitmap by_value = ImageUtil::GetThemeBitmap("image/screen1.png", wxBITMAP_TYPE_PNG);
  EXPECT_TRUE(by_value.IsOk());
  EXPECT_EQ(by_value.GetSize(), wxSize(200, 100));
}

TEST_F(ImageUtilTest, AnEntryThatCannotBeReadGivesNull) {
  struct Case {
    const char* name;
    bool write_archive;
    const char* entry;
  } const cases[] = {
      {"entry missing from the archive", true, "image/base/absent.png"},
      {"entry that is not a picture", true, "image/base/broken.png"},
      {"archive missing", false, "image/screen1.png"},
  };
  // Both entries are added once and every case reinstalls them. The archive-missing case deletes
  // default.zip only after installing, so the other cases still find their archive.
  fixture_.AddPicture("image/screen1.png", PatternImage(4, 4));
  fixture_.AddBytes("image/base/broken.png", "this is not a PNG file");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fixture_.Install();
    if (!c.write_archive) wxRemoveFile(fixture_.folder() + "/Themes/default.zip");
    std::unique_ptr<wxBitmap> loaded(ImageUtil::LoadThemeBitmap(c.entry, wxBITMAP_TYPE_PNG));
    EXPECT_EQ(loaded, nullptr);
    // All three loaders must fail alike: null from the pointer calls, and a bitmap that is not Ok
    // from the by-value call.
    EXPECT_FALSE(ImageUtil::GetThemeBitmap(c.entry, wxBITMAP_TYPE_PNG).IsOk());
    std::unique_ptr<wxBitmap> cut(
        ImageUtil::LoadThemeBitmapAlphaCut(c.entry, 50, wxBITMAP_TYPE_PNG));
    EXPECT_EQ(cut, nullptr);
  }
}

TEST_F(ImageUtilTest, AlphaCutClearsOnlyFaintPixels) {
  wxImage image(4, 1);
  image.InitAlpha();
  // With a cut level of 50, alphas 0 and 10 lie below it and become 0, while 100 and 255 stay as
  // they are.
  const unsigned char alphas[] = {0, 10, 100, 255};
  for (int x = 0; x < 4; ++x) {
    image.SetRGB(x, 0, 40, 80, 120);
    image.SetAlpha(x, 0, alphas[x]);
  }
  fixture_.AddPicture("faint.png", image);
  fixture_.Install();

  std::unique_ptr<wxBitmap> cut(
      ImageUtil::LoadThemeBitmapAlphaCut("faint.png", 50, wxBITMAP_TYPE_PNG));
  ASSERT_TRUE(cut);
  const wxImage result = cut->ConvertToImage();
  ASSERT_TRUE(result.HasAlpha());
  EXPECT_EQ(result.GetAlpha(0, 0), 0);
  EXPECT_EQ(result.GetAlpha(1, 0), 0);
  EXPECT_EQ(result.GetAlpha(2, 0), 100);
  EXPECT_EQ(result.GetAlpha(3, 0), 255);
  EXPECT_EQ(result.GetRed(3, 0), 40);
}

TEST_F(ImageUtilTest, CropHoldsTheSourceRectangle) {
  const wxImage pattern = PatternImage(200, 100);
  const wxBitmap source(pattern);
  // The arguments are x, y, width and height: this crop takes columns 0 to 99 and rows 10 to 29 of
  // the 200 by 100 pattern.
  const wxBitmap crop = ImageUtil::CropBitmap(source, 0, 10, 100, 20);
  ASSERT_TRUE(crop.IsOk());
  EXPECT_EQ(crop.GetSize(), wxSize(100, 20));
  ExpectSamePixels(crop.ConvertToImage(), pattern, 0, 10);

  // NewCroppedBitmap returns an owned pointer to the same kind of crop, here columns 50 to 79 and
  // rows 40 to 69.
  std::unique_ptr<wxBitmap> owned(ImageUtil::NewCroppedBitmap(source, 50, 40, 30, 30));
  ASSERT_TRUE(owned);
  EXPECT_EQ(owned->GetSize(), wxSize(30, 30));
  ExpectSamePixels(owned->ConvertToImage(), pattern, 50, 40);
}

TEST_F(ImageUtilTest, CropKeepsTransparency) {
  wxImage image = PatternImage(40, 40);
  image.InitAlpha();
  for (int y = 0; y < 40; ++y) {
    // Columns 0 to 19 are fully transparent and columns 20 to 39 are opaque.
    for (int x = 0; x < 40; ++x) image.SetAlpha(x, y, x < 20 ? 0 : 255);
  }
  const wxBitmap source(image);

  // The crop starts at source (10, 5), so its pixel (0, 0) comes from transparent column 10 and
  // its pixel (19, 9) from opaque column 29.
  const wxImage inside = ImageUtil::CropBitmap(source, 10, 5, 20, 10).ConvertToImage();
  ASSERT_TRUE(inside.HasAlpha());
  EXPECT_EQ(inside.GetAlpha(0, 0), 0);
  EXPECT_EQ(inside.GetAlpha(19, 9), 255);

  // A rectangle reaching past the source keeps its size; the part outside is transparent.
  const wxBitmap past = ImageUtil::CropBitmap(source, 30, 30, 20, 20);
  ASSERT_TRUE(past.IsOk());
  EXPECT_EQ(past.GetSize(), wxSize(20, 20));
  const wxImage past_image = past.ConvertToImage();
  ASSERT_TRUE(past_image.HasAlpha());
  // Only the top-left 10 by 10 pixels come from the 40 by 40 source: (5, 5) is source (35, 35),
  // which is opaque, and (15, 15) lies outside the source.
  EXPECT_EQ(past_image.GetAlpha(5, 5), 255);
  EXPECT_EQ(past_image.GetAlpha(15, 15), 0);
  ExpectSamePixels(past_image.GetSubImage(wxRect(0, 0, 10, 10)), image, 30, 30);

  // A zero width gives a bitmap that is not Ok.
  EXPECT_FALSE(ImageUtil::CropBitmap(source, 0, 0, 0, 10).IsOk());
}

TEST_F(ImageUtilTest, MaskToAlphaMakesTheMaskColourTransparent) {
  wxImage image = PatternImage(10, 10);
  // Row 3 is painted in the mask colour, so only that row should end up transparent.
  for (int x = 0; x < 10; ++x) image.SetRGB(x, 3, 255, 0, 255);
  image.SetMaskColour(255, 0, 255);

  ImageUtil::MaskToAlpha(image);

  EXPECT_FALSE(image.HasMask());
  ASSERT_TRUE(image.HasAlpha());
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) {
      EXPECT_EQ(image.GetAlpha(x, y), y == 3 ? 0 : 255) << x << "," << y;
    }
  }
}

TEST_F(ImageUtilTest, RadioMarksDifferWhenChecked) {
  // The frame is only the window handed to MakeRadioBitmap. The bitmaps are checked after it is
  // destroyed, so they must not depend on it.
  wxFrame* frame = new wxFrame(nullptr, wxID_ANY, "radio");
  const wxBitmap off = ImageUtil::MakeRadioBitmap(frame, 0);
  const wxBitmap on = ImageUtil::MakeRadioBitmap(frame, 1);
  frame->Destroy();

  ASSERT_TRUE(off.IsOk());
  ASSERT_TRUE(on.IsOk());
  EXPECT_EQ(off.GetSize(), on.GetSize());
  EXPECT_GT(off.GetWidth(), 0);
  const wxImage a = off.ConvertToImage(), b = on.ConvertToImage();
  ASSERT_TRUE(a.HasAlpha() && b.HasAlpha());
  // RGB data holds three bytes per pixel and alpha one, so the two marks count as different if
  // either buffer differs.
  const size_t bytes = static_cast<size_t>(a.GetWidth()) * a.GetHeight();
  EXPECT_TRUE(memcmp(a.GetData(), b.GetData(), bytes * 3) != 0 ||
              memcmp(a.GetAlpha(), b.GetAlpha(), bytes) != 0);
  // The mark is drawn on a transparent ground: some pixels show, some do not.
  int transparent = 0, shown = 0;
  for (size_t i = 0; i < bytes; ++i) (a.GetAlpha()[i] == 0 ? transparent : shown)++;
  EXPECT_GT(shown, 0);
  EXPECT_GT(transparent, 0);
}

// The start-up check names the first missing or unreadable part of the theme.
class ThemeCheckTest : public ImageUtilTest {
 protected:
  // Each test begins with every required picture added and a layout file written; the test itself
  // calls Install.
  void SetUp() override {
    AddAllPictures();
    WriteLayout();
  }
  void AddAllPictures() {
    for (const wxString& entry : ThemeCheck::RequiredEntries()) {
      fixture_.AddPicture(entry, PatternImage(kPictureWidth, 4));
    }
  }
  void TearDown() override {
    // The reporter is cleared before the base TearDown, so a callback that captured a test's
    // locals is not kept past that test.
    ThemeCheck::SetReporter(nullptr);
    ImageUtilTest::TearDown();
  }
  void WriteLayout() { WriteFile(fixture_.folder() + "/Themes/face.xml", "<face/>"); }
  // With the AllPaths rectangle (2, 0, 3, 4), an 8-pixel picture splits into a left cap of 2, a
  // centre of 3 and a right cap of 8 - 2 - 3 = 3.
  static constexpr int kPictureWidth = 8;
  // Every path, with slices that fit the pictures: caps of 2 and 3 pixels, centre 3.
  static std::optional<wxRect> AllPaths(const wxString&) { return wxRect(2, 0, 3, 4); }
  // Every path; `path` with the given rectangle.
  static ThemeCheck::LayoutLookup With(const wxString& path, const wxRect& rect) {
    // The lookup copies path and rect. Every other path gets the AllPaths rectangle, which always
    // has a value, so the dereference holds.
    return [path, rect](const wxString& asked) -> std::optional<wxRect> {
      return asked == path ? rect : *AllPaths(asked);
    };
  }
};

TEST_F(ThemeCheckTest, AWholeThemePassesWithoutAMessage) {
  fixture_.Install();
  int reports = 0;
  ThemeCheck::SetReporter([&](const wxString&) { ++reports; });
  // FindFault gives the empty text for a sound theme, and Verify reports only on a fault, so the
  // counter stays at 0.
  EXPECT_EQ(ThemeCheck::FindFault(AllPaths), "");
  EXPECT_TRUE(ThemeCheck::Verify(AllPaths));
  EXPECT_EQ(reports, 0);
}

TEST_F(ThemeCheckTest, EachFaultIsNamed) {
  struct Case {
    const char* name;
    std::function<void(ThemeFixture&)> damage;
    ThemeCheck::LayoutLookup lookup;
    wxString named;
  } const cases[] = {
      {"archive missing", [](ThemeFixture& f) { wxRemoveFile(f.folder() + "/Themes/default.zip"); },
       AllPaths, "default.zip\" is missing"},
      {"picture missing",
       [](ThemeFixture& f) {
         ThemeFixture copy;  // rebuild without one entry
         for (const wxString& entry : ThemeCheck::RequiredEntries()) {
           if (entry != "image/toolbar/delete-pressed.png") {
             copy.AddPicture(entry, PatternImage(kPictureWidth, 4));
           }
         }
         // The copy's archive, written elsewhere, replaces the installed default.zip.
         wxCopyFile(copy.WriteArchive(), f.folder() + "/Themes/default.zip");
       },
       AllPaths, "image/toolbar/delete-pressed.png"},
      {"picture unreadable",
       [](ThemeFixture& f) {
         // Garbage bytes replace the entry's picture, and rewriting the archive puts them into the
         // installed theme.
         f.AddBytes("image/base/information.png", "garbage");
         f.WriteArchive();
       },
       AllPaths, "image/base/information.png"},
      {"layout file missing",
       [](ThemeFixture& f) { wxRemoveFile(f.folder() + "/Themes/face.xml"); }, AllPaths,
       "face.xml\" is missing"},
      {"layout path missing", [](ThemeFixture&) {},
       [](const wxString& path) -> std::optional<wxRect> {
         if (path == ThemeLayout::kGuide) return std::nullopt;
         return AllPaths(path);
       },
       wxString("lacks the layout entry \"") + ThemeLayout::kGuide + "\""},
      // The text buttons' slices: Start, Stop, Browse, Open and OK cannot be left out.
      {"small button slices start at x 0", [](ThemeFixture&) {},
       With(ThemeLayout::kSmallButtonSlices, wxRect(0, 5, 3, 4)),
       wxString("\"") + ThemeLayout::kSmallButtonSlices + "\" of the theme file"},
      {"big button centre reaches the picture's edge", [](ThemeFixture&) {},
       With(ThemeLayout::kBigButtonSlices, wxRect(2, 5, 6, 4)),
       "does not fit the picture \"image/base/big-normal.png\""},
      {"small button without a centre", [](ThemeFixture&) {},
       With(ThemeLayout::kSmallButtonSlices, wxRect(2, 5, 0, 4)),
       "does not fit the picture \"image/base/small-normal.png\""},
      {"pressed picture narrower than the slices",
       [](ThemeFixture& f) {
         // At 5 pixels wide, the default centre (starting at 2, 3 wide) reaches the right edge and
         // leaves no right cap.
         f.AddPicture("image/base/big-pressed.png", PatternImage(5, 4));
         f.WriteArchive();
       },
       AllPaths, "does not fit the picture \"image/base/big-pressed.png\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case reinstalls the theme and rewrites the layout file, which undoes any deletion by an
    // earlier case, before damage breaks one part.
    fixture_.Install();
    WriteLayout();
    c.damage(fixture_);
    wxString reported;
    // The reporter keeps the last message, and that message must name the fault.
    ThemeCheck::SetReporter([&](const wxString& message) { reported = message; });
    EXPECT_FALSE(ThemeCheck::Verify(c.lookup));
    EXPECT_TRUE(reported.Contains(c.named)) << reported;
    // Restore the archive for the next case.
    AddAllPictures();
  }
}

}  // namespace
