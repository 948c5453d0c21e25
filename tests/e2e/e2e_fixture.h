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

  // The colour at a point of an image.
  static wxColour PixelOf(const wxImage& image, const wxPoint& point);

  std::unique_ptr<ProgramDriver> driver_;
  std::string window_;  // the main window
  wxRect window_rect_;
};
