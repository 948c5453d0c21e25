// Shared set-up of the end-to-end tests: a driver for the program, and the places of the
// main window's controls from the staged theme.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <wx/colour.h>
#include <wx/gdicmn.h>
#include <wx/image.h>

#include "program_driver.h"
#include "skin_places.h"

class EndToEndTest : public testing::Test, protected SkinPlaces {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // Starts the program and waits for its main window; empty when it did not show.
  std::string StartProgram();
  // A point of the main window in screen coordinates.
  wxPoint At(int x, int y) const;
  wxPoint At(const wxPoint& client) const { return At(client.x, client.y); }

  // Adds books through the tool bar's Add File or Add Folder and GTK's chooser.
  bool AddThroughChooser(int tool_button, const std::string& path) {
    return driver_->ChooseThroughChooser(window_, At(ToolButtonCentre(tool_button)), path,
                                         tool_button == kAddFolderButton);
  }
  bool WaitForBatchEnd(double seconds) { return driver_->WaitForBatchEnd(seconds); }

  // The colour at a point of an image.
  static wxColour PixelOf(const wxImage& image, const wxPoint& point);

  std::unique_ptr<ProgramDriver> driver_;
  std::string window_;  // the main window
  wxRect window_rect_;
};
