/*
 * Gets the build date from the compiler's __DATE__ and its year, formats numbers with a
 * locale-independent decimal point, and parses a typed whole number strictly.
 */
#include <common/string_util.h>

#include <charconv>
#include <iomanip>
#include <locale>
#include <sstream>

std::string StringUtil::GetBuildDate() { return __DATE__; }

std::string StringUtil::GetBuildYear() { return GetBuildYear(GetBuildDate()); }

std::string StringUtil::GetBuildYear(const std::string& build_date) {
  const size_t blank = build_date.rfind(' ');
  // With no blank, the whole text is returned unchanged.
  return blank == std::string::npos ? build_date : build_date.substr(blank + 1);
}

wxString StringUtil::FormatFixed(double value, int decimals) {
  std::ostringstream text;
  // Uses the classic locale, so FormatFixed(2.5, 2) gives "2.50" under any desktop language.
  text.imbue(std::locale::classic());
  text << std::fixed << std::setprecision(decimals) << value;
  return wxString::FromUTF8(text.str());
}

bool StringUtil::ParseWholeNumber(const wxString& text, int* value) {
  wxString trimmed = text;
  trimmed.Trim(true).Trim(false);
  std::string digits = trimmed.ToStdString(wxConvUTF8);
  const bool negative = !digits.empty() && digits[0] == '-';
  // The sign is removed before the digit check. " -7 " becomes "7" and then -7; "+42" gives 42; "4
  // 2" fails.
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) digits.erase(0, 1);
  if (digits.empty()) return false;
  for (char c : digits) {
    if (c < '0' || c > '9') return false;
  }
  int number = 0;
  const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
  // Digits that overflow int, such as "99999999999", fail here with result_out_of_range.
  if (result.ec != std::errc()) return false;
  *value = negative ? -number : number;
  return true;
}
