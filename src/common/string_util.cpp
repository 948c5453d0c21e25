#include "common/string_util.h"

#include <iomanip>
#include <locale>
#include <sstream>

std::string StringUtil::GetBuildDate() { return __DATE__; }

std::string StringUtil::GetBuildYear() { return GetBuildYear(GetBuildDate()); }

std::string StringUtil::GetBuildYear(const std::string& build_date) {
  const size_t blank = build_date.rfind(' ');
  return blank == std::string::npos ? build_date : build_date.substr(blank + 1);
}

wxString StringUtil::FormatFixed(double value, int decimals) {
  std::ostringstream text;
  text.imbue(std::locale::classic());
  text << std::fixed << std::setprecision(decimals) << value;
  return wxString::FromUTF8(text.str());
}
