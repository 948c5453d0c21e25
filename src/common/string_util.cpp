#include "common/string_util.h"

std::string StringUtil::GetBuildDate() { return __DATE__; }

std::string StringUtil::GetBuildYear() { return GetBuildYear(GetBuildDate()); }

std::string StringUtil::GetBuildYear(const std::string& build_date) {
  const size_t blank = build_date.rfind(' ');
  return blank == std::string::npos ? build_date : build_date.substr(blank + 1);
}
