/*
 * Sets up the end-to-end tests: each test gets a fresh ProgramDriver, starts the program, then
 * clicks points given in main-window client coordinates and polls screen grabs until the expected
 * picture appears. StartProgram must run first, since it sets window_ and window_rect_, which At
 * and every step built on it read. The theme places are loaded once per suite. A failed test
 * leaves a screenshot and the program's log before the driver is released.
 */
#include "e2e_fixture.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include <common/theme_names.h>

// Runs once before the suite's tests; a failed load stops them, since every place they click comes
// from it.
void EndToEndTest::SetUpTestSuite() { ASSERT_TRUE(SkinPlaces::Load()); }

void EndToEndTest::SetUp() { driver_ = std::make_unique<ProgramDriver>(); }

void EndToEndTest::TearDown() {
  // The screenshot and log are taken before the driver is reset, while its log is still readable.
  if (HasFailure()) {
    ProgramDriver::Screenshot(std::string("failed-") +
                              testing::UnitTest::GetInstance()->current_test_info()->name());
    std::cerr << "program's daily log:\n" << driver_->LogText() << "\n";
  }
  driver_.reset();
}

testing::AssertionResult EndToEndTest::StartProgram() {
  driver_->Start();
  window_ = driver_->WaitForWindow(ProgramDriver::kProductName);
  if (window_.empty()) {
    return testing::AssertionFailure() << "no window titled " << ProgramDriver::kProductName;
  }
  // Every later point is an offset from this rectangle, read once here.
  window_rect_ = ProgramDriver::Geometry(window_);
  // The title bar is drawn in the same frame as the rest of the window.
  const wxImage skin = Picture(ThemePicture::kScreen);
  // The middle of the skin's top row: a 600-pixel-wide skin gives (300, 0), compared on the screen
  // at the window origin plus (300, 0).
  const wxPoint top_middle(skin.GetWidth() / 2, 0);
  return WaitFor("the main window to be drawn (its title bar's skin)", [&] {
    return PixelOf(ProgramDriver::Grab(), At(top_middle)) == PixelOf(skin, top_middle);
  });
}

// Client to screen: with the window at (100, 50), At(10, 20) is (110, 70).
wxPoint EndToEndTest::At(int x, int y) const { return window_rect_.GetPosition() + wxPoint(x, y); }

testing::AssertionResult EndToEndTest::AddThroughChooser(int tool_button, const std::string& path,
                                                         int rows) {
  const testing::AssertionResult chosen = driver_->ChooseThroughChooser(
      window_, At(ToolButtonCentre(tool_button)), path, tool_button == kAddFolderButton);
  if (!chosen) return chosen;
  return WaitForRows(rows);
}

testing::AssertionResult EndToEndTest::WaitForRows(int rows) {
  int shown = 0;
  testing::AssertionResult result =
      WaitFor("the list to show " + std::to_string(rows) + " rows", [&] {
        shown = List().RowsShown(ProgramDriver::Grab());
        return shown == rows;
      });
  // Appends the last count seen, so a wait for 2 rows that ends at 1 reports "(it shows 1)".
  if (!result) result << " (it shows " << shown << ")";
  return result;
}

testing::AssertionResult EndToEndTest::OpenMenu(int title, int language) {
  ProgramDriver::Click(At(MenuTitleCentre(title, language)));
  return WaitFor("menu " + std::to_string(title) + " to open",
                 [&] { return !driver_->Menus().empty(); });
}

testing::AssertionResult EndToEndTest::UseMenuKeys(const std::vector<std::string>& keys) {
  for (size_t i = 0; i < keys.size(); ++i) {
    // Counted before the key, so after "Right" the wait is for one more menu than were open.
    const size_t menus = driver_->Menus().size();
    ProgramDriver::Key(keys[i]);
    testing::AssertionResult done = testing::AssertionSuccess();
    if (keys[i] == "Right") {
      done = WaitFor("a submenu to open", [&] { return driver_->Menus().size() > menus; });
    } else if (i + 1 == keys.size() && (keys[i] == "Return" || keys[i] == "Escape")) {
      done = WaitFor("the menus to close", [&] { return driver_->Menus().empty(); });
    }
    if (!done) return done;
  }
  return testing::AssertionSuccess();
}

wxImage EndToEndTest::StartStrip(const wxImage& screen) const {
  const wxRect strip = StartButtonStrip();
  return screen.GetSubImage(wxRect(At(strip.GetPosition()), strip.GetSize()));
}

testing::AssertionResult EndToEndTest::WaitForDrawn(const std::string& window,
                                                    const wxImage& before) {
  // Clipped to the image's size so every edge point lies inside `before`; a place under 3 pixels
  // across is treated as off the screen.
  const wxRect place = ProgramDriver::Geometry(window).Intersect(
      wxRect(0, 0, before.GetWidth(), before.GetHeight()));
  if (place.width < 3 || place.height < 3) {
    return testing::AssertionFailure() << "window " << window << " is off the screen";
  }
  // A window that has not drawn yet leaves what was there, or one colour. Its edge is
  // compared, since what was there may change in part meanwhile (a menu that closed, a
  // blinking caret), and a window draws its edge in its own frame or background.
  std::vector<wxPoint> edge;
  // Top and bottom rows are taken in full, and the sides without their ends, so no point repeats:
  // a 10×5 place gives 20 + 6 = 26 points.
  for (int x = place.x; x <= place.GetRight(); ++x) {
    edge.emplace_back(x, place.y);
    edge.emplace_back(x, place.GetBottom());
  }
  for (int y = place.y + 1; y < place.GetBottom(); ++y) {
    edge.emplace_back(place.x, y);
    edge.emplace_back(place.GetRight(), y);
  }
  return WaitFor("window " + window + " to be drawn", [&] {
    const wxImage now = ProgramDriver::Grab();
    size_t changed = 0;
    for (const wxPoint& point : edge) changed += PixelOf(now, point) != PixelOf(before, point);
    const wxColour corner = PixelOf(now, place.GetPosition());
    bool one_colour = true;
    for (int y = place.y; y <= place.GetBottom() && one_colour; ++y) {
      for (int x = place.x; x <= place.GetRight() && one_colour; ++x) {
        one_colour = PixelOf(now, wxPoint(x, y)) == corner;
      }
    }
    // With 26 edge points, at least 14 must differ from `before`, and the place must not be one
    // flat colour.
    return !one_colour && changed * 2 > edge.size();
  });
}

wxColour EndToEndTest::PixelOf(const wxImage& image, const wxPoint& point) {
  return wxColour(image.GetRed(point.x, point.y), image.GetGreen(point.x, point.y),
                  image.GetBlue(point.x, point.y));
}

// Compares the raw RGB bytes, 3 per pixel, so alpha is not compared.
bool EndToEndTest::SamePicture(const wxImage& a, const wxImage& b) {
  return a.GetSize() == b.GetSize() &&
         std::memcmp(a.GetData(), b.GetData(),
                     3 * static_cast<size_t>(a.GetWidth()) * a.GetHeight()) == 0;
}
