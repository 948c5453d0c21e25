// The file names a drop on the file list carries. The file manager sends a text/uri-list;
// only file: URIs naming this machine (no host, or "localhost") are local files. The
// toolkit's own reading drops the host, which would turn file://otherhost/path into the
// local /path, so the list is read here.
#pragma once

#include <wx/dataobj.h>

class DnDFileData : public wxFileDataObject {
 public:
  using wxFileDataObject::SetData;
  // Takes a text/uri-list; keeps the local path of each local file URI, in order.
  bool SetData(size_t len, const void* buf) override;

  // The local path a URI names, or an empty text when it names none (another scheme,
  // another host, a malformed URI).
  static wxString LocalPath(const char* uri);
};
