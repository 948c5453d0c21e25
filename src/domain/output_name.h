// The one rule for the name a book's PDF takes (a row's output name, the merged file's
// name): with ".pdf" appended it must name a file directly inside the output folder.
#pragma once

#include <wx/string.h>

class OutputName {
 public:
  // Not empty, not "." or "..", no "/", no control character (below U+0020, or U+007F),
  // and at most 255 bytes in UTF-8 once ".pdf" is appended (a file name's limit here):
  // anything else is a file name here.
  static bool IsUsable(const wxString& name);

  // The characters a typed name may not hold: "/" and those other systems refuse in file
  // names (\ | : * ? " < >), so that a name typed here travels.
  static const wxString& RefusedTypedChars();
  // Usable and free of the refused characters.
  static bool IsPortable(const wxString& name);
};
