// Shared set-up of the end-to-end tests: a driver for the program, the places of the main
// window's controls from the staged theme, and the steps most tests take, each waiting
// for what the screen shows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include "file_list_view.h"
#include "program_driver.h"
#include "skin_places.h"

class EndToEndTest : public testing::Test, protected SkinPlaces {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  template <typename Condition>
  static testing::AssertionResult WaitFor(const std::string& what, Condition condition,
                                          double seconds = ProgramDriver::kPatience) {
    return ProgramDriver::WaitFor(what, condition, seconds);
  }

  // Starts the program and waits for its main window to be shown and drawn.
  testing::AssertionResult StartProgram();
  // A point of the main window in screen coordinates.
  wxPoint At(int x, int y) const;
  wxPoint At(const wxPoint& client) const { return At(client.x, client.y); }
  // The main window's file list.
  FileListView List() const { return FileListView(window_rect_.GetPosition()); }

  // Adds books through the tool bar's Add File or Add Folder and GTK's chooser, and waits
  // until the list shows `rows` rows: the rows come when the add task ends, together
  // with the commands it had turned off.
  testing::AssertionResult AddThroughChooser(int tool_button, const std::string& path, int rows);
  testing::AssertionResult WaitForRows(int rows);
  testing::AssertionResult WaitForBatchEnd(double seconds, size_t count = 1) {
    return driver_->WaitForBatchEnd(seconds, count);
  }

  // Clicks a menu title (0 File, 1 Edit, 2 Help) and waits for its menu.
  testing::AssertionResult OpenMenu(int title, int language);
  // Walks the open menu with the keys in turn: after "Right" it waits for the submenu,
  // and after a last "Return" or "Escape" until every menu has closed.
  testing::AssertionResult UseMenuKeys(const std::vector<std::string>& keys);

  // Puts the pointer on the list below its rows, where it lights up nothing.
  void RestPointer() const { ProgramDriver::MoveTo(List().RestingPoint()); }
  // What the Start button's place shows on a screen (Start or Stop).
  wxImage StartStrip(const wxImage& screen) const;

  // Waits until a window that came after `before` was taken is drawn: its place shows
  // something else than before, in more than one colour.
  static testing::AssertionResult WaitForDrawn(const std::string& window, const wxImage& before);

  // The colour at a point of an image.
  static wxColour PixelOf(const wxImage& image, const wxPoint& point);
  static bool SamePicture(const wxImage& a, const wxImage& b);

  std::unique_ptr<ProgramDriver> driver_;
  std::string window_;  // the main window
  wxRect window_rect_;
};
