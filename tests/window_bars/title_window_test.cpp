/*
 * Tests for TitleWindow, the bar built on a strip cut from the theme background under the
 * title-bar layout entry. It places a close button (child id 0) and a minimise button (child id 1)
 * from the layout and the theme's pictures, and draws the logo and product name on the bar. Close
 * and minimise act on the top window, and dragging the bar moves it. Each test picks the stage
 * theme, or a theme filled by FillTheme and used through UseMadeTheme, then calls MakeBar. Results
 * are read from the fixture frame's closes_ and iconized_ records, button rectangles, rendered
 * pixels and the log.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/dcmemory.h>
#include <wx/settings.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <common/image_util.h>
#include <common/product_info.h>
#include <common/theme_names.h>
#include <domain/skin_layout.h>
#include <window/base/pn_bitmap_button.h>
#include <window/title_window.h>

#include "bars_fixture.h"

using testing::HasSubstr;

namespace {

// Each picture gets its own colour, so a pixel check can tell which picture drew a given pixel.
const wxColour kBarColour(60, 60, 60);
const wxColour kLogoColour(250, 150, 0);
const wxColour kTextColour(255, 255, 255);
const wxColour kCloseColour(200, 0, 0);
const wxColour kCloseCurrentColour(0, 200, 0);
const wxColour kMinimizeColour(0, 0, 200);

class TitleWindowTest : public BarsTest {
 protected:
  // A title bar built as the main frame builds it: id 2001 on the root panel, over the
  // strip of the background under "/face/titlebar".
  TitleWindow* MakeBar() {
    TmPieceWindow* root = MakeRoot();
    wxBitmap* strip = CutStrip(root, ThemeLayout::kTitleBar, true);
    // The strip's size becomes the bar's size, and StripPosition gives the bar's place on the root
    // panel.
    auto* bar = new TitleWindow(strip, root, 2001, StripPosition(ThemeLayout::kTitleBar, true),
                                strip->GetSize(), wxBORDER_NONE);
    // Settle runs before the bar is returned, so each test starts from a bar that has been through
    // it.
    Settle();
    return bar;
  }

  // A 600 x 400 screen with a 30-pixel bar, the logo at (8, 6), the close button 8
  // pixels from the right edge, buttons 20 x 14; the pictures named in `missing` left out.
  static void FillTheme(ThemeFixture* theme, const std::vector<wxString>& missing = {}) {
    const std::vector<std::pair<wxString, wxImage>> pictures = {
        {"image/screen1.png", Picture(600, 400, kBarColour)},
        {"application/application.png", Picture(16, 16, kLogoColour)},
        {"image/base/close-normal.png", Picture(20, 14, kCloseColour)},
        {"image/base/close-current.png", Picture(20, 14, kCloseCurrentColour)},
        {"image/base/close-pressed.png", Picture(20, 14, *wxBLACK)},
        {"image/titlebar/minimize-normal.png", Picture(20, 14, kMinimizeColour)},
        {"image/titlebar/minimize-current.png", Picture(20, 14, *wxWHITE)},
        {"image/titlebar/minimize-pressed.png", Picture(20, 14, *wxBLACK)},
    };
    for (const auto& [entry, picture] : pictures) {
      // A name in `missing` that is not in the list has no effect; names in the list are simply
      // not added to the theme.
      if (std::find(missing.begin(), missing.end(), entry) == missing.end()) {
        theme->AddPicture(entry, picture);
      }
    }
    SetLayout(ThemeLayout::kTitleBar, wxRect(0, 0, 600, 30));
    SetLayout(ThemeLayout::kTitleLogo, wxRect(8, 6, 16, 16));
    // A negative x is an offset from the bar's right edge, and the zero size leaves the button's
    // size to its picture: 600 - 8 - 20 = 572.
    SetLayout(ThemeLayout::kTitleCloseButton, wxRect(-8, 0, 0, 0));
    // The text colour travels as red, green and blue in the rectangle's x, y and width.
    SetLayout(ThemeLayout::kTitleTextColour,
              wxRect(kTextColour.Red(), kTextColour.Green(), kTextColour.Blue(), 0));
  }

  static PnBitmapButton* Button(TitleWindow* bar, int id) {
    // The cast yields null when no child has that id, and tests use that to detect a button that
    // was left out.
    return dynamic_cast<PnBitmapButton*>(bar->FindWindow(id));
  }

  // Sends a mouse event to the bar with the pointer at a screen point.
  static void At(wxWindow* bar, wxEventType type, const wxPoint& screen, bool left_down) {
    // SendMouse takes client coordinates, so the screen point is converted against the bar's
    // current position.
    const wxPoint client = bar->ScreenToClient(screen);
    SendMouse(bar, type, client.x, client.y, false, left_down);
  }
};

TEST_F(TitleWindowTest, ButtonsStandWhereTheBuiltThemePutsThem) {
  UseStageTheme();
  TitleWindow* bar = MakeBar();
  const wxRect title = LayoutRect(ThemeLayout::kTitleBar);
  const wxRect logo = LayoutRect(ThemeLayout::kTitleLogo);
  const int width = frame_->GetClientSize().GetWidth();
  // The bar spans the frame's whole client width, and takes its y and height from the layout.
  EXPECT_EQ(bar->GetRect(), wxRect(0, title.y, width, title.height));
  EXPECT_EQ(bar->GetBestSize(), bar->GetSize());

  const wxSize close =
      ImageUtil::GetThemeBitmap("image/base/close-normal.png", wxBITMAP_TYPE_PNG).GetSize();
  const wxSize minimize =
      ImageUtil::GetThemeBitmap("image/titlebar/minimize-normal.png", wxBITMAP_TYPE_PNG).GetSize();
  // The close button sits at the frame width plus the negative offset, minus its own width, level
  // with the logo's top. The minimise button is placed flush to its left.
  const wxRect close_rect(width + LayoutRect(ThemeLayout::kTitleCloseButton).x - close.x, logo.y,
                          close.x, close.y);
  ASSERT_TRUE(Button(bar, 0));
  ASSERT_TRUE(Button(bar, 1));
  EXPECT_EQ(Button(bar, 0)->GetRect(), close_rect);
  EXPECT_EQ(Button(bar, 1)->GetRect(),
            wxRect(close_rect.x - minimize.x, logo.y, minimize.x, minimize.y));
  // Both lie inside the bar, right of the title.
  EXPECT_TRUE(wxRect(bar->GetSize()).Contains(Button(bar, 0)->GetRect()));
  EXPECT_TRUE(wxRect(bar->GetSize()).Contains(Button(bar, 1)->GetRect()));
}

TEST_F(TitleWindowTest, CloseButtonKeepsItsOffsetFromTheRightEdge) {
  FillTheme(&theme_);
  UseMadeTheme();
  TitleWindow* bar = MakeBar();
  ASSERT_EQ(bar->GetSize(), wxSize(600, 30));
  // The close button spans x 572 to 591, the minimise button 552 to 571.
  EXPECT_EQ(Button(bar, 0)->GetRect(), wxRect(572, 6, 20, 14));
  EXPECT_EQ(Button(bar, 1)->GetRect(), wxRect(552, 6, 20, 14));
}

TEST_F(TitleWindowTest, LogoAndTitleAreDrawnSideBySideOnTheBar) {
  FillTheme(&theme_);
  UseMadeTheme();
  TitleWindow* bar = MakeBar();
  const wxBitmap shown =
      PaintInto(bar->GetSize(), *wxBLACK, [&](wxDC& dc) { bar->DrawBackground(dc); });
  const wxImage image = shown.ConvertToImage();
  // The logo covers x 8..23 and y 6..21, so (24, 22) must already show the bar. This proves the
  // logo is exactly 16 x 16 at (8, 6).
  EXPECT_EQ(PixelAt(shown, 8, 6), kLogoColour);
  EXPECT_EQ(PixelAt(shown, 23, 21), kLogoColour);
  EXPECT_EQ(PixelAt(shown, 24, 22), kBarColour);

  // The title's bounding box: 10 pixels right of the logo, bottom level with the logo's.
  wxFont font = wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT);
  font.SetWeight(wxFONTWEIGHT_BOLD);
  font.SetPointSize(9);
  wxBitmap scratch(1, 1);
  wxMemoryDC measure(scratch);
  measure.SetFont(font);
  const wxSize text = measure.GetTextExtent(GetProductName());
  // x = 8 + 16 + 10 = 34; the top is 22 - text height, so the bottom row is 21, the same as the
  // logo's bottom row.
  const wxRect expected(8 + 16 + 10, 6 + 16 - text.y, text.x, text.y);
  wxRect inked;
  for (int y = 0; y < image.GetHeight(); ++y) {
    // Stopping at 500 keeps the minimise button at x 552 out of the scan.
    for (int x = 0; x < 500; ++x) {  // left of the buttons
      if (wxRect(8, 6, 16, 16).Contains(x, y)) continue;
      if (wxColour(image.GetRed(x, y), image.GetGreen(x, y), image.GetBlue(x, y)) == kBarColour)
        continue;
      // The union of every pixel that is neither bar colour nor inside the logo square gives the
      // title's drawn extent.
      inked = inked.IsEmpty() ? wxRect(x, y, 1, 1) : inked.Union(wxRect(x, y, 1, 1));
    }
  }
  ASSERT_FALSE(inked.IsEmpty()) << "no title drawn";
  // The ink must lie inside the measured text box. It must also start within 2 pixels of the box's
  // left edge and reach its lower half, which allows for glyph bearings.
  EXPECT_TRUE(expected.Contains(inked))
      << "ink at " << inked.x << "," << inked.y << " " << inked.width << "x" << inked.height;
  EXPECT_LE(inked.x, expected.x + 2);
  EXPECT_GE(inked.GetBottom(), expected.GetBottom() - text.y / 2);
}

TEST_F(TitleWindowTest, LogoIsSixteenPixelsSquareAndScaledSmoothly) {
  // A one-pixel checkerboard: nearest-pixel scaling keeps pure black and white, smooth
  // scaling averages it to grey.
  auto checkerboard = [](int size) {
    wxImage image(size, size);
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        // Neighbouring pixels alternate between 0 and 255.
        const unsigned char v = ((x + y) % 2) ? 255 : 0;
        image.SetRGB(x, y, v, v, v);
      }
    }
    return image;
  };
  // Both sizes are shrunk to 16 x 16, and every pixel landing strictly between 64 and 192 shows
  // that neighbours were averaged rather than picked.
  for (int size : {32, 80}) {
    SCOPED_TRACE(size);
    ThemeFixture theme;
    theme.AddPicture("application/application.png", checkerboard(size));
    UseMadeTheme(&theme);
    const wxImage logo = TitleWindow::LoadLogo().ConvertToImage();
    ASSERT_EQ(logo.GetSize(), wxSize(16, 16));
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        ASSERT_GT(logo.GetRed(x, y), 64) << x << "," << y;
        ASSERT_LT(logo.GetRed(x, y), 192) << x << "," << y;
      }
    }
  }
  // A 16 x 16 logo is drawn as it is.
  ThemeFixture theme;
  const wxImage small = checkerboard(16);
  theme.AddPicture("application/application.png", small);
  UseMadeTheme(&theme);
  const wxImage logo = TitleWindow::LoadLogo().ConvertToImage();
  ASSERT_EQ(logo.GetSize(), wxSize(16, 16));
  for (int y = 0; y < 16; ++y) {
    // A logo that is already 16 x 16 must come back pixel for pixel.
    for (int x = 0; x < 16; ++x) ASSERT_EQ(logo.GetRed(x, y), small.GetRed(x, y)) << x << "," << y;
  }
}

TEST_F(TitleWindowTest, CloseQueuesACloseEventToTheTopWindow) {
  UseStageTheme();
  TitleWindow* bar = MakeBar();
  // Closing is queued, so closes_ stays 0 until Settle processes the pending events.
  Click(Button(bar, 0));
  // Queued, not processed inside the click.
  EXPECT_EQ(frame_->closes_, 0);
  EXPECT_TRUE(frame_->iconized_.empty());
  Settle();
  EXPECT_EQ(frame_->closes_, 1);
}

TEST_F(TitleWindowTest, MinimiseIconizesTheTopWindow) {
  UseStageTheme();
  TitleWindow* bar = MakeBar();
  Click(Button(bar, 1));
  // Minimising happens at once, inside the click: one iconize request with true, and no close
  // afterwards.
  EXPECT_EQ(frame_->iconized_, std::vector<bool>{true});
  Settle();
  EXPECT_EQ(frame_->closes_, 0);
}

TEST_F(TitleWindowTest, DraggingTheBarMovesTheTopWindow) {
  UseStageTheme();
  TitleWindow* bar = MakeBar();
  const wxPoint start = frame_->GetPosition();
  // The press at x 200 lies well left of both buttons, on bare bar.
  const wxPoint press = bar->ClientToScreen(wxPoint(200, 10));
  At(bar, wxEVT_LEFT_DOWN, press, true);
  // Capture keeps the motion events coming to the bar even when the pointer leaves it.
  EXPECT_TRUE(bar->HasCapture());
  At(bar, wxEVT_MOTION, press + wxPoint(30, 10), true);
  EXPECT_EQ(frame_->GetPosition(), start + wxPoint(30, 10));
  // Even a pointer far outside the bar still moves the frame by the full pointer offset, because
  // the bar holds capture.
  At(bar, wxEVT_MOTION, press + wxPoint(-50, 120), true);  // far outside the bar
  EXPECT_EQ(frame_->GetPosition(), start + wxPoint(-50, 120));
  At(bar, wxEVT_LEFT_UP, press + wxPoint(-50, 120), false);
  EXPECT_FALSE(bar->HasCapture());
  // After release, motion with the button up no longer moves the frame.
  At(bar, wxEVT_MOTION, press, false);
  EXPECT_EQ(frame_->GetPosition(), start + wxPoint(-50, 120));
}

TEST_F(TitleWindowTest, PressOnAButtonStartsNoDrag) {
  UseStageTheme();
  TitleWindow* bar = MakeBar();
  PnBitmapButton* close = Button(bar, 0);
  const wxPoint start = frame_->GetPosition();
  // A press on the close button does not reach the bar, so no capture is taken and later bar
  // motion does not drag.
  SendMouse(close, wxEVT_LEFT_DOWN, 2, 2);
  EXPECT_FALSE(bar->HasCapture());
  SendMouse(bar, wxEVT_MOTION, 100, 40, false, true);
  EXPECT_EQ(frame_->GetPosition(), start);
  SendMouse(close, wxEVT_LEAVE_WINDOW, -5, 2);
  // The pointer left the button before release, so no close may be queued.
  SendMouse(close, wxEVT_LEFT_UP, -5, 2);  // released off the button: no click
  Settle();
  EXPECT_EQ(frame_->closes_, 0);
}

// The same through the X server's own pointer: GTK's grab while dragging, and the
// buttons taking the press.
TEST_F(TitleWindowTest, RealPointerDragsTheWindowAndClicksClose) {
  UseStageTheme();
  TitleWindow* bar = MakeBar();
  frame_->Raise();
  Settle();
  wxUIActionSimulator sim;
  const wxPoint start = frame_->GetPosition();
  // The point lies between the title text and the buttons.
  const wxPoint press = bar->ClientToScreen(wxPoint(260, 12));
  sim.MouseMove(press);
  Settle();
  sim.MouseDown();
  Settle();
  for (int step = 1; step <= 4; ++step) {
    sim.MouseMove(press + wxPoint(10 * step, 5 * step));
    Settle();
  }
  sim.MouseUp();
  Settle();
  // Four steps of (10, 5) add up to (40, 20).
  EXPECT_EQ(frame_->GetPosition(), start + wxPoint(40, 20));
  EXPECT_FALSE(bar->HasCapture());

  PnBitmapButton* close = Button(bar, 0);
  sim.MouseMove(close->GetScreenRect().GetPosition() + wxPoint(3, 3));
  Settle();
  sim.MouseClick();
  Settle();
  // The click went to the button, not to a drag, so the frame stays put while exactly one close
  // arrives.
  EXPECT_EQ(frame_->GetPosition(), start + wxPoint(40, 20));
  EXPECT_EQ(frame_->closes_, 1);
}

TEST_F(TitleWindowTest, MissingPicturesLeaveOutOnlyWhatTheyDraw) {
  // One row per picture left out: which buttons must exist, where they must be, and a text the log
  // must contain.
  struct Case {
    const char* name;
    std::vector<wxString> missing;
    bool close, minimize;
    wxRect close_rect, minimize_rect;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"close button",
       {"image/base/close-normal.png"},
       false,
       true,
       {},
       {572, 6, 20, 14},
       "image/base/close-normal.png is missing"},
      {"minimise button",
       {"image/titlebar/minimize-normal.png"},
       true,
       false,
       {572, 6, 20, 14},
       {},
       "image/titlebar/minimize-normal.png is missing"},
      {"pointer-over and pressed faces",
       {"image/base/close-current.png", "image/base/close-pressed.png"},
       true,
       true,
       {572, 6, 20, 14},
       {552, 6, 20, 14},
       "image/base/close-current.png is missing"},
      {"logo",
       {"application/application.png"},
       true,
       true,
       {572, 6, 20, 14},
       {552, 6, 20, 14},
       "application/application.png is missing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ThemeFixture theme;
    FillTheme(&theme, c.missing);
    UseMadeTheme(&theme);
    TitleWindow* bar = MakeBar();
    ASSERT_EQ(Button(bar, 0) != nullptr, c.close);
    ASSERT_EQ(Button(bar, 1) != nullptr, c.minimize);
    if (c.close) {
      EXPECT_EQ(Button(bar, 0)->GetRect(), c.close_rect);
    }
    if (c.minimize) {
      EXPECT_EQ(Button(bar, 1)->GetRect(), c.minimize_rect);
    }
    // Only the first missing name has to be logged; the faces case checks just close-current.
    EXPECT_THAT(ReadLog(), HasSubstr(c.logged));
    // Painting and every button still work.
    PaintInto(bar->GetSize(), *wxBLACK, [&](wxDC& dc) { bar->DrawBackground(dc); });
    if (c.close) {
      // Hovering shows a face, never the bare background with a red frame.
      SendMouse(Button(bar, 0), wxEVT_ENTER_WINDOW, 2, 2);
      const wxBitmap hover =
          PaintInto(wxSize(20, 14), *wxBLACK, [&](wxDC& dc) { Button(bar, 0)->Render(dc); });
      // With its hover face missing, the button must still show some face. The centre pixel must
      // not be bare bar colour, and the corner must not be red.
      EXPECT_NE(PixelAt(hover, 10, 7), kBarColour);
      EXPECT_NE(PixelAt(hover, 0, 0), *wxRED);
      Click(Button(bar, 0));
      Settle();
      EXPECT_EQ(frame_->closes_, 1);
    }
    // The frame is closed before the next case builds its own bar.
    CloseFrame();
  }
}

TEST_F(TitleWindowTest, MissingLayoutEntriesDoNotStopTheBar) {
  FillTheme(&theme_);
  UseMadeTheme();
  // Every layout entry is dropped, and only the bar's own rectangle is put back.
  TheSkinLayout->clear();
  SetLayout(ThemeLayout::kTitleBar, wxRect(0, 0, 600, 30));
  TitleWindow* bar = MakeBar();
  // Logo at (0, 0), buttons against the right edge at the top.
  ASSERT_TRUE(Button(bar, 0) && Button(bar, 1));
  // Without entries the logo falls to (0, 0) and the close button to the right edge: 600 - 20 =
  // 580, y 0. Minimise then goes to 560.
  EXPECT_EQ(Button(bar, 0)->GetRect(), wxRect(580, 0, 20, 14));
  EXPECT_EQ(Button(bar, 1)->GetRect(), wxRect(560, 0, 20, 14));
  const wxBitmap shown =
      PaintInto(bar->GetSize(), *wxBLACK, [&](wxDC& dc) { bar->DrawBackground(dc); });
  EXPECT_EQ(PixelAt(shown, 0, 0), kLogoColour);
  // The log names the missing close-button entry.
  EXPECT_THAT(ReadLog(), HasSubstr(ThemeLayout::kTitleCloseButton));
}

TEST_F(TitleWindowTest, IsCreatedByClassNameAndIgnoresNotifications) {
  UseStageTheme();
  TmPieceWindow* root = MakeRoot();
  // The bar is made through wx's class-name registry, then created in a second step.
  std::unique_ptr<wxObject> made(wxCreateDynamicObject("TitleWindow"));
  auto* bar = dynamic_cast<TitleWindow*>(made.get());
  ASSERT_TRUE(bar);
  // Ownership leaves the unique_ptr once the cast succeeds, and Create then makes the bar a child
  // of root.
  made.release();
  wxBitmap* strip = CutStrip(root, ThemeLayout::kTitleBar, true);
  ASSERT_TRUE(bar->Create(strip, root, 2001, wxPoint(0, 0), strip->GetSize(), wxBORDER_NONE));
  EXPECT_TRUE(Button(bar, 0) && Button(bar, 1));
  GvuSubject list;
  list.Attach(bar);
  // None of these notification codes may disable the close button.
  for (int code : {4, 5, 7, 8, 22}) {
    list.SetCode(code);
    list.Notify(nullptr);
  }
  EXPECT_TRUE(Button(bar, 0)->IsEnabled());
}

}  // namespace
