// Per-user, reversible protection of short texts such as document passwords:
// libsodium secretbox with a random key kept in a 0600 file in the user's config
// folder. A protected text starts with a marker; a text without it is read as is.
#pragma once

#include <wx/string.h>

class SecretText {
 public:
  // The protected form of a text (the empty text stays empty); false when no key
  // could be made or read.
  static bool Protect(const wxString& text, wxString& protected_text);
  // The text of a protected form; a text without the marker is returned as it is.
  // A protected form that cannot be opened (other key, damaged) gives the empty text.
  static wxString Reveal(const wxString& stored);

  // $XDG_CONFIG_HOME (or ~/.config)/Kestrova Quillbox/secret.key
  static wxString GetKeyFilePath();
};
