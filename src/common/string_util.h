// Small text helpers.
#pragma once

#include <string>

#include <wx/string.h>

class StringUtil {
 public:
  virtual ~StringUtil() = default;

  // Year the program was built, e.g. "2013" of the build date "Jul 26 2013".
  static std::string GetBuildYear();
  // The text after the last blank of a date in the form "Jul 26 2013".
  static std::string GetBuildYear(const std::string& build_date);
  // Build date in the form "Jul 26 2013".
  static std::string GetBuildDate();
  // "%.<decimals>f" of the value, always with a decimal point: the C library's
  // numeric locale (German under a German desktop) never changes it. Any thread.
  static wxString FormatFixed(double value, int decimals);
  // A whole decimal number as a person types it: blanks around it, an optional sign,
  // digits only. False for anything else and for numbers an int cannot hold.
  static bool ParseWholeNumber(const wxString& text, int* value);
};
