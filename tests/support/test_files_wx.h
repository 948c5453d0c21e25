// The whole-file helpers of test_files.h for the toolkit's paths (wxString, UTF-8).
#pragma once

#include <string>

#include <wx/string.h>

#include "test_files.h"

inline std::string ReadFile(const wxString& path) { return ReadFile(std::string(path.utf8_str())); }
inline void WriteFile(const wxString& path, const std::string& bytes) {
  WriteFile(std::string(path.utf8_str()), bytes);
}
