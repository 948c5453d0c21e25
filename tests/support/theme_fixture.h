// Builds small theme archives for tests: named PNG pictures (or raw bytes) in a zip file
// inside a temporary folder that goes with the fixture.
#pragma once

#include <map>
#include <string>

#include <wx/image.h>
#include <wx/string.h>

#include "temp_folder.h"

class ThemeFixture {
 public:
  ThemeFixture();

  void AddPicture(const wxString& entry, const wxImage& image);
  void AddBytes(const wxString& entry, const std::string& bytes);
  // Writes the archive as <folder>/Themes/default.zip and returns its path.
  wxString WriteArchive() const;
  // Writes the archive and makes the fixture's folder the program's installation root.
  void Install() const;
  wxString folder() const { return folder_; }

 private:
  TempFolder temp_{"qbx-theme"};
  wxString folder_;
  std::map<wxString, std::string> entries_;
};

// A picture whose pixel (x, y) has a colour made from x and y, so crops can be compared.
wxImage PatternImage(int width, int height);
