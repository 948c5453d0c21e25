// Shared set-up of the end-to-end tests: a driver for the program, and the staged theme's
// layout and pictures, from which the tests know where the controls stand.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include "program_driver.h"

class EndToEndTest : public testing::Test {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Starts the program and waits for its main window; empty when it did not show.
  std::string StartProgram();
  // A point of the main window in screen coordinates.
  wxPoint At(int x, int y) const;
  wxPoint At(const wxPoint& client) const { return At(client.x, client.y); }

  // The staged theme's layout rectangle of a path, and a picture of its archive.
  static wxRect Layout(const std::string& path);
  static wxImage Picture(const std::string& entry);

  // The centre of the title bar's close button, in window coordinates.
  static wxPoint CloseButtonCentre();
  // The centre of a tool bar button (0 Add File ... 3 Clear All) with the English labels,
  // in window coordinates: the buttons stand in a row, each as wide as its caps and label.
  static wxPoint ToolButtonCentre(int index);
  // A point inside the Start button (and the Stop button in its place), which stands at
  // the output panel's right edge.
  static wxPoint StartButtonPoint();

  static constexpr int kAddFileButton = 0;
  static constexpr int kAddFolderButton = 1;
  // Adds books as a user does: the tool bar's Add File (or Add Folder), the path typed
  // into GTK's chooser, Return. True when the chooser came and went.
  bool AddThroughChooser(int tool_button, const std::string& path);
  // Waits until the daily log shows the batch's "Finish".
  bool WaitForBatchEnd(double seconds);

  // The colour at a point of an image.
  static wxColour PixelOf(const wxImage& image, const wxPoint& point);

  std::unique_ptr<ProgramDriver> driver_;
  std::string window_;  // the main window
  wxRect window_rect_;
};
