// The "Getting Started" guide the main frame paints on the empty file list: heading, three
// numbered lines, the Add File icon in line 1 and the Start icon in line 3, both 24 pixels
// high; a missing picture leaves its icon out, a font height of 0 keeps the default size.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>

#include <common/image_util.h>
#include <common/theme_names.h>
#include <domain/skin_layout.h>
#include <window/base/tm_piece_window.h>
#include <window/output_window.h>

#include "control_test_support.h"
#include "main_frame_fixture.h"

using testing::HasSubstr;

namespace {

class GuideTest : public MainFrameTest {
 protected:
  // Paints the guide over black into a bitmap of the file list panel's size, as the panel would
  // show it.
  wxBitmap DrawGuide() {
    const wxSize size = Panel(2006)->GetSize();
    return PaintInto(size, *wxBLACK, [&](wxDC& dc) { frame_->DrawGuide(dc); });
  }

  // The bold default GUI font; a height of 0 or less keeps its default point size.
  static wxFont Font(int points) {
    wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
    font.SetWeight(wxFONTWEIGHT_BOLD);
    if (points > 0) font.SetPointSize(points);
    return font;
  }
  static wxSize Extent(const wxString& text, const wxFont& font) {
    // A 1×1 scratch bitmap is enough for a memory DC to measure text.
    wxBitmap scratch(1, 1);
    wxMemoryDC dc(scratch);
    dc.SetFont(font);
    return dc.GetTextExtent(text);
  }

  // True when the bitmap shows `icon` with its top-left corner at `at`.
  static bool Shows(const wxBitmap& drawn, const wxBitmap& icon, const wxPoint& at) {
    // Compares red, green and blue only, so transparency is not checked; the icon must lie wholly
    // inside the drawn bitmap at `at`.
    const wxImage a = drawn.ConvertToImage(), b = icon.ConvertToImage();
    for (int y = 0; y < b.GetHeight(); ++y) {
      for (int x = 0; x < b.GetWidth(); ++x) {
        if (a.GetRed(at.x + x, at.y + y) != b.GetRed(x, y) ||
            a.GetGreen(at.x + x, at.y + y) != b.GetGreen(x, y) ||
            a.GetBlue(at.x + x, at.y + y) != b.GetBlue(x, y)) {
          return false;
        }
      }
    }
    return true;
  }
};

TEST_F(GuideTest, IconsAreTwentyFourPixelsHighAndKeepTheirProportions) {
  ASSERT_TRUE(BuildFrame());
  const wxBitmap start = static_cast<OutputWindow*>(Panel(2007))->GetStartBitmap();
  ASSERT_TRUE(frame_->GetStartIcon().IsOk());
  // The width scales with the height; e.g. a 48×32 Start bitmap gives 48*24/32 = 36 by 24, with
  // integer division truncating.
  EXPECT_EQ(frame_->GetStartIcon().GetSize(),
            wxSize(start.GetWidth() * 24 / start.GetHeight(), 24));
  const int cap = Layout(ThemeLayout::kAddFileSlices).x;
  const wxSize button =
      PictureSize(ThemePicture::FaceOf(ThemePicture::kAddFileButton, ThemePicture::kNormal));
  ASSERT_TRUE(frame_->GetAddFileIcon().IsOk());
  // The cap less 4 pixels, scaled to 24 high: e.g. a cap of 20 and a button 32 high give 16*24/32
  // = 12 by 24.
  EXPECT_EQ(frame_->GetAddFileIcon().GetSize(), wxSize((cap - 4) * 24 / button.y, 24));
}

TEST_F(GuideTest, HeadingAndThreeLinesWithTheIconsInLinesOneAndThree) {
  ASSERT_TRUE(BuildFrame());
  const wxBitmap drawn = DrawGuide();
  const wxPoint guide = Layout(ThemeLayout::kGuide).GetPosition();
  const wxFont title = Font(Layout(ThemeLayout::kGuideTitleFont).height);
  const wxFont content = Font(Layout(ThemeLayout::kGuideContentFont).height);
  const int line_x = guide.x + 10;
  const int line1 = guide.y + Extent("Getting Started", title).y + 20;
  const wxSize click1 = Extent("1.Click", content);
  const int line3 = line1 + 2 * (click1.y + 20);
  // Each icon stands 4 pixels after its line's "n.Click" text.
  EXPECT_TRUE(Shows(drawn, frame_->GetAddFileIcon(), wxPoint(line_x + click1.x + 4, line1)));
  EXPECT_TRUE(Shows(drawn, frame_->GetStartIcon(),
                    wxPoint(line_x + Extent("3.Click", content).x + 4, line3)));
  // The panel's own face lies under the text: its corner is the face's corner.
  const wxBitmap face = *static_cast<TmPieceWindow*>(Panel(2006))->GetBackground();
  EXPECT_EQ(PixelAt(drawn, 0, 0), PixelAt(face, 0, 0));
  EXPECT_EQ(PixelAt(drawn, face.GetWidth() - 1, face.GetHeight() - 1),
            PixelAt(face, face.GetWidth() - 1, face.GetHeight() - 1));
  // Text in the guide's colour at the heading.
  const wxColour colour = GetSkinColour(ThemeLayout::kGuideTextColour);
  const wxImage image = drawn.ConvertToImage();
  bool inked = false;
  const wxSize heading = Extent("Getting Started", title);
  // The scan stops at the first pixel in the guide's colour within the heading's extent.
  for (int y = guide.y; y < guide.y + heading.y && !inked; ++y) {
    for (int x = guide.x; x < guide.x + heading.x && !inked; ++x) {
      inked = wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) == colour;
    }
  }
  EXPECT_TRUE(inked) << "no heading in the guide's colour";
}

