#include <domain/output_name.h>

#include <algorithm>

namespace {
// The longest file name the file systems here take, in bytes.
constexpr size_t kMaxFileNameBytes = 255;
constexpr size_t kExtensionBytes = 4;  // ".pdf"

bool IsControl(wxUniChar c) { return c.GetValue() < 0x20 || c.GetValue() == 0x7F; }

// A control character garbles or splits the name wherever it is shown or listed; no user
// means one in a file name.
bool HasControl(const wxString& name) {
  return std::any_of(name.begin(), name.end(), [](wxUniChar c) { return IsControl(c); });
}

bool FitsFileNameLimit(const wxString& name) {
  return name.utf8_str().length() + kExtensionBytes <= kMaxFileNameBytes;
}
}  // namespace

bool OutputName::IsUsable(const wxString& name) {
  return !name.empty() && name != "." && name != ".." && !name.Contains("/") && !HasControl(name) &&
         FitsFileNameLimit(name);
}

const wxString& OutputName::RefusedTypedChars() {
  static const wxString refused = "\\/|:*?\"<>";
  return refused;
}

bool OutputName::IsPortable(const wxString& name) {
  return IsUsable(name) && name.find_first_of(RefusedTypedChars()) == wxString::npos;
}
