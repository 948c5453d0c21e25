/*
 * Splits dotted decimal versions into their numbers and compares them. ParseNumbers reads the
 * characters once and closes a number at each dot and at the end. SplitVersion guarantees an empty
 * vector on failure, so Compare treats an invalid version like all zeros.
 */
#include <common/version_util.h>

#include <algorithm>
#include <vector>

namespace {
// The numbers of a valid version; false and no numbers for anything else. Nine digits
// fit in 32 bits.
bool ParseNumbers(const wxString& version, std::vector<unsigned long>* numbers) {
  numbers->clear();
  unsigned long number = 0;
  int digits = 0;
  for (wxString::const_iterator it = version.begin();; ++it) {
    if (it == version.end() || *it == '.') {
      // An empty part fails, so "", ".1", "1." and "1..2" are invalid; a ninth part also fails.
      if (digits == 0 || static_cast<int>(numbers->size()) == VersionUtil::kMaxParts) return false;
      numbers->push_back(number);
      if (it == version.end()) return true;
      number = 0;
      digits = 0;
      continue;
    }
    const wxUniChar c = *it;
    // The tenth digit fails before number can overflow. The largest part, 999999999, fits in 32
    // bits.
    if (c < '0' || c > '9' || ++digits > VersionUtil::kMaxDigits) return false;
    number = number * 10 + static_cast<unsigned long>(c.GetValue() - '0');
  }
}

bool SplitVersion(const wxString& version, std::vector<unsigned long>* numbers) {
  if (ParseNumbers(version, numbers)) return true;
  // ParseNumbers may already have pushed parts: "1.x" pushes 1 before it fails.
  numbers->clear();
  return false;
}
}  // namespace

bool VersionUtil::IsValid(const wxString& version) {
  std::vector<unsigned long> numbers;
  return SplitVersion(version, &numbers);
}

int VersionUtil::Compare(const wxString& a, const wxString& b) {
  std::vector<unsigned long> left;
  std::vector<unsigned long> right;
  SplitVersion(a, &left);
  SplitVersion(b, &right);
  const size_t parts = std::max(left.size(), right.size());
  // Padding with zeros makes "2.1" equal to "2.1.0", and puts "2.1" before "2.1.33" (-1).
  left.resize(parts, 0);
  right.resize(parts, 0);
  for (size_t i = 0; i < parts; ++i) {
    if (left[i] != right[i]) return left[i] < right[i] ? -1 : 1;
  }
  return 0;
}
