// Loading and saving wxXmlDocument quietly: no toolkit error dialogs, UTF-8 only,
// and saves that replace the file whole or not at all.
#pragma once

#include <wx/string.h>
#include <wx/xml/xml.h>

class XmlUtil {
 public:
  // Loads a UTF-8 file; false when it is missing, no regular file, larger than
  // FileUtil::kMaxUserFileBytes, cannot be parsed or has no root.
  static bool Load(wxXmlDocument& document, const wxString& path);
  // Saves with the given indent through a temporary file and a rename.
  static bool SaveAtomic(const wxXmlDocument& document, const wxString& path, int indent);
  // The index-th (from 0) child element of a node, or null.
  static wxXmlNode* ChildElement(const wxXmlNode* parent, int index);
};
