#include "domain/output_name.h"

bool OutputName::IsUsable(const wxString& name) {
  return !name.empty() && name != "." && name != ".." && !name.Contains("/");
}

const wxString& OutputName::RefusedTypedChars() {
  static const wxString refused = "\\/|:*?\"<>";
  return refused;
}

bool OutputName::IsPortable(const wxString& name) {
  return IsUsable(name) && name.find_first_of(RefusedTypedChars()) == wxString::npos;
}
