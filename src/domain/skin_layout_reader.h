// Reads the theme layout file into TheSkinLayout with expat.
#pragma once

#include <wx/string.h>

struct SkinLayoutNode {
  SkinLayoutNode* parent_ = nullptr;
  wxString path_;
};

class SkinLayoutReader {
 public:
  SkinLayoutReader() {}
  ~SkinLayoutReader() {}

  // -1 when the file cannot be opened, else 0 (also after a parse error, which is
  // written to stderr; what was read before it stays).
  static int Load(const wxString& path);

  // expat handlers; user data is the address of the current SkinLayoutNode pointer.
  static void OnStartElement(void* user_data, const char* name, const char** attributes);
  static void OnEndElement(void* user_data, const char* name);
};
