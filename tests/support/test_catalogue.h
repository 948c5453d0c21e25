// Activates a German message catalogue "language" made by the test (msgfmt), with the C
// library's numeric locale set to German too (decimal comma), for as long as the object
// lives. The numeric locale is de_DE.UTF-8, which scripts/setup.sh generates.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <wx/string.h>

class TestCatalogue {
 public:
  using Entries = std::vector<std::pair<std::string, std::string>>;

  // folder receives language.po and de/LC_MESSAGES/language.mo.
  TestCatalogue(const wxString& folder, const Entries& entries);
  ~TestCatalogue();
  TestCatalogue(const TestCatalogue&) = delete;
  TestCatalogue& operator=(const TestCatalogue&) = delete;

  // True when the catalogue was built and loaded.
  bool IsActive() const { return active_; }
  // True while the C library formats numbers the German way ("%.2f" of 1.5 is "1,50");
  // false where de_DE.UTF-8 is not installed.
  bool HasGermanNumbers() const { return german_numbers_; }
  // Drops the catalogue and restores the numeric locale early.
  void Deactivate();

 private:
  bool active_ = false;
  bool german_numbers_ = false;
};
