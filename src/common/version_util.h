// Dotted decimal version numbers ("2.1.33"): the only form an update answer may take.
#pragma once

#include <wx/string.h>

class VersionUtil {
 public:
  virtual ~VersionUtil() = default;

  // At most kMaxParts numbers of 1 to kMaxDigits decimal digits each, joined by
  // single dots; nothing else (no blanks, signs or empty parts).
  static bool IsValid(const wxString& version);
  // Compares two versions number by number from the left; missing numbers count
  // as 0, and so does an invalid version. Negative when a is older than b, 0 when
  // equal, positive otherwise.
  static int Compare(const wxString& a, const wxString& b);

  static constexpr int kMaxParts = 8;
  static constexpr int kMaxDigits = 9;
};
