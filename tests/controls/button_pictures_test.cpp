// The pictures of a themed button: one rule for a picture that cannot serve, and the
// buttons made from them.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <common/app_util.h>
#include <common/file_util.h>
#include <common/theme_names.h>
#include <window/base/button_pictures.h>
#include <window/base/pn_bitmap_button.h>
#include <window/base/pn_word_button.h>

#include "control_test_support.h"
#include "test_files_wx.h"
#include "test_installation.h"
#include "theme_fixture.h"

namespace {

using testing::HasSubstr;
using testing::Not;

constexpr char kPrefix[] = "image/test/button";
const wxColour kNormal(200, 0, 0);
const wxColour kCurrent(0, 200, 0);
const wxColour kPressed(0, 0, 200);

wxImage Picture(int width, const wxColour& colour) {
  wxImage image(width, 10);
  image.SetRGB(wxRect(0, 0, width, 10), colour.Red(), colour.Green(), colour.Blue());
  image.InitAlpha();
  return image;
}

class ButtonPicturesTest : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    InstallThemeHandlers();
    CreateDocumentsFolder();
  }
  void TearDown() override { AppUtil::SetExePathForTesting(wxString()); }

  // The three pictures, 20 pixels wide unless given; those named in `missing` left out.
  // Every theme needs a fixture of its own: the zip file system keeps what it read.
  void MakeTheme(ThemeFixture* theme, const std::vector<const char*>& missing = {},
                 int pressed_width = 20) {
    const struct {
      const char* state;
      wxColour colour;
      int width;
    } faces[] = {{ThemePicture::kNormal, kNormal, 20},
                 {ThemePicture::kCurrent, kCurrent, 20},
                 {ThemePicture::kPressed, kPressed, pressed_width}};
    for (const auto& face : faces) {
      if (std::find(missing.begin(), missing.end(), std::string(face.state)) != missing.end())
        continue;
      theme->AddPicture(ThemePicture::FaceOf(kPrefix, face.state),
                        Picture(face.width, face.colour));
    }
    theme->Install();
  }

  // What the daily log gained since the last call.
  std::string NewLog() {
    const std::string log = ReadFile(FileUtil::GetLogFilePath());
    const std::string added = log.substr(std::min(log_seen_, log.size()));
    log_seen_ = log.size();
    return added;
  }

  size_t log_seen_ = ReadFile(FileUtil::GetLogFilePath()).size();
};

// A text button needs a left cap, a centre piece and a right cap of one pixel or more.
TEST_F(ButtonPicturesTest, SlicesFitOnlyInsideTheirPicture) {
  const struct {
    wxRect slices;
    bool fits;
  } cases[] = {
      {wxRect(1, 0, 1, 0), true},
      {wxRect(2, 9, 5, 4), true},
      {wxRect(0, 0, 3, 4), false},
      {wxRect(-1, 0, 3, 4), false},
      {wxRect(2, 0, 0, 4), false},
      {wxRect(2, 0, -3, 4), false},
      {wxRect(2, 0, 6, 4), false},
      {wxRect(8, 0, 1, 4), false},
      {wxRect(INT_MAX, 0, INT_MAX, 4), false},
      {wxRect(2, 0, INT_MAX, 4), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ButtonPictures::SlicesFit(8, c.slices), c.fits)
        << c.slices.x << " " << c.slices.width;
  }
}