TEST_F(GuideTest, MissingAddFilePictureLeavesTheIconOutWithALogLine) {
  // A left cap of 4 pixels or less leaves nothing to cut.
  (*TheSkinLayout)[ThemeLayout::kAddFileSlices]->x = 3;
  ASSERT_TRUE(BuildFrame());
  EXPECT_FALSE(frame_->GetAddFileIcon().IsOk());
  EXPECT_TRUE(frame_->GetStartIcon().IsOk());
  EXPECT_THAT(ReadLog(), HasSubstr("the guide shows no Add File icon"));
  // Only checks that drawing completes without the icon.
  DrawGuide();  // draws without it
}

TEST_F(GuideTest, FontHeightOfZeroKeepsTheDefaultSize) {
  // Read before building, so the explicit heights match the default size.
  const int default_points = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT).GetPointSize();
  ASSERT_TRUE(BuildFrame());
  (*TheSkinLayout)[ThemeLayout::kGuideTitleFont]->height = default_points;
  (*TheSkinLayout)[ThemeLayout::kGuideContentFont]->height = default_points;
  // The frame reads the layout heights when built, so each change needs a new frame.
  DestroyFrame();
  ASSERT_TRUE(BuildFrame());
  const wxImage explicit_size = DrawGuide().ConvertToImage();
  DestroyFrame();
  for (const char* key : {ThemeLayout::kGuideTitleFont, ThemeLayout::kGuideContentFont}) {
    (*TheSkinLayout)[key]->height = 0;
  }
  ASSERT_TRUE(BuildFrame());
  const wxImage zero = DrawGuide().ConvertToImage();
  ASSERT_EQ(zero.GetSize(), explicit_size.GetSize());
  // Three bytes per pixel covers a wxImage's RGB data, so the two drawings must match byte for
  // byte.
  EXPECT_EQ(memcmp(zero.GetData(), explicit_size.GetData(), 3 * zero.GetWidth() * zero.GetHeight()),
            0);
}

}  // namespace
