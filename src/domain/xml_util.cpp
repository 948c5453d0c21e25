/*
 * Wraps wxXmlDocument. Loading reads the bytes through FileUtil and parses them from memory;
 * saving serialises to memory before FileUtil writes the file atomically. wxLogNull silences
 * toolkit error reports in both.
 */
#include <domain/xml_util.h>

#include <wx/log.h>
#include <wx/mstream.h>

#include <common/file_util.h>

bool XmlUtil::Load(wxXmlDocument& document, const wxString& path) {
  // Read through FileUtil: a regular file of at most its cap, never waited for.
  std::string bytes;
  if (!FileUtil::ReadFile(path, bytes)) return false;
  wxMemoryInputStream stream(bytes.data(), bytes.size());
  wxLogNull quiet;
  // A document that parses but has no root element still counts as a failure.
  return document.Load(stream, "UTF-8") && document.GetRoot() != nullptr;
}

bool XmlUtil::SaveAtomic(const wxXmlDocument& document, const wxString& path, int indent) {
  wxMemoryOutputStream stream;
  {
    wxLogNull quiet;
    if (!document.Save(stream, indent)) return false;
  }
  std::string bytes(stream.GetLength(), '\0');
  stream.CopyTo(&bytes[0], bytes.size());
  return FileUtil::WriteFileAtomic(path, bytes);
}

wxXmlNode* XmlUtil::ChildElement(const wxXmlNode* parent, int index) {
  if (!parent) return nullptr;
  for (wxXmlNode* child = parent->GetChildren(); child; child = child->GetNext()) {
    if (child->GetType() != wxXML_ELEMENT_NODE) continue;
    // Text and comment nodes are skipped, so index 1 is the second element child, not the second
    // child.
    if (index-- == 0) return child;
  }
  return nullptr;
}