// Without a usable normal picture there is no button; a pointer-over or pressed picture
// that cannot serve gives way to the normal one. Each fault is logged under its entry.
TEST_F(ButtonPicturesTest, OneRuleForAPictureThatCannotServe) {
  const wxRect fits(4, 0, 8, 0);  // left cap 4, centre 8: a right cap from x 12
  const wxRect no_left_cap(0, 0, 8, 0);
  const struct {
    const char* name;
    std::vector<const char*> missing;
    int pressed_width;
    const wxRect* slices;
    bool ok;
    wxColour current, pressed;
    const char* logged;  // nothing when empty
  } cases[] = {
      {"whole", {}, 20, nullptr, true, kCurrent, kPressed, ""},
      {"whole, with slices", {}, 20, &fits, true, kCurrent, kPressed, ""},
      {"pointer-over missing",
       {ThemePicture::kCurrent},
       20,
       nullptr,
       true,
       kNormal,
       kPressed,
       "Test owner: image/test/button-current.png is missing; the normal picture stands in"},
      {"pressed too narrow for the slices",
       {},
       12,
       &fits,
       true,
       kCurrent,
       kNormal,
       "Test owner: image/test/button-pressed.png does not hold its slices (left cap 4, "
       "centre 8, in 12 pixels); the normal picture stands in"},
      {"pressed narrow, no slices asked", {}, 12, nullptr, true, kCurrent, kPressed, ""},
      {"normal missing",
       {ThemePicture::kNormal},
       20,
       nullptr,
       false,
       {},
       {},
       "Test owner: image/test/button-normal.png is missing\n"},
      {"no left cap",
       {},
       20,
       &no_left_cap,
       false,
       {},
       {},
       "Test owner: image/test/button-normal.png does not hold its slices (left cap 0, "
       "centre 8, in 20 pixels)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ThemeFixture theme;
    MakeTheme(&theme, c.missing, c.pressed_width);
    NewLog();
    const ButtonPictures pictures = ButtonPictures::Load(kPrefix, "Test owner", c.slices);
    ASSERT_EQ(pictures.IsOk(), c.ok);
    const std::string log = NewLog();
    if (*c.logged == '\0') {
      EXPECT_THAT(log, Not(HasSubstr("Test owner")));
    } else {
      EXPECT_THAT(log, HasSubstr(c.logged));
    }
    if (!c.ok) {
      pictures.LogLeftOut("test");
      EXPECT_THAT(NewLog(), HasSubstr("Test owner: the test button is left out\n"));
      continue;
    }
    EXPECT_EQ(PixelAt(pictures.GetNormal(), 1, 1), kNormal);
    EXPECT_EQ(PixelAt(pictures.GetCurrent(), 1, 1), c.current);
    EXPECT_EQ(PixelAt(pictures.GetPressed(), 1, 1), c.pressed);
  }
}

// The buttons get pictures of their own: each shows its faces after the loader is gone,
// over the piece of the background under it.
TEST_F(ButtonPicturesTest, ButtonsShowThePicturesOverTheirPieceOfBackground) {
  ThemeFixture theme;
  MakeTheme(&theme, {ThemePicture::kCurrent});
  FramePtr frame = MakeFrame();
  const wxBitmap background = PositionBitmap(100, 60);
  const wxRect slices(4, 5, 8, 0);
  PnBitmapButton* image_button = nullptr;
  PnWordButton* text_button = nullptr;
  {
    const ButtonPictures pictures = ButtonPictures::Load(kPrefix, "Test owner", &slices);
    ASSERT_TRUE(pictures.IsOk());
    image_button = pictures.MakeImageButton(frame.get(), 7, wxPoint(30, 20), &background);
    text_button = pictures.MakeTextButton(frame.get(), 8, background, *wxWHITE, slices.y);
  }
  ASSERT_NE(text_button, nullptr);
  EXPECT_EQ(image_button->GetId(), 7);
  EXPECT_EQ(image_button->GetRect(), wxRect(30, 20, 20, 10));
  // Hovering shows the normal picture standing in, never a bare red frame.
  SendMouse(image_button, wxEVT_ENTER_WINDOW, 2, 2);
  const wxBitmap hover =
      PaintInto(wxSize(20, 10), *wxBLACK, [&](wxDC& dc) { image_button->Render(dc); });
  EXPECT_EQ(PixelAt(hover, 0, 0), kNormal);
  EXPECT_EQ(PixelAt(hover, 10, 5), kNormal);

  text_button->SetLabel("Go", *wxNORMAL_FONT);
  EXPECT_EQ(text_button->GetId(), 8);
  EXPECT_EQ(text_button->GetForegroundColour(), *wxWHITE);
  EXPECT_EQ(text_button->GetSize().y, 10);
  const wxBitmap face =
      PaintInto(text_button->GetSize(), *wxBLACK, [&](wxDC& dc) { text_button->Render(dc); });
  EXPECT_EQ(PixelAt(face, 1, 1), kNormal);  // the left cap
}

}  // namespace
