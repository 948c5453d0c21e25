/*
 * Reads a dropped URI list with GLib and keeps the paths of local file URIs. unique_ptr deleters
 * free every GLib string, whether its URI is kept or not.
 */
#include <window/dnd_file_data.h>

#include <glib.h>

#include <memory>
#include <string>

namespace {
struct GFreeDeleter {
  void operator()(gchar* text) const { g_free(text); }
};
struct GStrvDeleter {
  void operator()(gchar** list) const { g_strfreev(list); }
};
using GText = std::unique_ptr<gchar, GFreeDeleter>;

bool IsLocalHost(const gchar* host) {
  return host == nullptr || *host == '\0' || g_ascii_strcasecmp(host, "localhost") == 0;
}
}  // namespace

wxString DnDFileData::LocalPath(const char* uri) {
  gchar* host = nullptr;
  // g_filename_from_uri returns both the path and the host as new strings; both are owned before
  // any test, so an early return frees them.
  const GText path(g_filename_from_uri(uri, &host, nullptr));
  const GText host_owner(host);
  if (!path || !IsLocalHost(host)) return wxString();
  return wxString(path.get(), *wxConvFileName);
}

bool DnDFileData::SetData(size_t len, const void* buf) {
  // Cleared first, so the object holds only the latest drop's names.
  m_filenames.Empty();
  // The list may or may not end with its NUL; it ends at the first one either way.
  const std::string text(static_cast<const char*>(buf), len);
  const std::unique_ptr<gchar*, GStrvDeleter> uris(g_uri_list_extract_uris(text.c_str()));
  for (gchar** uri = uris.get(); uri != nullptr && *uri != nullptr; ++uri) {
    const wxString path = LocalPath(*uri);
    if (!path.empty()) AddFile(path);
  }
  return true;
}
